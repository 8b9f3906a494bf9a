/*
 * Reads, writes and queries the tree of maps. Loading replaces the whole tree in file order:
 * signature, nodes, display order, selected node, start positions; saving writes the same
 * sequence, so the two must change together. The queries work on the loaded nodes: inherited
 * settings and music are found by climbing from a node through its Parent ids, while encounters
 * are gathered by scanning the full node list.
 */
#include "data/LD_MapTree.h"

#include "core/ProjectPaths.h"
#include "data/LD_Map.h"
#include "data/LcfFile.h"

namespace tarnwell {

void TLcfEncountItem::Clear()
{
    TCatalogItem::Clear();
    // Written unless 0, yet an entry read without the chunk holds troop 1.
    Troop = 1;
}

void TLcfEncountItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    if (id == 0x01)
        field.DefineInteger("troop", Troop, 0);
}

void TLcfMapTreeItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineInteger("parent", Parent, 0); break;
    case 0x03: field.DefineInteger("editorValue3", EditorValue3, 0); break;
    case 0x04: field.DefineBlock("nodeType", NodeType); break;
    case 0x05: field.DefineInteger("editorValue5", EditorValue5, 0); break;
    case 0x06: field.DefineInteger("editorValue6", EditorValue6, 0); break;
    case 0x07: field.DefineFlag("editorFlag7", EditorFlag7, false); break;
    case 0x0B: field.DefineBlock("musicMode", MusicMode); break;
    case 0x0C: field.DefineRecord("music", Music); break;
    case 0x15: field.DefineBlock("backdropMode", BackdropMode); break;
    case 0x16: field.DefineText("backdrop", Backdrop, true); break;
    case 0x1F: field.DefineBlock("teleport", Teleport); break;
    case 0x20: field.DefineBlock("escape", Escape); break;
    case 0x21: field.DefineBlock("save", Save); break;
    case 0x29: field.DefineList("encounters", Encounters); break;
    // The default must stay equal to the member's initial value, since nodes are not reset before
    // loading.
    case 0x2C: field.DefineInteger("encounterSteps", EncounterSteps, 25); break;
    case 0x33: field.DefineBlock("areaRect", AreaRect); break;
    }
}

// Half-open on both axes: a rectangle of 2, 3, 5, 6 holds x 2 to 4 and y 3 to 5, and the initial
// all-zero one holds no cell.
bool TLcfMapTreeItem::AreaContains(int x, int y) const
{
    return AreaRect[0] <= x && x < AreaRect[2] && AreaRect[1] <= y && y < AreaRect[3];
}

void TLcfMapTree::Clear()
{
    Nodes.Clear();
    TreeOrder.clear();
    SelectedNode = 0;
    StartPosition.Clear();
}

void TLcfMapTree::LoadFromStream(TStreamReader& stream)
{
    Clear();
    try {
        ReadSignature(stream, Signature);
        Nodes.LoadFromStream(stream);
        const uint32_t count = ReadBer(stream);
        // Checked before the reserve, so a damaged count cannot ask for a huge allocation.
        stream.Require(count); // every id takes a byte
        TreeOrder.reserve(count);
        // Needs the nodes loaded first: an id without a node makes Lookup raise, which rejects the
        // whole file.
        for (uint32_t i = 0; i < count; ++i)
            TreeOrder.push_back(Lookup(static_cast<int32_t>(ReadBer(stream))).Id());
        SelectedNode = static_cast<int32_t>(ReadBer(stream));
        StartPosition.LoadFromStream(stream);
    } catch (...) {
        Clear();
        throw;
    }
}

void TLcfMapTree::SaveToStream(TStreamWriter& stream) const
{
    WriteSignature(stream, Signature);
    Nodes.SaveToStream(stream);
    WriteBer(stream, static_cast<uint32_t>(TreeOrder.size()));
    for (int32_t id : TreeOrder)
        WriteBer(stream, static_cast<uint32_t>(id));
    WriteBer(stream, static_cast<uint32_t>(SelectedNode));
    StartPosition.SaveToStream(stream);
}

void TLcfMapTree::LoadFromBytes(const TBytes& bytes)
{
    TStreamReader stream(bytes);
    LoadFromStream(stream);
}

