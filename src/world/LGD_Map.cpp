/*
 * Keeps the state of the map in play that can change: the view position, tile substitutions, and
 * the overrides of chipset, panorama and encounter steps. LoadMap builds that state from the
 * party's MapId and position, and LoadFromStream reads a saved record over it. The getters choose
 * between an override and the map file's value, while ApplyChipSet and ApplyPanorama push the
 * chosen values on to the graphics and the panorama. View moves pass through SetScrollX and
 * SetScrollY, which clamp or wrap them, and then Scrolled informs the parts that follow the view.
 * Attach has to supply the context before a map is loaded.
 */
#include "world/LGD_Map.h"

#include "core/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapGenerator.h"
#include "data/LD_MapTree.h"
#include "graphics/AssetPictures.h"
#include "world/GameContext.h"
#include "world/LGD_Panorama.h"
#include "world/LGD_Party.h"
#include "world/LGD_Picture.h"
#include "world/LGD_Screen.h"
#include "world/LGD_Ship.h"

#include <algorithm>

namespace tarnwell {

namespace {

constexpr const char* MissingMapMessage = "Event script referenced a map that does not exist.";

// Edge patterns of wall-edge autotiles that still let a character through.
constexpr std::array<int, 13> PassableWallEdges{20, 21, 22, 23, 33, 34, 35, 36, 37, 42, 43, 45, 46};

} // namespace

bool WallEdgePassable(int tileId)
{
    // The remainder picks the edge pattern: 4021 gives 21, which is listed and passes, while 4024
    // gives 24 and blocks.
    const int pattern = tileId % 50;
    return std::find(PassableWallEdges.begin(), PassableWallEdges.end(), pattern) != PassableWallEdges.end();
}

TLcfgMap::TLcfgMap(TCatalog::TItemFactory eventFactory)
    : FEvents(eventFactory, "Event script referenced an event that does not exist.")
{
    // Clear fills the substitution tables with the identity. Left at their zero initialisers, they
    // would turn every plain chip into chip 0.
    Clear();
}

TLcfgMap::~TLcfgMap() = default;

void TLcfgMap::Attach(TGameContext* context)
{
    Context = context;
    FEvents.Attach(context);
    std::optional<TAssetPictures> pictures;
    if (context && context->Pictures)
        pictures = *context->Pictures;
    else if (context && context->Assets)
        pictures.emplace(*context->Assets, TMissingPicture::Blank);
    FChipSetGraphic.SetPictures(pictures);
    FCharSetGraphic.SetPictures(pictures);
}

const TLcfMap& TLcfgMap::MapFile() const
{
    return *Context->MapFile;
}

// The ids name the fields in a save, so a changed id no longer matches records already written.
void TLcfgMap::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineInteger("scrollX", ScrollX, 0); break;
    case 0x02: field.DefineInteger("scrollY", ScrollY, 0); break;
    case 0x03: field.DefineInteger("encounterSteps", EncounterSteps, -1); break;
    case 0x05: field.DefineInteger("chipSetOverride", ChipSetOverride, 0); break;
    case 0x0B: field.DefineList("events", FEvents); break;
    case 0x15: field.DefineBlock("lowerTileTable", LowerTileTable); break;
    case 0x16: field.DefineBlock("upperTileTable", UpperTileTable); break;
    case 0x20: field.DefineText("panoramaName", PanoramaName, true); break;
    case 0x21: field.DefineFlag("panoramaHorizontalScroll", PanoramaHorizontalScroll, false); break;
    case 0x22: field.DefineFlag("panoramaVerticalScroll", PanoramaVerticalScroll, false); break;
    case 0x23: field.DefineFlag("panoramaHorizontalAutoScroll", PanoramaHorizontalAutoScroll, false); break;
    case 0x24: field.DefineInteger("panoramaHorizontalSpeed", PanoramaHorizontalSpeed, 0); break;
    case 0x25: field.DefineFlag("panoramaVerticalAutoScroll", PanoramaVerticalAutoScroll, false); break;
    case 0x26: field.DefineInteger("panoramaVerticalSpeed", PanoramaVerticalSpeed, 0); break;
    default: break;
    }
}

void TLcfgMap::Clear()
{
    TCatalogBaseItem::Clear();
    for (size_t i = 0; i < LowerTileTable.size(); ++i)
        LowerTileTable[i] = UpperTileTable[i] = static_cast<uint8_t>(i);
}

