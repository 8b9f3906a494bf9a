#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwell {

class TAuroraBoard;
class TLcfSystemGraphic;

// Terms of the terms table that the common windows show.
enum class TWindowTerm { Currency, Level, Hp, Sp };

// What windows read from the running game. The game's owner object answers
// from its singletons (system state, input, database, party); tests answer
// with fixed values. Windows live below the party and battle layers, so the
// game state they show reaches them through here and through the list
// sources of the item and skill windows.
class TLcfWindowHost {
public:
    virtual ~TLcfWindowHost() = default;

    virtual TLcfSystemGraphic& SystemGraphic() = 0;
    // The board the windows are drawn onto each frame.
    virtual TAuroraBoard& Screen() = 0;

    // The input's key-repeat bits of this frame (bit 0 down, 1 left,
    // 2 right, 3 up).
    virtual uint32_t RepeatButtons() const = 0;
    // The system's cursor sound.
    virtual void PlayCursorSound() = 0;

    // The scene number the main loop runs (0 field, 1 menu, 2 battle ...).
    virtual int SceneNumber() const = 0;
    // Battle settings: the layout (0..2), the small-window style (15-pixel
    // lines) and the transparent-window flag (already forced off for
    // layout 0).
    virtual int BattleLayout() const = 0;
    virtual bool SmallBattleWindows() const = 0;
    virtual bool TransparentBattleWindows() const = 0;
    // The message window is set to show no background.
    virtual bool MessageTransparent() const = 0;

    virtual std::string Term(TWindowTerm term) const = 0;
    virtual int PartyGold() const = 0;
    // Types of the battle commands in list order (0 attack, 3 defend, 4 item,
    // 5 escape, anything else a skill subset).
    virtual std::vector<int> BattleCommandTypes() const = 0;
};

} // namespace tarnwell
