#pragma once

// The map tree file "TARNWELL_RT.lmt": every map of the project as a node of
// a tree, the settings a node passes on to the nodes below it, the random
// encounters, and the start positions of the party and the vehicles.

#include "data/LD_System.h"
#include "data/StartPos.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnwell {

// A troop that can be met at random.
class TLcfEncountItem : public TCatalogItem {
public:
    int32_t Troop = 1; // what Clear gives (see there)

    TLcfEncountItem() = default;
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    void Clear() override;
};

class TLcfEncount : public TCatalogList<TLcfEncountItem> {
public:
    TLcfEncount() : TCatalogList("Event script referenced a monster group that does not exist.") {}
};

enum TLcfMapNodeType : uint8_t { ntRoot = 0, ntMap = 1, ntArea = 2 };

// Values of the inherited settings (teleport, escape, save): 0 means the
// parent decides.
enum TLcfInherited : uint8_t { inParent = 0, inAllowed = 1, inForbidden = 2 };

// Music mode: 0 as the parent, 1 keep what plays, 2 play Music.
enum TLcfMusicMode : uint8_t { mmParent = 0, mmKeep = 1, mmPlay = 2 };
// Backdrop mode: 0 as the parent, 1 from the terrain, 2 Backdrop.
enum TLcfBackdropMode : uint8_t { bmParent = 0, bmTerrain = 1, bmPicture = 2 };

// One node; its Id is the map id, the root has id 0.
class TLcfMapTreeItem : public TCatalogItem {
public:
    std::string Name;
    int32_t Parent = 0;       // id of the parent node (0 = the root)
    int32_t EditorValue3 = 0; // 0x03, 0x05, 0x06, 0x07: the editor's, kept
    uint8_t NodeType = ntRoot;
    int32_t EditorValue5 = 0;
    int32_t EditorValue6 = 0;
    bool EditorFlag7 = false;
    uint8_t MusicMode = mmParent;
    TLcfMusic Music;
    uint8_t BackdropMode = bmParent;
    std::string Backdrop; // picture in folder "Backdrop"
    uint8_t Teleport = inParent;
    uint8_t Escape = inParent;
    uint8_t Save = inParent;
    TLcfEncount Encounters;
    int32_t EncounterSteps = 25;
    // Left, top, right, bottom in cells of the parent map; right and bottom exclusive.
    std::array<int32_t, 4> AreaRect{};

    // Set while a generated copy of this map lies in the temporary folder (not stored).
    bool TempCopy = false;

    // The members start at the chunk defaults, so loading a tree of
    // thousands of nodes clears none of them again.
    TLcfMapTreeItem() = default;
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    // Whether the cell lies in the area's rectangle.
    bool AreaContains(int x, int y) const;
};

class TLcfMapTreeList : public TCatalogList<TLcfMapTreeItem> {
public:
    TLcfMapTreeList() : TCatalogList("Event script referenced a map that does not exist.") {}
};

// The settings that a node may leave to its parent.
enum class TLcfTreeSetting { Teleport, Escape, Save, Backdrop };

class TLcfMapTree {
public:
    TLcfMapTreeList Nodes;
    std::vector<int32_t> TreeOrder; // node ids in the editor's display order
    int32_t SelectedNode = 0;       // the editor's, kept
    TLcfMapStartPosition StartPosition;

    static constexpr const char* Signature = "LcfMapTree";
    static constexpr const char* FileName = "TARNWELL_RT.lmt";

    void Clear();

    // The file form: signature, node list, tree order, selected node, start
    // positions. A damaged file raises (the Part's messages, or the stream
    // read error saying where) and leaves the tree empty.
    void LoadFromStream(TStreamReader& stream);
    void SaveToStream(TStreamWriter& stream) const;
    void LoadFromBytes(const TBytes& bytes);
    TBytes SaveToBytes() const;
    // Errors name the file.
    void LoadFromFile(const std::string& path);

    // The project's map tree file, found without regard to case. Generated
    // map copies of the previous tree are deleted first.
    void LoadMapTree(const std::string& projectPath);

    // The node, or the map lookup error.
    TLcfMapTreeItem& Lookup(int32_t mapId) const { return Nodes.Lookup(mapId); }
    // The node at an index of the list; the map lookup error past the end.
    TLcfMapTreeItem& NodeAt(size_t index) const;

    // The first value other than "as the parent" on the way from the map's
    // node up to, not including, the root; 0 when no node decides.
    uint8_t InheritedSetting(int32_t mapId, TLcfTreeSetting setting) const;
    // The node whose music mode decides for the map, the root included;
    // none when every node leaves it to its parent.
    const TLcfMapTreeItem* MusicNode(int32_t mapId) const;

    // Troops offered on the map at a cell: those of the map's node and of
    // every area of the map that contains the cell, in node order. Which of
    // them fit the terrain is for the caller to decide.
    std::vector<int32_t> EncounterTroops(int32_t mapId, int x, int y) const;

    friend bool operator==(const TLcfMapTree& a, const TLcfMapTree& b);
};

} // namespace tarnwell
