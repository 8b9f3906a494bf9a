#pragma once

namespace tarnwell {

// The field scene's ways out, which the party's random encounters and the
// interpreter's teleports take at once (what the rest of their frame does
// depends on it). The field lives above the world and the interpreter.
class TFieldControl {
public:
    virtual ~TFieldControl() = default;

    // Direction 0 keeps the facing; 1 up, 2 right, 3 down, 4 left.
    virtual void RequestTeleport(int map, int x, int y, int direction) = 0;
    // Carries out a requested teleport (nothing when none is pending).
    virtual void ExecuteTeleport() = 0;
    virtual void EnterBattle() = 0;
    // After commands that can knock the whole party out: the field ends the
    // game once the interpreter's pass is over if nobody is left standing
    // (checking at once would run frames inside the running command).
    virtual void RequestGameOverCheck() = 0;
    // The screen taken away and brought back with a numbered transition.
    virtual void EraseScreen(int type) = 0;
    virtual void ShowScreen(int type) = 0;
    // Every map event brought up to date once, as after a teleport (the
    // menu's teleport and escape skills move the party from outside).
    virtual void RefreshCharacters() = 0;
    // The brightness points a frame of the field's next fade-in (10 unless
    // asked otherwise); it goes back to 10 after that fade.
    virtual void SetFadeInStep(int step) = 0;
};

} // namespace tarnwell
