/*
 * Runs the whole-screen effects of the map: tone, flash, shake, weather and one animation.
 * Commands write targets, levels and frame counters; UpdateEffects then advances them one frame,
 * and the drawing methods turn the result into offsets, opacities and colours. Attach has to come
 * before the weather is drawn, as it fills the weather sheets and needs the random numbers for
 * that. After a load, RebindMapAnimation rebuilds what the save does not hold. Weather and
 * whole-map animations share the scroll offset kept by ViewScrolled, and the particle array serves
 * rain, snow and sand as well as the drift of the fog layers.
 */
#include "world/LGD_Screen.h"

#include "core/Arithmetic.h"
#include "core/Random.h"
#include "data/DataBaseObj.h"
#include "graphics/AuroraBoard.h"
#include "graphics/AuroraTables.h"
#include "world/GameContext.h"
#include "world/LGD_Character.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_Ship.h"
#include "world/LGD_System.h"
#include "world/WorldPictures.h"

#include <algorithm>
#include <cmath>

namespace tarnwell {

namespace {

// The view's offset wraps at 320 x 160 pixels, in 1/16 pixel.
constexpr int OffsetSpanX = 320 * 16;
// The spans come to 5120 and 2560. They must match the 320 x 160 tiles that DrawFalling and
// DrawMapAnimation repeat, or the picture would jump when an offset wraps.
constexpr int OffsetSpanY = 160 * 16;
// Rain and snow use particles 1..100, sand 3..255.
constexpr int FallingParticles = 100;
// Sand leaves out particles 1 and 2 because DrawLayers, which also draws under sand, uses their X
// as drift counters.
constexpr int FirstSandParticle = 3;
// Lives are in frames. The rain and snow values are also the longest life DrawFalling will draw
// for that kind.
constexpr int RainLife = 12;
constexpr int SnowLife = 30;
constexpr int SandLife = 80;

// Left, top, right and bottom on the sheets. These rectangles have to agree with the pixels
// BuildWeatherSheets writes.
constexpr TRect DropRect{0, 0, 6, 24};
constexpr TRect FlakeRect{0, 24, 2, 26};
constexpr TRect LayerBlock{0, 0, 16, 16};
constexpr int SparkRow = 16;

// Fog and sand layer opacities by strength.
constexpr int FirstLayerOpacities[] = {32, 64, 96};
// Both tables are indexed by WeatherStrength, so they need one entry for each strength from 0 to
// 2.
constexpr int SecondLayerOpacities[] = {64, 80, 160};

// Character references of the party and the vehicles.
constexpr int PartyReference = 10001;
constexpr int BoatReference = 10002;
constexpr int AirshipReference = 10004;

// How far above its feet an animation is centred on a character, by the
// animation's vertical position (above the centre, at it, below).
int AnimationLift(int position)
{
    switch (position) {
    case 0: return 24;
    case 1: return 12;
    default: return 0;
    }
}

} // namespace

// No context is attached yet, so Random gives 0 here and the particles all start dead at the
// origin; Attach scatters them again.
TLcfgScreen::TLcfgScreen()
{
    Clear();
}

void TLcfgScreen::Attach(TGameContext* context)
{
    Context = context;
    // The graphic gets its picture source and sound player before any animation is set up on it.
    FAnimationGraphic.SetPictures(WorldPictures(context));
    // The callback holds this object's address, so the screen must not be copied or moved once
    // attached. It looks up the context when a sound plays, and stays silent without a system.
    FAnimationGraphic.SetSoundPlayer([this](const TLcfSound& sound) {
        if (Context && Context->System)
            Context->System->PlaySound(sound);
    });
    // Needs the context set above: without random numbers the noise block would be one flat
    // colour.
    BuildWeatherSheets();
    ScatterParticles();
}

int TLcfgScreen::Random(int n) const
{
    return Context && Context->Random ? Context->Random->Next(n) : 0;
}

// The id ties a saved value to its field, and the last argument is its default. Renumbering a case
// would make existing saves load into the wrong field. The flash reload values, layer opacities
// and particles have no case, so a save does not carry them.
void TLcfgScreen::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineInteger("toneTargetRed", ToneTargetRed, 100); break;
    case 0x02: field.DefineInteger("toneTargetGreen", ToneTargetGreen, 100); break;
    case 0x03: field.DefineInteger("toneTargetBlue", ToneTargetBlue, 100); break;
    case 0x04: field.DefineInteger("toneTargetSaturation", ToneTargetSaturation, 100); break;
    case 0x0B: field.DefineReal("toneRed", ToneRed, 100); break;
    case 0x0C: field.DefineReal("toneGreen", ToneGreen, 100); break;
    case 0x0D: field.DefineReal("toneBlue", ToneBlue, 100); break;
    case 0x0E: field.DefineReal("toneSaturation", ToneSaturation, 100); break;
    case 0x0F: field.DefineInteger("tintFramesLeft", TintFramesLeft, 0); break;
    case 0x14: field.DefineInteger("flashMode", FlashMode, 0); break;
    case 0x15: field.DefineInteger("flashRed", FlashRed, 0); break;
    case 0x16: field.DefineInteger("flashGreen", FlashGreen, 0); break;
    case 0x17: field.DefineInteger("flashBlue", FlashBlue, 0); break;
    case 0x18: field.DefineReal("flashLevel", FlashLevel, 0); break;
    case 0x19: field.DefineInteger("flashFramesLeft", FlashFramesLeft, 0); break;
    case 0x1E: field.DefineInteger("shakeMode", ShakeMode, 0); break;
    case 0x1F: field.DefineInteger("shakeStrength", ShakeStrength, 0); break;
    case 0x20: field.DefineInteger("shakeSpeed", ShakeSpeed, 0); break;
    case 0x21: field.DefineInteger("shakeX", ShakeX, 0); break;
    case 0x22: field.DefineInteger("shakeY", ShakeY, 0); break;
    case 0x23: field.DefineInteger("shakeFramesLeft", ShakeFramesLeft, 0); break;
    case 0x29: field.DefineInteger("mapOffsetX", MapOffsetX, 0); break;
    case 0x2A: field.DefineInteger("mapOffsetY", MapOffsetY, 0); break;
    case 0x2B: field.DefineInteger("mapAnimation", MapAnimation, 0); break;
    case 0x2C: field.DefineInteger("mapAnimationTarget", MapAnimationTarget, 0); break;
    case 0x2D: field.DefineInteger("mapAnimationCounter", MapAnimationCounter, 0); break;
    case 0x2E: field.DefineFlag("mapAnimationPlaying", MapAnimationPlaying, false); break;
    case 0x2F: field.DefineFlag("mapAnimationWholeMap", MapAnimationWholeMap, false); break;
    case 0x30: field.DefineInteger("weatherType", WeatherType, 0); break;
    case 0x31: field.DefineInteger("weatherStrength", WeatherStrength, 0); break;
    default: break;
    }
}

