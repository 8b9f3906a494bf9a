#pragma once

#include "platform/TextEncoding.h"
#include "scene/LS_Base.h"
#include "ui/HelpWindow.h"
#include "ui/SaveFileWindow.h"

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>

namespace tarnwell {

class TFormLcfGameMain;

// The save and load screen (scene 5): the fifteen save slots, each shown
// from its header. In save mode (from the menu or an event) the chosen slot
// receives the running game; in load mode (from the title's continue) the
// chosen slot replaces it and play goes on from the map and cell it names.
class TLcfSaveFileScene : public TLcfScene {
public:
    static constexpr int SlotCount = 15;

    TLcfSaveFileScene(TFormLcfGameMain& game, TLcfWindowHost& windowHost);
    ~TLcfSaveFileScene() override;

    void Reset() override;
    void Update() override;
    void Draw() override;

    // Saving rather than loading, as the caller asked in the game's scene
    // requests; the screen opens in load mode unless asked to save.
    bool SaveMode() const { return FSaveMode; }
    bool Prepared() const { return FPrepared; }
    int Selected() const { return FSelected; }
    int TopSlot() const { return FTopSlot; }
    int ScrollOffset() const { return FScrollOffset; }
    const TLcfSaveFileWindow& SlotWindow(int slot) const { return *FSlots[slot - 1]; }
    const TLcfHelpWindow& HelpWindow() const;

private:
    class THelpWindow;

    void Prepare();
    void SetupSlots();
    int FirstSelection() const;
    void MoveSelection(int step);
    void Save();
    void Load();
    void LoadFailed(const std::string& message);
    void Cancel();
    void Leave();
    void WaitFrames(int count);
    void ShowSelectedTime();

    TFormLcfGameMain& Game;
    TLcfWindowHost& WindowHost;
    std::unique_ptr<THelpWindow> FHelp;
    std::array<std::unique_ptr<TLcfSaveFileWindow>, SlotCount> FSlots;
    // Slots whose header reads but whose game did not load this run: shown
    // and refused as empty, so the player is not offered them again.
    std::set<int> FDamaged;
    // A message for the help line in place of the prompt (a failed save or load).
    std::string FNotice;
    bool FPrepared = false;
    bool FSaveMode = false;
    // Saving from the menu returns there rather than to the field.
    bool FFromMenu = false;
    int FSelected = 1;
    int FTopSlot = 1;
    int FFrameCounter = 0;
    int FScrollOffset = 0;
};

// The screen's state for the harness's state dump: mode, selection, and
// per slot whether it holds a game and whose.
nlohmann::json SaveFileStateDump(const TLcfSaveFileScene& scene, const platform::TTextEncoding& encoding);

} // namespace tarnwell
