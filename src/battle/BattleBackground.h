#pragma once

// What lies behind the battlers: the terrain's two scrolling frame layers
// (the second see-through), or one backdrop picture. Both follow the screen
// shake and take the screen's tone and flash, so a flash colours the scene
// behind the battlers and the windows stay as they are.

#include "graphics/AuroraSheet.h"
#include "world/LGD_Panorama.h"

#include <array>
#include <string>

namespace tarnwell {

class TAuroraBoard;
class TLcfGroundItem;
class TLcfgScreen;
struct TGameContext;

class TBattleBackground {
public:
    // Where the pictures come from.
    void Attach(TGameContext* context);
    void Release();

    // The terrain's frame layers when it has them, else the backdrop named
    // (the terrain's own when no name is given).
    void Load(const TLcfGroundItem* terrain, const std::string& backdropName);
    // Once per frame: the layers drift by their speeds.
    void Scroll();
    void Draw(TAuroraBoard& board, const TLcfgScreen* screen);

    bool Layered() const { return FLayered; }
    const TLcfgPanorama& Layer(int index) const { return FLayers[static_cast<size_t>(index)]; }
    const TAuroraSheet& Backdrop() const { return FBackdrop; }

private:
    void LoadLayer(int index, const std::string& picture, bool scrollX, bool scrollY, int speedX, int speedY);

    TGameContext* Context = nullptr;
    TAuroraSheet FBackdrop;
    std::array<TLcfgPanorama, 2> FLayers;
    bool FLayered = false;
    bool FSecondLayer = false;
};

} // namespace tarnwell