void TLcfgScreen::Clear()
{
    TCatalogBaseItem::Clear();
    // These two are not among the defined fields, so they are reset by hand.
    FirstLayerOpacity = SecondLayerOpacity = 0;
    ScatterParticles();
}

void TLcfgScreen::ScatterParticles()
{
    for (TParticle& particle : Particles) {
        particle = TParticle{};
        // Lives from 0 to 39 keep the particles from ending and being reborn all together.
        particle.Life = Random(40);
        particle.X = Random(320);
        particle.Y = Random(160);
    }
}

// The rain drop is a slanted streak one pixel wide, the snow flake a 2 x 2
// dot below it; the fog and sand layer is a block of noise in its first
// three colours with the four spark colours below it.
void TLcfgScreen::BuildWeatherSheets()
{
    FDropSheet.SetSize(6, 26);
    FDropSheet.Clear();
    FDropSheet.Transparent = true;
    FDropSheet.SetPaletteEntry(1, 255, 255, 255);
    // The streak moves one column left every four rows: rows 0 to 3 use column 5, rows 20 to 23
    // column 0. That is the slope of the rain's motion, 1 pixel left and 4 down a frame.
    for (int row = 0; row < 24; ++row)
        FDropSheet.ScanLine(row)[5 - row / 4] = 1;
    for (int row = 24; row < 26; ++row)
        FDropSheet.ScanLine(row)[0] = FDropSheet.ScanLine(row)[1] = 1;
    FDropSheet.UpdateColorTable();

    // Rows 0 to 15 hold the noise in colours 1 to 3, rows 16 and 17 the sparks in colours 4 to 7.
    // The colours themselves come later, from ApplyWeatherPalette.
    FLayerSheet.SetSize(16, 18);
    FLayerSheet.Clear();
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
            FLayerSheet.ScanLine(row)[column] = static_cast<uint8_t>(1 + Random(3));
    for (int row = 16; row < 18; ++row)
        for (int column = 0; column < 4; ++column)
            FLayerSheet.ScanLine(row)[column] = static_cast<uint8_t>(4 + column);
    FLayerSheet.UpdateColorTable();
}