TBytes TLcfMapTree::SaveToBytes() const
{
    TStreamWriter stream;
    SaveToStream(stream);
    return stream.Take();
}

void TLcfMapTree::LoadFromFile(const std::string& path)
{
    LoadFileWith(path, platform::MapTreeFileKind, [this](const TBytes& bytes) { LoadFromBytes(bytes); });
}

void TLcfMapTree::LoadMapTree(const std::string& projectPath)
{
    // Must run before the load, which clears Nodes and with them the ids needed to find the
    // copies. Each node is handled, whatever its flag says.
    for (TLcfMapTreeItem& node : Nodes) {
        DeleteTempCopy(node.Id());
        node.TempCopy = false;
    }
    LoadFromFile(ProjectFile(projectPath, FileName));
}

TLcfMapTreeItem& TLcfMapTree::NodeAt(size_t index) const
{
    if (TLcfMapTreeItem* node = Nodes.Items(index))
        return *node;
    throw ELookupError(Nodes.LookupMessage());
}

namespace {

uint8_t SettingOf(const TLcfMapTreeItem& node, TLcfTreeSetting setting)
{
    switch (setting) {
    case TLcfTreeSetting::Teleport: return node.Teleport;
    case TLcfTreeSetting::Escape: return node.Escape;
    case TLcfTreeSetting::Save: return node.Save;
    case TLcfTreeSetting::Backdrop: return node.BackdropMode;
    }
    // Reached only by a value outside the enum; 0 then reads as undecided.
    return 0;
}

// Calls `decides` on the map's node and its ancestors until it answers true;
// answers that node. A damaged tree may loop, so the walk takes at most one
// step per node.
template <class TDecides>
const TLcfMapTreeItem* WalkUp(const TLcfMapTreeList& nodes, int32_t mapId, TDecides decides)
{
    const TLcfMapTreeItem* node = nodes.Find(mapId);
    // With three nodes in the list, two of which name each other as parent, the loop looks four
    // times and then gives up with null. A Parent id that has no node ends the climb too.
    for (size_t steps = 0; node && steps <= nodes.Count(); ++steps) {
        if (decides(*node))
            return node;
        // Tested after decides, so the root is still asked. Its Parent defaults to 0, its own id,
        // and without this stop it would be asked again until the steps run out.
        if (node->Id() == 0)
            return nullptr;
        node = nodes.Find(node->Parent);
    }
    return nullptr;
}

} // namespace

uint8_t TLcfMapTree::InheritedSetting(int32_t mapId, TLcfTreeSetting setting) const
{
    // The root is refused here because WalkUp would offer it. If map 7 has Save 0 and its parent 4
    // has Save 2, the answer for map 7 is 2.
    const TLcfMapTreeItem* node = WalkUp(
        Nodes, mapId, [&](const TLcfMapTreeItem& n) { return n.Id() != 0 && SettingOf(n, setting) != 0; });
    return node ? SettingOf(*node, setting) : 0;
}

const TLcfMapTreeItem* TLcfMapTree::MusicNode(int32_t mapId) const
{
    // mmKeep counts as a decision, so the node returned need not have music to play.
    return WalkUp(Nodes, mapId, [](const TLcfMapTreeItem& n) { return n.MusicMode != mmParent; });
}

std::vector<int32_t> TLcfMapTree::EncounterTroops(int32_t mapId, int x, int y) const
{
    std::vector<int32_t> troops;
    for (const TLcfMapTreeItem& node : Nodes) {
        // The map's own node offers its troops at any cell; an area must be a direct child of the
        // map and contain the cell. A troop listed by both appears twice in the result.
        const bool offers = node.Id() == mapId ||
                            (node.NodeType == ntArea && node.Parent == mapId && node.AreaContains(x, y));
        if (offers)
            for (const TLcfEncountItem& encounter : node.Encounters)
                troops.push_back(encounter.Troop);
    }
    return troops;
}

bool operator==(const TLcfMapTree& a, const TLcfMapTree& b)
{
    // Compares what would be stored, so TempCopy makes no difference; each call serializes both
    // trees in full.
    return a.SaveToBytes() == b.SaveToBytes();
}

} // namespace tarnwell