void TLcfgMap::LoadFromStream(TStreamReader& stream)
{
    TCatalogBaseItem::LoadFromStream(stream);
    // A save read outside a running game (the dump tool) has nothing to apply.
    if (!Context)
        return;
    // A save without the events, or of a map edited since, starts the map's
    // events afresh, as entering the map does.
    if (FEvents.Count() == 0)
        CreateEvents();
    // The panorama's own record, read next, loads the picture.
    ApplyPanorama(false);
    ApplyChipSet();
}

// ----- loading a map into play -----

void TLcfgMap::LoadMap(bool reset)
{
    if (reset)
        Clear();
    TLcfgParty& party = *Context->Party;
    // No map has an id below 1; a missing map file is named by the load.
    if (party.MapId <= 0)
        throw ELookupError(MissingMapMessage);
    TLcfMap& file = *Context->MapFile;
    file.LoadMap(Context->Assets->ProjectPath(), party.MapId);
    // GetChipSetId hands this value to the database lookup when there is no override, so 0 is
    // replaced by record 1 first.
    if (file.ChipSet == 0)
        file.ChipSet = 1;
    ApplyChipSet();
    if (file.Generate)
        GenerateLayout();
    // Keep the sheets this map's events show; others may be evicted.
    FCharSetGraphic.ClearUsed();
    for (const TLcfEventItem& event : file.Events)
        for (const TLcfEventPageItem& page : event.Pages)
            if (!page.Graphic.empty())
                FCharSetGraphic.Acquire(page.Graphic);
    FCharSetGraphic.Purge();
    party.RefreshSprite();
    // The pan is centred before the scroll is worked out from it. With PosX 30 and a PanX of 2560,
    // the view asks for 30 * 256 - 2560 = 5120.
    party.SetPanX(CentredPanX);
    party.SetPanY(CentredPanY);
    SetScrollX(party.PosX * 256 - party.PanX);
    SetScrollY(party.PosY * 256 - party.PanY);
    ApplyPanorama(true);
    CreateEvents();
}

// A map with its generator on gets a new layout on every entry, around the
// cell the party arrives at. Aliases come from the chipset's picture.
void TLcfgMap::GenerateLayout()
{
    TChipKindAliases aliases = NoChipKindAliases();
    // The first six entries keep what NoChipKindAliases gave. The graphic's results leave those
    // six out, so a result of 2 is stored as 8, and a negative one as -1.
    for (int index = 6; index < int(aliases.size()); ++index) {
        const int alias = FChipSetGraphic.ChipKindAlias(index);
        aliases[size_t(index)] = alias < 0 ? -1 : alias + 6;
    }
    const TLcfgParty& party = *Context->Party;
    GenerateMapLayers(*Context->MapFile, *Context->MapTree, {party.PosX, party.PosY}, *Context->Random, aliases);
}

void TLcfgMap::CreateEvents()
{
    // Emptied first, so that a second call does not double the events.
    FEvents.Clear();
    for (const TLcfEventItem& event : Context->MapFile->Events)
        FEvents.AddCharacter(event.Id());
}

void TLcfgMap::ApplyPanorama(bool loadPicture)
{
    TLcfgPanorama* panorama = Context->Panorama;
    if (!panorama)
        return;
    const TLcfMap& file = MapFile();
    TPanoramaSettings settings;
    settings.Name = GetPanoramaName();
    // An override name turns the panorama on even where the map file has it off.
    settings.Used = PanoramaUsed() || file.PanoramaOn;
    settings.HorizontalScroll = GetPanoramaHorizontalScroll();
    settings.VerticalScroll = GetPanoramaVerticalScroll();
    settings.HorizontalAutoScroll = GetPanoramaHorizontalAutoScroll();
    settings.VerticalAutoScroll = GetPanoramaVerticalAutoScroll();
    settings.MapLoopsHorizontally = LoopsHorizontally();
    settings.MapLoopsVertically = LoopsVertically();
    settings.HorizontalSpeed = GetPanoramaHorizontalSpeed();
    settings.VerticalSpeed = GetPanoramaVerticalSpeed();
    settings.MapWidth = MapWidth();
    settings.MapHeight = MapHeight();
    panorama->ConfigurePanorama(settings);
    if (!loadPicture)
        return;
    // The picture comes before the offsets, because SetOffsetX wraps by the picture's width and
    // gives 0 while that is 0.
    panorama->LoadPanoramaPicture();
    // A scrolling panorama starts where the view is, at half its speed.
    panorama->SetOffsetX(ScrollX);
    // ScrollY counts 256 to a 16-pixel tile and the offset 32 to a pixel, so a scroll of 256 is 16
    // pixels of map and 8 of panorama.
    panorama->SetOffsetY(ScrollY);
    panorama->ApplyFixedPosition();
}