// ----- setting effects -----

void TLcfgScreen::Tint(int red, int green, int blue, int saturation, int frames)
{
    ToneTargetRed = red;
    ToneTargetGreen = green;
    ToneTargetBlue = blue;
    ToneTargetSaturation = saturation;
    TintFramesLeft = frames;
    // With no frames to spread it over, the tone jumps at once instead of waiting for the next
    // UpdateEffects.
    if (frames == 0) {
        ToneRed = red;
        ToneGreen = green;
        ToneBlue = blue;
        ToneSaturation = saturation;
    }
}

void TLcfgScreen::FlashScreen(int red, int green, int blue, int strength, int frames, int mode)
{
    FlashRed = red;
    FlashGreen = green;
    FlashBlue = blue;
    // The level fades and the frames count down, so a second copy of both is kept for a repeating
    // flash to start again from.
    FlashLevel = FlashReloadLevel = strength;
    FlashFramesLeft = FlashReloadFrames = frames;
    FlashMode = mode;
}

void TLcfgScreen::StopFlash()
{
    // Any mode but fmRepeat prevents the reload. With no frames left, the next UpdateEffects takes
    // the remaining level to 0.
    FlashMode = fmStopping;
    FlashFramesLeft = 0;
}

void TLcfgScreen::ShakeScreen(int strength, int speed, int frames, int mode)
{
    ShakeStrength = strength;
    ShakeSpeed = speed;
    ShakeFramesLeft = frames;
    ShakeMode = mode;
}

void TLcfgScreen::StopShake()
{
    ShakeFramesLeft = 0;
}

void TLcfgScreen::SetWeather(int type, int strength)
{
    // The strength picks table entries and particle counts: keep it to the
    // three the weather knows.
    WeatherType = type;
    WeatherStrength = Clamp(strength, 0, 2);
    ApplyWeatherPalette();
}

// Indexes the opacity tables by WeatherStrength, so the strength must already be within 0 to 2.
// Fog sets colours 1 to 3 and leaves the spark colours alone, since sparks are drawn just for
// sand. Other weather does not use the layer sheet and returns early.
void TLcfgScreen::ApplyWeatherPalette()
{
    if (WeatherType == wtFog) {
        FLayerSheet.SetPaletteEntry(1, 255, 255, 255);
        FLayerSheet.SetPaletteEntry(2, 240, 240, 240);
        FLayerSheet.SetPaletteEntry(3, 230, 230, 230);
    } else if (WeatherType == wtSand) {
        static constexpr uint8_t sand[7][3] = {{240, 240, 180}, {230, 230, 170}, {220, 220, 160}, {255, 255, 240},
                                               {255, 255, 32},  {255, 180, 32},  {255, 32, 32}};
        for (int i = 0; i < 7; ++i)
            FLayerSheet.SetPaletteEntry(i + 1, sand[i][0], sand[i][1], sand[i][2]);
    } else {
        return;
    }
    FirstLayerOpacity = FirstLayerOpacities[WeatherStrength];
    SecondLayerOpacity = SecondLayerOpacities[WeatherStrength];
    FLayerSheet.UpdateColorTable();
}

// Null when there is no context, no database or no animation of that number, so callers have to
// check.
const TLcfAnimationItem* TLcfgScreen::AnimationRecord() const
{
    if (!Context || !Context->DataBase)
        return nullptr;
    return Context->DataBase->Animations.Find(MapAnimation);
}

int TLcfgScreen::AnimationFrameCount(int animation) const
{
    if (!Context || !Context->DataBase)
        return 0;
    const TLcfAnimationItem* record = Context->DataBase->Animations.Find(animation);
    return record ? static_cast<int>(record->Frames.Count()) : 0;
}

