#pragma once

#include "data/Catalog.h"
#include "graphics/GR_CharSet.h"
#include "graphics/GR_ChipSet.h"
#include "world/LGD_Character.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace tarnwell {

class TLcfChipSetItem;
class TLcfMap;

// Bits of a passage byte (the four sides are the bits 1 << TSide).
enum TPassageBit : uint8_t {
    pbLower = 0x01,
    pbLeft = 0x02,
    pbRight = 0x04,
    pbUpper = 0x08,
    pbSides = 0x0F,
    pbStar = 0x10,
    pbWallEdge = 0x20,
    pbCounter = 0x40,
};

// Whether a lower autotile with the wall-edge bit lets a character through,
// by the edge pattern in its id.
bool WallEdgePassable(int tileId);

// The run-time state of the map the party stands on: the view, the tile
// substitutions, the run-time overrides of chipset, panorama and encounter
// rate, the run-time events, and every question about cells. It reads the
// one map-file object and never writes it. It also owns the chipset and
// character-sheet graphics every map character draws through.
class TLcfgMap : public TCatalogBaseItem {
public:
    // The factory makes the run-time events (the game's event class; tests
    // use their own character).
    explicit TLcfgMap(TCatalog::TItemFactory eventFactory);
    ~TLcfgMap() override;

    void Attach(TGameContext* context);

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    void Clear() override;
    // Restores the saved fields over the map LoadMap built, then re-applies
    // the effective chipset and panorama settings.
    void LoadFromStream(TStreamReader& stream) override;

    // ----- saved fields -----
    int32_t ScrollX = 0;
    int32_t ScrollY = 0;
    int32_t EncounterSteps = -1;
    int32_t ChipSetOverride = 0;
    std::array<uint8_t, 144> LowerTileTable{};
    std::array<uint8_t, 144> UpperTileTable{};
    std::string PanoramaName;
    bool PanoramaHorizontalScroll = false;
    bool PanoramaVerticalScroll = false;
    bool PanoramaHorizontalAutoScroll = false;
    int32_t PanoramaHorizontalSpeed = 0;
    bool PanoramaVerticalAutoScroll = false;
    int32_t PanoramaVerticalSpeed = 0;

    // The effective chipset record (not saved).
    const TLcfChipSetItem* ChipSet = nullptr;

    TLcfgCharacterList& Events() const { return FEvents; }
    TLcfChipSetGraphic& ChipSetGraphic() { return FChipSetGraphic; }
    TLcfCharSetGraphic& CharSetGraphic() { return FCharSetGraphic; }
    const TLcfMap& MapFile() const;

    // Loads the party's current map into play.
    void LoadMap(bool reset);

    // ----- the view -----
    void SetScrollX(int value);
    void SetScrollY(int value);
    bool ScrollRight(int amount);
    bool ScrollLeft(int amount);
    bool ScrollDown(int amount);
    bool ScrollUp(int amount);

    // ----- overrides -----
    int GetEncounterSteps() const;
    void SetEncounterSteps(int value) { EncounterSteps = value; }
    int GetChipSetId() const;
    void SetChipSet(int id);
    bool PanoramaUsed() const { return !PanoramaName.empty(); }
    std::string GetPanoramaName() const;
    void SetPanoramaName(const std::string& name);
    bool GetPanoramaHorizontalScroll() const;
    bool GetPanoramaVerticalScroll() const;
    bool GetPanoramaHorizontalAutoScroll() const;
    int GetPanoramaHorizontalSpeed() const;
    bool GetPanoramaVerticalAutoScroll() const;
    int GetPanoramaVerticalSpeed() const;

    // ----- cells -----
    int MapWidth() const;
    int MapHeight() const;
    bool LoopsHorizontally() const;
    bool LoopsVertically() const;
    int LowerTileAt(int x, int y) const;
    int UpperTileAt(int x, int y) const;
    bool IsValidPosition(int x, int y) const;
    int WrapX(int x) const;
    int WrapY(int y) const;
    int EventIdAt(int x, int y) const;
    int EventTileAt(int x, int y, int exceptId) const;
    bool IsPassable(int x, int y, int exceptId, int side) const;
    // Passage flags and terrain of a tile id under the effective chipset;
    // 0 for ids outside every range and without a chipset.
    int LowerPassage(int tileId) const;
    int UpperPassage(int tileId) const;
    int TerrainOfTile(int tileId) const;

    // ----- characters: events, the party, then the vehicles on this map -----
    int CharacterCount() const;
    TLcfgCharacter* CharacterAt(int index) const;
    // Every map event chooses its page again.
    void RefreshPages();

    void SubstituteTile(int layer, int oldIndex, int newIndex);

private:
    // Effective chipset into ChipSet and the tile graphics.
    void ApplyChipSet();
    // Fresh random layers for a map whose generator is on.
    void GenerateLayout();
    // The run-time events of the map file's events, at their start.
    void CreateEvents();
    // The panorama configured from the effective settings; with its picture
    // loaded and put where the view is when asked.
    void ApplyPanorama(bool loadPicture);
    // Tells the parts that follow the view when it moved.
    bool Scrolled(int direction, int amount, int before, int after) const;
    int TileAt(int layer, int x, int y) const;

    TGameContext* Context = nullptr;
    // Mutable: the list hands out its characters to const questions too.
    mutable TLcfgCharacterList FEvents;
    TLcfChipSetGraphic FChipSetGraphic;
    TLcfCharSetGraphic FCharSetGraphic;
};

} // namespace tarnwell