void TLcfgMap::ApplyChipSet()
{
    // Passage, terrain and drawing share this record. It has to be looked up again after
    // ChipSetOverride or the map file changes.
    ChipSet = &Context->DataBase->ChipSets.Lookup(GetChipSetId());
    FChipSetGraphic.SetChipSet(ChipSet);
}

// ----- the view -----

namespace {

// The view position on one axis. A map smaller than the screen on an axis
// that does not loop is centred on it.
int32_t ClampedView(int value, int span, int screen, bool loops)
{
    // The second modulo brings negatives into range: -256 on a span of 5120 becomes 4864.
    if (loops && span > 0)
        return ((value % span) + span) % span;
    // A map 15 tiles wide gives (3840 - 5120) / 2 = -640, which leaves 40 pixels on either side.
    if (span < screen)
        return (span - screen) / 2;
    if (value < 0)
        return 0;
    return std::min(value, span - screen);
}

} // namespace

// Positions are in 1/256 tile: 5120 is the screen's 20 tiles, and 3840 in SetScrollY its 15.
// Writing ScrollX directly would skip the clamp or wrap.
void TLcfgMap::SetScrollX(int value)
{
    ScrollX = ClampedView(value, MapWidth() * 256, 5120, LoopsHorizontally());
}

void TLcfgMap::SetScrollY(int value)
{
    ScrollY = ClampedView(value, MapHeight() * 256, 3840, LoopsVertically());
}

// The panorama, the pictures on the map and the weather follow the view.
bool TLcfgMap::Scrolled(int direction, int amount, int before, int after) const
{
    // A view held at the map's edge tells nobody. PanStep also reads this result, to keep the pan
    // in step with the view.
    if (before == after)
        return false;
    // The followers get the amount asked for, because after minus before misleads on a looping
    // map: with a span of 5120, 5000 + 256 wraps to 136.
    if (Context->Panorama)
        Context->Panorama->ViewScrolled(direction, amount);
    if (Context->PictureList)
        Context->PictureList->ViewScrolled(direction, amount);
    if (Context->Screen)
        Context->Screen->ViewScrolled(direction, amount);
    return true;
}

bool TLcfgMap::ScrollRight(int amount)
{
    const int before = ScrollX;
    SetScrollX(ScrollX + amount);
    return Scrolled(drRight, amount, before, ScrollX);
}

bool TLcfgMap::ScrollLeft(int amount)
{
    const int before = ScrollX;
    SetScrollX(ScrollX - amount);
    return Scrolled(drLeft, amount, before, ScrollX);
}

bool TLcfgMap::ScrollDown(int amount)
{
    const int before = ScrollY;
    SetScrollY(ScrollY + amount);
    return Scrolled(drDown, amount, before, ScrollY);
}

bool TLcfgMap::ScrollUp(int amount)
{
    const int before = ScrollY;
    SetScrollY(ScrollY - amount);
    return Scrolled(drUp, amount, before, ScrollY);
}

// ----- overrides -----

int TLcfgMap::GetEncounterSteps() const
{
    // -1 stands for no override. 0 is a valid one and switches encounters off, since
    // CountEncounter returns on 0 or less.
    if (EncounterSteps != -1)
        return EncounterSteps;
    const TLcfMapTreeItem* node = Context->MapTree ? Context->MapTree->Nodes.Find(Context->Party->MapId) : nullptr;
    return node ? node->EncounterSteps : 25;
}

int TLcfgMap::GetChipSetId() const
{
    return ChipSetOverride != 0 ? ChipSetOverride : MapFile().ChipSet;
}

void TLcfgMap::SetChipSet(int id)
{
    // An id of 0 drops the override and brings back the map file's chipset.
    ChipSetOverride = id;
    ApplyChipSet();
}