// Works out the character anew at each call, so an event that has gone is noticed. With raise set,
// a missing event raises the lookup error; otherwise it gives null. The party and vehicles are
// tested first and so need no map.
TLcfgCharacter* TLcfgScreen::Target(bool raise) const
{
    if (!Context)
        return nullptr;
    if (MapAnimationTarget == PartyReference)
        return Context->Party;
    // References 10002 to 10004 become ships 1 to 3, as 10002 - 10001 = 1.
    if (MapAnimationTarget >= BoatReference && MapAnimationTarget <= AirshipReference)
        return Context->Ship(MapAnimationTarget - PartyReference);
    if (!Context->Map)
        return nullptr;
    TLcfgCharacterList& events = Context->Map->Events();
    if (raise)
        return static_cast<TLcfgCharacter*>(&events.Lookup(MapAnimationTarget));
    return static_cast<TLcfgCharacter*>(events.Find(MapAnimationTarget));
}

// Needs a context with a database, as neither is checked here. The animation is looked up before
// any field changes.
void TLcfgScreen::ShowMapAnimation(int animation, int target, bool wholeMap)
{
    const TLcfAnimationItem& record = Context->DataBase->Animations.Lookup(animation);
    MapAnimation = animation;
    MapAnimationTarget = target;
    MapAnimationWholeMap = wholeMap;
    MapAnimationCounter = 0;
    FAnimationGraphic.Setup(&record, false);
    // Called just for its error: a missing event raises here, before the playing flag is set.
    Target(true);
    MapAnimationPlaying = true;
}

// The animation graphic holds no record after a load, so it is set up again from the saved number.
// The saved counter is left alone, and the animation goes on from where it was.
void TLcfgScreen::RebindMapAnimation()
{
    if (MapAnimationPlaying && MapAnimation > 0) {
        const TLcfAnimationItem* record = AnimationRecord();
        FAnimationGraphic.Setup(record, false);
        // A save made by another version of the game may name an animation
        // or an event that is gone; the animation then simply ends.
        if (!record || !Target(false))
            MapAnimationPlaying = false;
    }
    // Loaded values did not pass through SetWeather. This call brings the strength into range and
    // restores the layer colours and opacities, which are not saved.
    SetWeather(WeatherType, WeatherStrength);
}

// ----- one frame -----

void TLcfgScreen::UpdateEffects()
{
    // Counters drop first and stop at 0, so the divisions below use the number of steps still to
    // go, this one included.
    for (int32_t* left : {&TintFramesLeft, &FlashFramesLeft, &ShakeFramesLeft})
        if (*left > 0)
            --*left;
    // Dividing the remaining distance by the remaining steps gives an even change that ends
    // exactly on target. From 100 to 200 in 4 frames: 100/4, 75/3, 50/2 and 25/1 each add 25. With
    // no frames left the divisor is 1 and the tone stays at its target.
    const double d = TintFramesLeft + 1;
    ToneRed += (ToneTargetRed - ToneRed) / d;
    ToneGreen += (ToneTargetGreen - ToneGreen) / d;
    ToneBlue += (ToneTargetBlue - ToneBlue) / d;
    ToneSaturation += (ToneTargetSaturation - ToneSaturation) / d;

    // Same scheme towards 0: level 20 over 4 frames goes 15, 10, 5, 0.
    FlashLevel -= FlashLevel / (FlashFramesLeft + 1);
    // The reload happens in the update that reaches 0, so a repeating flash goes straight from its
    // last faint step to full level.
    if (FlashFramesLeft < 1 && FlashMode == fmRepeat) {
        FlashLevel = FlashReloadLevel;
        FlashFramesLeft = FlashReloadFrames;
    }
    UpdateShake();
    // Has to follow the fade above. An animation's flash is set with 0 frames, so it is drawn at
    // full level this frame and fades out completely in the next update; the other way round it
    // would be gone before it was drawn.
    UpdateAnimation();
    UpdateParticles();
}

