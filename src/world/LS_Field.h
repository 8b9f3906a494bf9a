#pragma once

#include "scene/LS_Base.h"

#include <cstdint>
#include <vector>

namespace tarnwell {

struct TGameContext;
class TLcfgCharacter;

// The scene of walking on a map (scene number 0). It fixes the order in
// which events, characters, the message window, timers, screen effects,
// pictures, the interpreter and the panorama advance each frame, composes
// the map picture layer by layer, and carries out the ways out of the
// field: teleports, battles, the inn, game over, the menu, the debug scene.
class TLcfFieldScene : public TLcfScene {
public:
    TLcfFieldScene(const TSceneContext& scene, TGameContext& game);

    void Reset() override;
    void Update() override;
    void Draw() override;

    void RequestTeleport(int map, int x, int y, int direction);
    void ExecuteTeleport();
    void EnterBattle();
    void RunInn();
    void CheckGameOver();
    void RefreshCharacters();

    bool FadedIn = false;
    bool TeleportPending = false;
    int32_t TeleportMap = 0;
    int32_t TeleportX = 0;
    int32_t TeleportY = 0;
    // 0 keeps the facing; 1 up, 2 right, 3 down, 4 left.
    int32_t TeleportDirection = 0;
    bool ForceDraw = false;

protected:
    TPoint ZoomCentre() const override;

private:
    void ClearProcessed(bool eventsOnly);
    void SortCharacters();
    void DrawTiles(int originX, int originY, bool starPass);
    void DrawLayer1Characters(int pixelY);
    void DrawDisplayedLayer(const std::vector<TLcfgCharacter*>& list);
    void DrawTimers();
    void DrawBattleStartFlash();
    void ChooseSpecialCondition();

    TGameContext& Game;
    // Characters on screen by layer, sorted for drawing.
    std::vector<TLcfgCharacter*> FLayers[3];
};

} // namespace tarnwell