std::string TLcfgMap::GetPanoramaName() const
{
    // The panorama getters all switch on PanoramaUsed, so an override counts as a whole: with a
    // name set, a false flag or a speed of 0 is taken from it too.
    return PanoramaUsed() ? PanoramaName : MapFile().Panorama;
}

void TLcfgMap::SetPanoramaName(const std::string& name)
{
    if (name == PanoramaName)
        return;
    // The override's flags and speeds have to be set before the name, since ApplyPanorama reads
    // them here. An empty name goes back to the map file's panorama.
    PanoramaName = name;
    ApplyPanorama(true);
}

bool TLcfgMap::GetPanoramaHorizontalScroll() const
{
    return PanoramaUsed() ? PanoramaHorizontalScroll : MapFile().PanoramaHorizontalLoop;
}

bool TLcfgMap::GetPanoramaVerticalScroll() const
{
    return PanoramaUsed() ? PanoramaVerticalScroll : MapFile().PanoramaVerticalLoop;
}

bool TLcfgMap::GetPanoramaHorizontalAutoScroll() const
{
    return PanoramaUsed() ? PanoramaHorizontalAutoScroll : MapFile().PanoramaHorizontalAutoScroll;
}

int TLcfgMap::GetPanoramaHorizontalSpeed() const
{
    return PanoramaUsed() ? PanoramaHorizontalSpeed : MapFile().PanoramaHorizontalSpeed;
}

bool TLcfgMap::GetPanoramaVerticalAutoScroll() const
{
    return PanoramaUsed() ? PanoramaVerticalAutoScroll : MapFile().PanoramaVerticalAutoScroll;
}

int TLcfgMap::GetPanoramaVerticalSpeed() const
{
    return PanoramaUsed() ? PanoramaVerticalSpeed : MapFile().PanoramaVerticalSpeed;
}

// ----- cells -----

int TLcfgMap::MapWidth() const
{
    return MapFile().Width;
}
int TLcfgMap::MapHeight() const
{
    return MapFile().Height;
}
bool TLcfgMap::LoopsHorizontally() const
{
    return MapFile().ScrollType & stHorizontal;
}
bool TLcfgMap::LoopsVertically() const
{
    return MapFile().ScrollType & stVertical;
}

int TLcfgMap::LowerTileAt(int x, int y) const
{
    // A substituted chip reads as its replacement: with entry 3 set to 7, crLowerBase + 3 becomes
    // crLowerBase + 7. Ids outside that range pass unchanged.
    const int tile = MapFile().Lower.GetTile(x, y);
    if (tile >= crLowerBase && tile < crLowerEnd)
        return crLowerBase + LowerTileTable[tile - crLowerBase];
    return tile;
}

int TLcfgMap::UpperTileAt(int x, int y) const
{
    const int tile = MapFile().Upper.GetTile(x, y);
    if (tile >= crUpperBase && tile < crUpperEnd)
        return crUpperBase + UpperTileTable[tile - crUpperBase];
    return tile;
}

// A looping axis accepts any coordinate, so wrap first. WrapX and WrapY leave a non-looping axis
// alone, and this test then rejects what lies off the map.
bool TLcfgMap::IsValidPosition(int x, int y) const
{
    return (LoopsHorizontally() || (x >= 0 && x < MapWidth())) && (LoopsVertically() || (y >= 0 && y < MapHeight()));
}

int TLcfgMap::WrapX(int x) const
{
    const int w = MapWidth();
    if (!LoopsHorizontally() || w <= 0)
        return x;
    // -1 on a width of 20 gives 19.
    return ((x % w) + w) % w;
}

int TLcfgMap::WrapY(int y) const
{
    const int h = MapHeight();
    if (!LoopsVertically() || h <= 0)
        return y;
    return ((y % h) + h) % h;
}

int TLcfgMap::EventIdAt(int x, int y) const
{
    // Walks backwards, so the last event in the list wins a shared cell. Active is not tested, and
    // 0 means no event.
    for (size_t i = FEvents.Count(); i-- > 0;) {
        const TLcfgCharacter& event = *FEvents.CharacterAt(i);
        if (event.PosX == x && event.PosY == y)
            return event.Id();
    }
    return 0;
}