void TLcfgScreen::UpdateShake()
{
    const int f = ShakeFramesLeft;
    if (f > 0) {
        // The mask keeps the index within the 256 entries of one full turn. The frames left drive
        // the phase, and a higher speed takes bigger steps through the table.
        const double wave = SineTable[static_cast<size_t>(((ShakeSpeed + 2) * f * 4) & 0xFF)];
        const int e = static_cast<int>(wave * (2 * ShakeStrength + 1));
        // With strength 4 and speed 4 the wave reaches 9 pixels either way and g is 5, so going
        // from 0 to 9 takes two frames.
        const int g = ShakeStrength * ShakeSpeed / 4 + 1;
        // It follows the wave by at most g pixels a frame.
        ShakeX = std::max(ShakeX - g, std::min(ShakeX + g, e));
        ShakeY = 0;
    } else if (ShakeMode == smEndless) {
        // An endless shake refills its counter here instead of returning to the centre; ShakeX
        // keeps its value for this frame.
        ShakeFramesLeft = 65535;
    } else {
        ShakeX = ShakeY = 0;
    }
}

void TLcfgScreen::UpdateAnimation()
{
    if (!MapAnimationPlaying)
        return;
    ++MapAnimationCounter;
    // Each animation frame lasts two game frames, so three frames end when the counter reaches 6.
    // An animation without frames ends at its first update.
    const int frames = FAnimationGraphic.FrameCount();
    if (MapAnimationCounter >= 2 * frames) {
        MapAnimationPlaying = false;
        return;
    }
    const int k = MapAnimationCounter / 2;
    // Only the frames that flash the screen set it: an animation must not
    // put out a flash that an event began.
    if (const TAnimationFlash screen = FAnimationGraphic.ScreenFlash(k); screen.Level > 0)
        FlashScreen(screen.Red, screen.Green, screen.Blue, screen.Level, 0, fmOnce);
    // The target may vanish while the animation plays; its flash is then skipped and the animation
    // runs on.
    if (TLcfgCharacter* target = Target(false)) {
        const TAnimationFlash own = FAnimationGraphic.TargetFlash(k);
        target->FlashSprite(own.Red, own.Green, own.Blue, own.Level, 0);
    }
    // Odd counts are the first update on which k has a new value: 1, 3 and 5 give k 0, 1 and 2.
    // Without this test each sound would start twice.
    if (MapAnimationCounter % 2 == 1)
        FAnimationGraphic.PlayFrameSounds(k);
}

// Living particles move and age; dead ones wait for a random chance to be reborn, which spreads
// the births over time. All the particles of a kind advance at any strength, and the drawing
// decides how many are seen.
void TLcfgScreen::UpdateParticles()
{
    switch (WeatherType) {
    case wtRain:
        for (int i = 1; i <= FallingParticles; ++i) {
            TParticle& p = Particles[i];
            if (p.Life > 0) {
                --p.Life;
                p.X -= 1;
                p.Y += 4;
            } else if (Random(10) == 0) {
                p.Life = RainLife;
                p.X = Random(320);
                p.Y = Random(160);
            }
        }
        break;
    case wtSnow:
        for (int i = 1; i <= FallingParticles; ++i) {
            // A flake moves 0 or 1 pixel left and 2 or 3 down each frame, so it sinks unevenly,
            // unlike the rain's straight fall.
            TParticle& p = Particles[i];
            if (p.Life > 0) {
                --p.Life;
                p.X -= Random(2);
                p.Y += 2 + Random(2);
            } else if (Random(20) == 0) {
                p.Life = SnowLife;
                p.X = Random(320);
                p.Y = Random(160);
            }
        }
        break;
    case wtSand:
        for (int i = FirstSandParticle; i <= ParticleCount; ++i) {
            TParticle& p = Particles[i];
            if (p.Life > 0) {
                // The pull grows as it goes, so a spark speeds up.
                --p.Life;
                p.FX += p.VX;
                p.FY += p.VY;
                p.X += static_cast<int>(p.FX);
                p.Y += static_cast<int>(p.FY);
                p.Opacity += 2;
            } else if (Random(10) == 0) {
                // Entries 1 to 127 lie in the first half turn, where the sine is positive: sparks
                // drift downwards, and left or right by the sign of the cosine. The two are drawn
                // separately, so they need not belong to one angle.
                const double c = CosineTable[static_cast<size_t>(1 + Random(127))];
                const double s = SineTable[static_cast<size_t>(1 + Random(127))];
                const int r = 16 + Random(80);
                p.Life = SandLife;
                // Sparks start around the screen's middle column, 160, spread twice as wide as
                // high; VX and VY below keep the same two to one ratio.
                p.X = static_cast<int>(r * c * 2) + 160;
                p.Y = static_cast<int>(r * s);
                p.Opacity = 180;
                p.FX = p.FY = 0;
                p.VX = 2 * c;
                p.VY = s;
            }
        }
        break;
    default: break;
    }
}

