#pragma once

// The services the map world asks of the parts built around it: the map
// interpreter and common events, the message window, timers, screen
// effects, pictures, the panorama, the party's members, sound and music, and
// the battle set-up. This is the one place where those parts connect to the
// field: each developer overrides the operations of their part in the game's
// implementation of this class (the main form builds it). Every default is
// the behaviour of a world where that part is absent - nothing runs, nothing
// is shown, nobody is hurt - so the world and its tests run on their own.

#include <string>

namespace tarnwell {

class TAuroraBoard;
class TAuroraSheet;
class TLcfMusic;
class TLcfSound;

// The sprite of the first party member.
struct TMemberSprite {
    std::string Name;
    int Index = 0;
    int Transparency = 0;
};

// What a random encounter hands the battle scene.
struct TBattleSetup {
    int TroopId = 0;
    int Formation = 0;
    int SpecialCondition = 0;
    std::string Backdrop;
    int TerrainId = 0;
    bool EscapeAllowed = true;
    bool DefeatEndsGame = true;
    bool StartedByEvent = false;
    bool FirstStrike = false;
};

class TFieldHooks {
public:
    virtual ~TFieldHooks() = default;

    // ----- interpreter, common events (script) -----
    virtual bool InterpreterRunning() const { return false; }
    virtual void RunParallelCommonEvents() {}
    virtual bool CommonEventAutorunReady() const { return false; }
    virtual void RunMapInterpreter() {}

    // ----- message window (script) -----
    virtual bool MessageShowing() const { return false; }
    // Visible in the top position (the timers then move down).
    virtual bool MessageAtTop() const { return false; }
    virtual bool MessageClosing() const { return false; }
    // The closing animation's frame number (the field forces a draw at 7).
    virtual int MessageClosingFrame() const { return 0; }
    virtual void ClearMessageKeepOpen() {}
    virtual void UpdateMessageWindow() {}
    virtual void DrawMessageWindow(TAuroraBoard& board) {}
    virtual void CloseMessageWindow() {}

    // ----- timers (party) -----
    virtual void UpdateTimers() {}
    virtual void DrawTimers(TAuroraBoard& board, bool messageAtTop) {}

    // ----- screen effects, weather, map battle animation -----
    virtual void UpdateScreenEffects() {}
    virtual int ShakeX() const { return 0; }
    virtual int ShakeY() const { return 0; }
    // The screen tint applied to a sheet before it is drawn.
    virtual void ApplyScreenTint(TAuroraSheet& sheet) {}
    virtual void FlashScreen(int red, int green, int blue, int strength, int frames) {}
    virtual void StopScreenFlash() {}
    virtual void DrawWeather(TAuroraBoard& board) {}
    virtual void DrawMapAnimation(TAuroraBoard& board) {}
    virtual void StopMapAnimation() {}

    // ----- pictures -----
    virtual void UpdatePictures() {}
    virtual void DrawPictures(TAuroraBoard& board) {}
    virtual void EraseAllPictures() {}

    // ----- panorama -----
    // Reconfigures the panorama from the map state's effective settings.
    virtual void ConfigurePanorama() {}
    virtual void UpdatePanorama() {}
    // Puts the panorama where the view now is (a teleport within the map).
    virtual void PanoramaFollowView() {}
    // The panorama piece behind the cell drawn at (X, Y).
    virtual void DrawPanoramaPiece(TAuroraBoard& board, int x, int y) {}
    virtual TAuroraSheet* PanoramaSheet() { return nullptr; }
    // The view moved by Amount (1/16 pixel) in Direction: the panorama, the
    // pictures and the screen effects follow, in that order.
    virtual void ViewScrolled(int direction, int amount) {}

    // ----- the random map generator -----
    virtual void GenerateMapLayers(int partyX, int partyY) {}

    // ----- party members (party) -----
    virtual int PartySize() const { return 0; }
    virtual TMemberSprite FirstMemberSprite() const { return {}; }
    // One step: the party's step counter and each member's per-step effects.
    virtual void PartyStepped() {}
    // Terrain damage D (negative heals) on every member; the number of
    // members that took damage.
    virtual int ApplyTerrainDamage(int damage) { return 0; }
    virtual bool PartyAllDead() const { return false; }
    virtual void RecoverParty() {}

    // ----- sound and music -----
    virtual void PlayMusic(const TLcfMusic& music, bool force) {}
    virtual void PlaySound(const TLcfSound& sound) {}
    virtual void StopAllSounds() {}
    virtual void FadeOutMusic(int milliseconds) {}
    // Stopped, or looped at least once since it started.
    virtual bool MusicEndedOrLooped() const { return true; }

    // ----- battle, debug, frame (battle, ui) -----
    virtual void SetupBattle(const TBattleSetup& setup) {}
    // The battle learns whether the screen was already black.
    virtual void SetBattleStartedBlack(bool black) {}
    virtual int BattleSpecialCondition() const { return 0; }
    virtual int BattleTerrain() const { return 0; }
    virtual void SetBattleSpecialCondition(int condition) {}
    virtual void ClearMessageFace() {}
    // The airship's shadow from the system graphic, top-left at (X, Y),
    // Strength 0..256.
    virtual void DrawAirshipShadow(TAuroraBoard& board, int x, int y, int strength) {}
    virtual void DrawFrameOverlay(TAuroraBoard& board) {}
    // Test play's F9 (the debug scene).
    virtual bool DebugKeyHeld() const { return false; }
};

} // namespace tarnwell
