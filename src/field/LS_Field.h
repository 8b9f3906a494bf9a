#pragma once

#include "scene/LS_Base.h"
#include "world/FieldControl.h"

#include <cstdint>
#include <vector>

namespace tarnwell {

struct TGameContext;
class TLcfgCharacter;
class TLcfgPartyInfo;
class TScriptSystem;

// The scene of walking on a map (scene number 0). It fixes the order in
// which events, characters, the message window, timers, screen effects,
// pictures, the interpreter and the panorama advance each frame, composes
// the map picture layer by layer, and carries out the ways out of the
// field: teleports, battles, the inn, game over, the menu, the debug scene.
class TLcfFieldScene : public TLcfScene, public TFieldControl {
public:
    static constexpr int DefaultFadeInStep = 10;

    // Without scripts (drawing tests), no interpreter runs and no message
    // shows.
    TLcfFieldScene(const TSceneContext& scene, TGameContext& game, TScriptSystem* scripts = nullptr);

    void Reset() override;
    void Update() override;
    void Draw() override;

    void RequestTeleport(int map, int x, int y, int direction) override;
    void ExecuteTeleport() override;
    void EnterBattle() override;
    void EraseScreen(int type) override;
    void ShowScreen(int type) override;
    void RunInn();
    void RequestGameOverCheck() override { GameOverCheckPending = true; }
    void CheckGameOver();
    void RefreshCharacters() override;
    void SetFadeInStep(int step) override { FadeInStep = step; }

    bool FadedIn = false;
    int FadeInStep = DefaultFadeInStep;
    bool TeleportPending = false;
    int32_t TeleportMap = 0;
    int32_t TeleportX = 0;
    int32_t TeleportY = 0;
    // 0 keeps the facing; 1 up, 2 right, 3 down, 4 left.
    int32_t TeleportDirection = 0;
    bool ForceDraw = false;
    bool GameOverCheckPending = false;
    // The party's timers, which the field advances and shows; set by the
    // owner (none in drawing tests).
    TLcfgPartyInfo* PartyInfo = nullptr;

protected:
    TPoint ZoomCentre() const override;

private:
    void ClearProcessed(bool eventsOnly);
    void SortCharacters();
    void DrawTiles(int originX, int originY, bool starPass);
    void DrawLayer1Characters(int pixelY);
    // A character on screen with its sort key, computed once per frame.
    struct TPlacedCharacter {
        TLcfgCharacter* Character;
        int Layer;
        int Y;
        int X;
        bool Party;
    };
    void DrawDisplayedLayer(const std::vector<TPlacedCharacter>& list);
    void DrawBattleStartFlash();
    void ChooseSpecialCondition();
    void LeaveMapEffects();
    // The screen shake's offsets (0 without screen effects).
    int ShakeX() const;
    int ShakeY() const;
    void RunParallelCommonEvents();
    void CloseMessageWindow();
    bool MessageShowing() const;
    int PartySize() const;
    void DrawTimers();

    TGameContext& Game;
    TScriptSystem* Scripts;
    bool FCheckingGameOver = false;
    // Characters on screen by layer, sorted for drawing.
    std::vector<TPlacedCharacter> FLayers[3];
};

} // namespace tarnwell