// ----- drawing -----

void TLcfgScreen::DrawWeather(TAuroraBoard& board)
{
    switch (WeatherType) {
    // The last argument is the opacity for each frame of life left. Rain at strength 0 starts at
    // 12 * 5 = 60 and loses 5 a frame.
    case wtRain: DrawFalling(board, DropRect, RainLife, WeatherStrength + 5); break;
    case wtSnow: DrawFalling(board, FlakeRect, SnowLife, WeatherStrength + 7); break;
    case wtFog: DrawLayers(board); break;
    case wtSand:
        DrawLayers(board);
        DrawSand(board);
        break;
    default: break;
    }
}

// Drops and flakes keep to the map: each is drawn on a 3 x 4 grid of
// 320 x 160 tiles that moves with the view, so the weather repeats at that
// size and whatever the view shows of it is covered.
void TLcfgScreen::DrawFalling(TAuroraBoard& board, const TRect& source, int lifeSpan, int opacityStep)
{
    ApplyScreenTone(FDropSheet);
    const int ox = MapOffsetX / 16 + ShakeX;
    const int oy = MapOffsetY / 16 + ShakeY;
    // Gives 20, 60 or 100 particles, the last being all that UpdateParticles moves for rain and
    // snow.
    const int count = WeatherStrength * 40 + 20;
    for (int i = 1; i <= count; ++i) {
        const TParticle& p = Particles[i];
        // Lives longer than this kind's span are left from the first scatter or from other
        // weather. They stay hidden until they have counted down, as their opacity would be too
        // high.
        if (p.Life <= 0 || p.Life > lifeSpan)
            continue;
        FDropSheet.Opacity = p.Life * opacityStep;
        for (int r = -1; r <= 2; ++r)
            for (int c = -1; c <= 1; ++c)
                board.Draw(ox + 320 * c + p.X, oy + 160 * r + p.Y, FDropSheet, source);
    }
}

// Two layers of the same noise drift in opposite directions, which hides the 16 pixel repeat. The
// counters advance here, so the drift goes by frames drawn and not by updates.
void TLcfgScreen::DrawLayers(TAuroraBoard& board)
{
    ApplyScreenTone(FLayerSheet);
    // Particles 1 and 2 count the frames the layers have drifted.
    int32_t& a = Particles[1].X;
    int32_t& b = Particles[2].X;
    ++a;
    ++b;
    // The second layer sways up to 8 pixels up and down, one full swing taking 256 * 32 = 8192
    // draws.
    const int sway = static_cast<int>(8 * SineTable[static_cast<size_t>((a / 32) & 0xFF)]);
    FLayerSheet.Opacity = FirstLayerOpacity;
    // One pixel right every 4 draws, starting over at 16, where the blocks line up again. Rain can
    // leave particle 1 with a negative X, and the added 16 keeps the shift within 0 to 15 even
    // then.
    const int firstShift = ((a / 4) % 16 + 16) % 16;
    for (int i = 0; i <= 14; ++i)
        for (int j = -16; j <= 19; ++j)
            board.Draw(16 * j + ShakeX + firstShift, 16 * i + ShakeY, FLayerSheet, LayerBlock);
    FLayerSheet.Opacity = SecondLayerOpacity;
    // One pixel every 8 draws; the shift is subtracted below, so this layer goes left.
    const int secondShift = ((b / 8) % 16 + 16) % 16;
    for (int i = -16; i <= 15; ++i)
        for (int j = 0; j <= 20; ++j)
            board.Draw(16 * j + ShakeX - secondShift, 16 * i + ShakeY + sway - 4, FLayerSheet, LayerBlock);
}

