/*
 * Gives scenes their frame loop and the fades and pixel effects built on it. Fades change the
 * board's brightness and let DrawFrame recompose the scene, while CrossFade and the step functions
 * write pixels straight from stored boards. ShowWithTransition and EraseWithTransition fill
 * OldImage and NewImage first, then hand over to Transition, which reads both.
 */
#include "scene/LS_Base.h"

#include "core/Arithmetic.h"
#include "core/Random.h"
#include "graphics/AuroraDraw.h"
#include "graphics/AuroraTables.h"
#include "media/MultiInput.h"

#include <algorithm>

namespace tarnwell {

namespace {
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
} // namespace

TLcfScene::TLcfScene(const TSceneContext& context)
    : Display(context.Display), Input(context.Input), Random(context.Random), OldImage(kScreenWidth, kScreenHeight),
      NewImage(kScreenWidth, kScreenHeight)
{
}

void TLcfScene::Reset()
{
    OldImage.Clear();
    NewImage.Clear();
}

TAuroraBoard& TLcfScene::Screen()
{
    return Display.Board();
}

// Half the permitted lag already counts, so drawing is dropped before the display reaches its
// limit.
bool TLcfScene::Lagging() const
{
    return Display.Lag() >= Display.MaxLag() / 2;
}

void TLcfScene::DrawFrame()
{
    if (!Lagging()) {
        Draw();
        Display.Present();
    }
    Display.WaitFrame();
}

// `step` must be positive or the loop does not end. The level is kept as a double so fractional
// steps add up; from 0 with step 3 it takes 34 frames, the last clamped from 102 to 100.
void TLcfScene::FadeIn(double step)
{
    double level = Screen().Brightness;
    while (Screen().Brightness < 100) {
        level += step;
        Screen().Brightness = std::min(RoundHalfEven(level), 100);
        DrawFrame();
    }
    // Lagging frames in the loop are not drawn, so the final brightness is presented here
    // regardless.
    Draw();
    Display.Present();
    Input.Flush();
}

void TLcfScene::FadeOut(double step)
{
    double level = Screen().Brightness;
    while (Screen().Brightness > 0) {
        level -= step;
        Screen().Brightness = std::max(RoundHalfEven(level), 0);
        DrawFrame();
    }
    Draw();
    Display.Present();
    Input.Flush();
}

void TLcfScene::Flash()
{
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i <= 9; ++i) {
            // Each pass falls from 200 to 110 in tens; 100 is set only after both passes.
            Screen().Brightness = 200 - 10 * i;
            DrawFrame();
        }
    }
    Screen().Brightness = 100;
    Draw();
    Display.Present();
    Input.Flush();
}

void TLcfScene::CrossFade()
{
    for (int i = 0; i <= 40; ++i) {
        if (!Lagging()) {
            const int e = RoundHalfEven(6.4 * i);
            const uint32_t h = 256 - e;
            // The weights add up to 257: at i = 0 they are 256 and 1, at i = 40 they are 0 and
            // 257. After the shift by 8 the first step gives exactly the old colour and the last
            // exactly the new one.
            const uint32_t g = 257 - h;
            for (int y = 0; y < kScreenHeight; ++y) {
                const uint16_t* o = OldImage.ScanLine(y);
                const uint16_t* n = NewImage.ScanLine(y);
                uint16_t* d = Screen().ScanLine(y);
                for (int x = 0; x < kScreenWidth; ++x) {
                    const uint32_t r = ((h * (o[x] >> 11) + g * (n[x] >> 11)) >> 8) & 0x1F;
                    const uint32_t gr = ((h * ((o[x] >> 5) & 0x3F) + g * ((n[x] >> 5) & 0x3F)) >> 8) & 0x3F;
                    const uint32_t b = ((h * (o[x] & 0x1F) + g * (n[x] & 0x1F)) >> 8) & 0x1F;
                    d[x] = static_cast<uint16_t>((r << 11) | (gr << 5) | b);
                }
            }
            Display.Present();
        }
        Display.WaitFrame();
    }
    Input.Flush();
}

void TLcfScene::ShowWithTransition(int type)
{
    // Type 0 keeps its brightness because Transition chooses between cross-fade and fade-in by it.
    if (type != 0)
        Screen().Brightness = 100;
    const TRect whole{0, 0, kScreenWidth, kScreenHeight};
    // The old picture must be saved before Draw overwrites the board, and is put back afterwards
    // so the transition starts from it.
    OldImage.CopyFrom(0, 0, Screen(), whole);
    Draw();
    NewImage.CopyFrom(0, 0, Screen(), whole);
    Screen().CopyFrom(0, 0, OldImage, whole);
    Transition(true, type);
    Input.Flush();
}

void TLcfScene::EraseWithTransition(int type)
{
    Draw();
    OldImage.CopyFrom(0, 0, Screen(), {0, 0, kScreenWidth, kScreenHeight});
    NewImage.Clear();
    Transition(false, type);
    // Zero brightness makes a later ShowWithTransition(0) fade in.
    Screen().Brightness = 0;
    Draw();
    Input.Flush();
}

// Every pixel of an a x a block takes one source pixel. With a = 4 and b = 1, rows 1 to 4 all read
// row 2. `a` must be at least 1, and `board` must not be the screen, whose pixels are overwritten
// while reading.
void TLcfScene::MosaicStep(const TAuroraBoard& board, int a)
{
    const int b = Random.Next(a);
    const int d = a / 2;
    for (int y = 0; y < kScreenHeight; ++y) {
        const int sy = Clamp(a * ((b + d + y) / a) - d, 0, kScreenHeight - 1);
        const uint16_t* source = board.ScanLine(sy);
        uint16_t* target = Screen().ScanLine(y);
        for (int x = 0; x < kScreenWidth; ++x)
            target[x] = source[Clamp(a * ((b + d + x) / a) - d, 0, kScreenWidth - 1)];
    }
}

void TLcfScene::WaveStep(const TAuroraBoard& board, int a)
{
    for (int y = 0; y < kScreenHeight; ++y) {
        // The shift pattern repeats every 32 rows, and raising `a` by one moves it up two rows as
        // well as widening it.
        const int c = RoundHalfEven(SineTable[(16 * a + 8 * y) % 256] * 2 * a);
        const uint16_t* source = board.ScanLine(y);
        uint16_t* target = Screen().ScanLine(y);
        // Shifting left by c reads source column x + c; what falls outside is black.
        for (int x = 0; x < kScreenWidth; ++x) {
            const int sx = x + c;
            target[x] = sx >= 0 && sx < kScreenWidth ? source[sx] : 0;
        }
    }
}

} // namespace tarnwell
