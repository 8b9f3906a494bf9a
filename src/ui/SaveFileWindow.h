#pragma once

#include "data/SaveFile.h"
#include "ui/GameWindows.h"

#include <array>
#include <string>

namespace tarnwell {

// One slot of the save and load screen: the slot's number, and for a slot
// that holds a game the leader's name, level and HP and the faces of up to
// four party members, all from the slot's header.
class TLcfSaveFileWindow : public TLcfWindow {
public:
    static constexpr int WindowWidth = 320;
    static constexpr int WindowHeight = 64;

    using TLcfWindow::TLcfWindow;

    // Opens the window for a slot. `fileTerm` names a slot ("File"); a slot
    // that holds no game is written in the disabled colour unless
    // `enabledWhenEmpty` (saving may go into any slot).
    void Setup(int slot, const TLcfgSaveHeader& header, const std::string& fileTerm, bool enabledWhenEmpty);
    // Windows glide as the list scrolls.
    void SetTop(int y) { FY = y; }

    int Slot() const { return FSlot; }
    double TimeStamp() const { return FTimeStamp; }
    bool HoldsSave() const { return FTimeStamp > 0; }
    // The leader's name as the window shows it.
    const std::string& LeaderName() const { return FLeaderName; }

    void Refresh() override;
    void Release() override;
    void Draw() override;

private:
    void DrawHeaderText();

    int FSlot = 0;
    double FTimeStamp = 0;
    std::string FFileTerm;
    bool FEnabledWhenEmpty = false;
    std::string FLeaderName;
    int FLeaderLevel = 0;
    int FLeaderHp = 0;
    std::array<TAuroraSheet, 4> FFaces;
};

} // namespace tarnwell