void TLcfgScreen::DrawSand(TAuroraBoard& board)
{
    // The last spark is 127, 191 or 255 by strength, never past the end of the array.
    const int last = WeatherStrength * 64 + 127;
    for (int i = FirstSandParticle; i <= last; ++i) {
        const TParticle& p = Particles[i];
        // A spark is born at 180 and gains 2 a frame for 80 frames, which would reach 340, so it
        // is capped at 255.
        FLayerSheet.Opacity = std::min(255, p.Opacity);
        // The remainder picks one of the four spark colours, each a column 1 pixel wide and 2 high
        // below the noise.
        board.Draw(p.X + ShakeX, p.Y + ShakeY, FLayerSheet, TRect::Sized(i % 4, SparkRow, 1, 2));
    }
}

void TLcfgScreen::DrawMapAnimation(TAuroraBoard& board)
{
    if (!MapAnimationPlaying)
        return;
    const TLcfAnimationItem* record = FAnimationGraphic.Animation();
    if (!record)
        return;
    // The same halving as in UpdateAnimation, so the picture matches the flashes and sounds of the
    // frame.
    const int k = MapAnimationCounter / 2;
    const bool large = record->Large;
    // Repeated on the same scrolling 320 x 160 grid as rain and snow, so it stays fixed to the map
    // while the view moves.
    if (MapAnimationWholeMap) {
        const int ox = MapOffsetX / 16 + ShakeX;
        const int oy = MapOffsetY / 16 + ShakeY;
        for (int r = -1; r <= 2; ++r)
            for (int c = -1; c <= 1; ++c)
                FAnimationGraphic.DrawFrame(board, ox + 320 * c, oy + 160 * r, k, large);
    } else if (record->Scope == 1) {
        // Scope 1 plays once at the middle of the screen, whatever the target is.
        FAnimationGraphic.DrawFrame(board, 160 + ShakeX, 120 + ShakeY, k, large);
    } else if (const TLcfgCharacter* target = Target(false)) {
        // The position is read at each draw, so the animation follows a moving character. If the
        // target is gone, nothing is drawn.
        FAnimationGraphic.DrawFrame(board, target->ScreenX() + ShakeX,
                                    target->ScreenY() + ShakeY - AnimationLift(record->Position), k, large);
    }
}

// ----- queries -----

TScreenTone TLcfgScreen::Tone() const
{
    // Halves round to the even number, so 100.5 gives 100 and 101.5 gives 102. The unrounded
    // values stay in the fields so that a slow tint loses nothing.
    return {RoundHalfEven(ToneRed), RoundHalfEven(ToneGreen), RoundHalfEven(ToneBlue), RoundHalfEven(ToneSaturation)};
}

TAnimationFlash TLcfgScreen::Flash() const
{
    return {FlashRed, FlashGreen, FlashBlue, RoundHalfEven(FlashLevel)};
}

// Copies the current values onto the sheet, so it has to be called again before drawing once the
// tone or flash has changed.
void TLcfgScreen::ApplyScreenTone(TAuroraSheet& sheet) const
{
    const TScreenTone tone = Tone();
    const TAnimationFlash flash = Flash();
    sheet.ColorControl2.SetAll(tone.Red, tone.Green, tone.Blue, tone.Saturation, flash.Red, flash.Green, flash.Blue,
                               flash.Level);
}

// The offset runs against the view, since the weather has to slide the other way. Adding the span
// before the second remainder keeps it from going negative: from 0, a move right by 16 gives 5104,
// or 319 pixels, and the tile one step left then starts at -1.
void TLcfgScreen::ViewScrolled(int direction, int amount)
{
    switch (direction) {
    case drRight: MapOffsetX = ((MapOffsetX - amount) % OffsetSpanX + OffsetSpanX) % OffsetSpanX; break;
    case drLeft: MapOffsetX = ((MapOffsetX + amount) % OffsetSpanX + OffsetSpanX) % OffsetSpanX; break;
    case drDown: MapOffsetY = ((MapOffsetY - amount) % OffsetSpanY + OffsetSpanY) % OffsetSpanY; break;
    case drUp: MapOffsetY = ((MapOffsetY + amount) % OffsetSpanY + OffsetSpanY) % OffsetSpanY; break;
    default: break;
    }
}

} // namespace tarnwell
