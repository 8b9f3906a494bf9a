#pragma once

#include "data/Catalog.h"
#include "graphics/AuroraSheet.h"
#include "graphics/GR_Animation.h"

#include <array>
#include <cstdint>

namespace tarnwell {

class TAuroraBoard;
class TLcfAnimationItem;
class TLcfgCharacter;
struct TGameContext;

// Weather kinds.
enum TWeatherType : int { wtNone = 0, wtRain = 1, wtSnow = 2, wtFog = 3, wtSand = 4 };
// Modes of the screen flash and the shake.
enum TFlashMode : int { fmOnce = 0, fmRepeat = 1, fmStopping = 2 };
enum TShakeMode : int { smOnce = 0, smLasting = 1, smEndless = 2 };

// The screen's tone in percent, rounded as every drawer uses it.
struct TScreenTone {
    int Red = 100;
    int Green = 100;
    int Blue = 100;
    int Saturation = 100;
    friend bool operator==(const TScreenTone&, const TScreenTone&) = default;
};

// Every whole-screen effect of the running game: the tone and its gradual
// change, the flash (once or repeating), the sideways shake, the weather
// and one battle animation played on the map, over a character or over the
// whole map. It advances once per frame; the field draws the weather and
// the animation over the characters, and every drawer of map graphics
// takes the tone and the flash from it.
class TLcfgScreen : public TCatalogBaseItem {
public:
    // Rain and snow use the first 100 particles, sand particles 3 onwards.
    static constexpr int ParticleCount = 255;

    TLcfgScreen();

    // The world it plays in: the random numbers, the database's
    // animations, the characters an animation follows and the sound. The
    // weather sheets are made here, once.
    void Attach(TGameContext* context);

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    void Clear() override;

    // ----- saved fields -----
    int32_t ToneTargetRed = 100;
    int32_t ToneTargetGreen = 100;
    int32_t ToneTargetBlue = 100;
    int32_t ToneTargetSaturation = 100;
    double ToneRed = 100;
    double ToneGreen = 100;
    double ToneBlue = 100;
    double ToneSaturation = 100;
    int32_t TintFramesLeft = 0;
    int32_t FlashMode = fmOnce;
    int32_t FlashRed = 0;
    int32_t FlashGreen = 0;
    int32_t FlashBlue = 0;
    double FlashLevel = 0;
    int32_t FlashFramesLeft = 0;
    int32_t ShakeMode = smOnce;
    int32_t ShakeStrength = 0;
    int32_t ShakeSpeed = 0;
    int32_t ShakeX = 0;
    int32_t ShakeY = 0;
    int32_t ShakeFramesLeft = 0;
    // How far the view has scrolled, in 1/16 pixel, modulo 320 x 160 pixels:
    // weather and whole-map animations repeat at that size.
    int32_t MapOffsetX = 0;
    int32_t MapOffsetY = 0;
    int32_t MapAnimation = 0;
    int32_t MapAnimationTarget = 0;
    int32_t MapAnimationCounter = 0;
    bool MapAnimationPlaying = false;
    bool MapAnimationWholeMap = false;
    int32_t WeatherType = wtNone;
    int32_t WeatherStrength = 0;

    // ----- effects -----
    void Tint(int red, int green, int blue, int saturation, int frames);
    void FlashScreen(int red, int green, int blue, int strength, int frames, int mode);
    void StopFlash();
    void ShakeScreen(int strength, int speed, int frames, int mode);
    void StopShake();
    void SetWeather(int type, int strength);
    // Animation id from the database, a character reference (10001 the
    // party, 10002..10004 the vehicles, otherwise an event of the map, whose
    // absence raises the lookup error).
    void ShowMapAnimation(int animation, int target, bool wholeMap);
    void StopMapAnimation() { MapAnimationPlaying = false; }
    // The number of frames of a database animation (0 for none).
    int AnimationFrameCount(int animation) const;

    void UpdateEffects();
    void DrawWeather(TAuroraBoard& board);
    void DrawMapAnimation(TAuroraBoard& board);
    // After a save has been loaded and the map's events exist again.
    void RebindMapAnimation();

    // ----- queries -----
    TScreenTone Tone() const;
    // The flash colour with its level rounded, as drawers apply it.
    TAnimationFlash Flash() const;
    // The screen tone and flash on a sheet's second colour control.
    void ApplyScreenTone(TAuroraSheet& sheet) const;

    // The view moved by Amount (1/16 pixel) in a direction (0 up, 1 right,
    // 2 down, 3 left).
    void ViewScrolled(int direction, int amount);

    // Not saved: the flash a repeating flash reloads.
    int32_t FlashReloadLevel = 0;
    int32_t FlashReloadFrames = 0;
    // Not saved: what the weather layers are drawn at.
    int32_t FirstLayerOpacity = 0;
    int32_t SecondLayerOpacity = 0;

    struct TParticle {
        int32_t Life = 0;
        int32_t X = 0;
        int32_t Y = 0;
        int32_t Opacity = 0;
        double FX = 0;
        double FY = 0;
        double VX = 0;
        double VY = 0;
    };
    // Numbered 1..255 as the weather rules count them; entry 0 is unused.
    std::array<TParticle, ParticleCount + 1> Particles{};

    const TAuroraSheet& DropSheet() const { return FDropSheet; }
    const TAuroraSheet& LayerSheet() const { return FLayerSheet; }

private:
    void ScatterParticles();
    void BuildWeatherSheets();
    void ApplyWeatherPalette();
    void UpdateAnimation();
    void UpdateParticles();
    void UpdateShake();
    void DrawFalling(TAuroraBoard& board, const TRect& source, int lifeSpan, int opacityStep);
    void DrawLayers(TAuroraBoard& board);
    void DrawSand(TAuroraBoard& board);
    // The animation's target now, none when it is not there.
    TLcfgCharacter* Target(bool raise) const;
    const TLcfAnimationItem* AnimationRecord() const;
    int Random(int n) const;

    TGameContext* Context = nullptr;
    TAuroraSheet FDropSheet;
    TAuroraSheet FLayerSheet;
    TLcfAnimationGraphic FAnimationGraphic;
};

} // namespace tarnwell
