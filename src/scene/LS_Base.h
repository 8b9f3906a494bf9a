#pragma once

#include "core/Geometry.h"
#include "graphics/AuroraBoard.h"

namespace tarnwell {

class TAuroraDraw;
class TMultiInput;
class TRandom;

// What every scene needs to come and go: the display it draws on, the input
// it flushes after fades, and the random numbers of the dissolves.
struct TSceneContext {
    TAuroraDraw& Display;
    TMultiInput& Input;
    TRandom& Random;
};

// The base of every screen of the game. The main loop calls Update once per
// frame and Draw when there is time; fades and transitions run their own
// short frame loops from inside a scene's Update.
class TLcfScene {
public:
    explicit TLcfScene(const TSceneContext& context);
    virtual ~TLcfScene() = default;
    TLcfScene(const TLcfScene&) = delete;
    TLcfScene& operator=(const TLcfScene&) = delete;

    // Back to the scene's first state; the base clears both boards.
    virtual void Reset();
    // One frame of the scene's logic.
    virtual void Update() = 0;
    // Composes the scene's picture onto the display board.
    virtual void Draw() = 0;

    // Draw and present unless the display lags, then wait for the frame.
    void DrawFrame();
    void FadeIn(double step);
    void FadeOut(double step);
    void CrossFade();
    void Flash();
    void Transition(bool showing, int type);
    void ShowWithTransition(int type);
    void EraseWithTransition(int type);
    void MosaicStep(const TAuroraBoard& board, int blockSize);
    void WaveStep(const TAuroraBoard& board, int amplitude);

protected:
    // The point the zoom transition closes in on; the field scene puts the party there.
    virtual TPoint ZoomCentre() const { return {160, 120}; }

    bool Lagging() const;
    void DrawZoomStep(bool showing, int t);
    TAuroraBoard& Screen();

    TAuroraDraw& Display;
    TMultiInput& Input;
    TRandom& Random;
    TAuroraBoard OldImage;
    TAuroraBoard NewImage;
};

} // namespace tarnwell