int TLcfgMap::EventTileAt(int x, int y, int exceptId) const
{
    int tile = 0;
    for (size_t i = 0; i < FEvents.Count(); ++i) {
        const TLcfgCharacter& event = *FEvents.CharacterAt(i);
        // An event without a sheet name shows an upper chip, which can stand in for the map's own.
        // Later matches overwrite earlier ones, and exceptId lets a character leave itself out.
        if (event.Active && !event.Through && event.PosX == x && event.PosY == y && event.Layer == clBelow &&
            event.SpriteName.empty() && event.Id() != exceptId)
            tile = crUpperBase + event.SpriteIndex;
    }
    return tile;
}

bool TLcfgMap::IsPassable(int x, int y, int exceptId, int side) const
{
    if (side < sdLower || side > sdStanding)
        return false;
    const int lower = LowerTileAt(x, y);
    int upper = UpperTileAt(x, y);
    const int eventTile = EventTileAt(x, y, exceptId);
    // A tile event without the star bit replaces the map's upper tile; with it, the map's tile
    // still decides.
    if (eventTile > 0 && (UpperPassage(eventTile) & pbStar) == 0)
        upper = eventTile;
    const int l = LowerPassage(lower);
    const int u = UpperPassage(upper);
    // Side 4 asks for any open side (landing); the others for their own bit.
    const int bits = side == sdStanding ? pbSides : 1 << side;
    if ((u & bits) == 0)
        return false;
    // Without the star bit the upper tile decides alone, as a bridge does. With it the lower tile
    // has its say: on side 2 bits is 0x04, so upper 0x1F and lower 0x04 pass.
    if ((u & pbStar) == 0)
        return true;
    if ((l & bits) != 0)
        return true;
    if ((l & pbWallEdge) != 0)
        return WallEdgePassable(lower);
    return false;
}

int TLcfgMap::LowerPassage(int tileId) const
{
    const int index = LowerChipIndex(tileId);
    return ChipSet && index >= 0 ? ChipSet->LowerPassageOf(index) : 0;
}

int TLcfgMap::UpperPassage(int tileId) const
{
    if (!ChipSet || tileId < crUpperBase || tileId >= crUpperEnd)
        return 0;
    return ChipSet->UpperPassageOf(tileId - crUpperBase);
}

int TLcfgMap::TerrainOfTile(int tileId) const
{
    const int index = LowerChipIndex(tileId);
    return ChipSet && index >= 0 ? ChipSet->TerrainOf(index) : 0;
}

// ----- characters -----

int TLcfgMap::CharacterCount() const
{
    // The extra one is the party. CharacterAt has to count ships by the same test, or the two
    // disagree.
    int count = static_cast<int>(FEvents.Count()) + 1;
    for (const TLcfgShip* ship : Context->Ships)
        if (ship && ship->OnPartyMap())
            ++count;
    return count;
}

TLcfgCharacter* TLcfgMap::CharacterAt(int index) const
{
    const int events = static_cast<int>(FEvents.Count());
    if (index < 0)
        return nullptr;
    if (index < events)
        return FEvents.CharacterAt(static_cast<size_t>(index));
    if (index == events)
        return Context->Party;
    int at = events + 1;
    // The counter moves on just for ships on the party's map: with 3 events, index 3 is the party
    // and 4 the first such ship. A ship that arrives or leaves can shift later indices.
    for (TLcfgShip* ship : Context->Ships)
        if (ship && ship->OnPartyMap() && at++ == index)
            return ship;
    return nullptr;
}

void TLcfgMap::RefreshPages()
{
    for (size_t i = 0; i < FEvents.Count(); ++i)
        FEvents.CharacterAt(i)->RefreshPage();
}

void TLcfgMap::SubstituteTile(int layer, int oldIndex, int newIndex)
{
    if (newIndex < 0 || newIndex >= static_cast<int>(LowerTileTable.size()))
        return; // no such chip: damaged event data changes nothing
    auto& table = layer == 0 ? LowerTileTable : UpperTileTable;
    // Entries are matched by their current value, so substitutions chain: after 5 to 9, a change
    // of 9 to 2 turns entries 5 and 9 both into 2.
    for (uint8_t& entry : table)
        if (entry == oldIndex)
            entry = static_cast<uint8_t>(newIndex);
}

} // namespace tarnwell
