// The field scene's frame on the demo's harbour, plain and with the screen's
// effects at their heaviest: 40 pictures shown (half turning, half waving),
// rain at full strength and a battle animation on the party, played again
// whenever it ends. Both run in one program, so the effects' cost reads
// against the plain field's on the same machine.

#include "field/LS_Field.h"
#include "graphics/AuroraDraw.h"
#include "media/MultiInput.h"
#include "world/LGD_Panorama.h"
#include "world/LGD_Picture.h"
#include "world/LGD_Screen.h"

#include "support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace tarnwell {
namespace {

// Both worlds create their events from this class, whose own movement does nothing, so walking
// events add no cost to either side of the comparison.
class TStill : public TLcfgCharacter {
public:
    void UpdateSelfMovement() override {}
};

constexpr int Harbour = 2;
constexpr int SparkAnimation = 1;

struct TBenchWorld : testing::TTestWorld {
    TBenchWorld(const std::string& project, bool effects)
        : TTestWorld(
              project, [] { return std::unique_ptr<TCatalogItem>(std::make_unique<TStill>()); }, 1),
          Input(Display), Field({Display, Input, Random}, Context)
    {
        LoadProject();
        Display.SetHeadless(true);
        Context.Field = &Field;
        Context.Display = &Display;
        Context.Input = &Input;
        // Frame reads Context.Screen to tell the two worlds apart, so the plain one must leave it
        // null. The links are made before StartEffects runs, because that already uses the screen
        // and the pictures.
        if (effects) {
            Context.Screen = &Screen;
            Context.PictureList = &Pictures;
            Context.Panorama = &Panorama;
            Screen.Attach(&Context);
            Pictures.Attach(&Context, &Screen);
            Panorama.Attach(&Context);
        }
        Party.MapId = 0;
        Party.SetPosition(Harbour, MapFile.Width / 2, MapFile.Height / 2);
        if (effects)
            StartEffects();
    }

    void StartEffects()
    {
        Screen.SetWeather(wtRain, 2);
        // Picture numbers start at 1. The steps 37 and 53 share no factor with 320 and 240, so no
        // two of the 40 pictures get the same X or the same Y: picture 9 lands at 333 % 320 = 13
        // and 477 % 240 = 237.
        for (int n = 1; n <= TLcfgPicture::PictureCount; ++n) {
            TPictureSettings settings;
            settings.Name = "DemoSign";
            settings.X = (n * 37) % 320;
            settings.Y = (n * 53) % 240;
            settings.Effect = n % 2 == 0 ? peRotation : peWave;
            settings.EffectStrength = n % 2 == 0 ? 8 : 3;
            settings.TransparentColor = true;
            Pictures.PictureAt(n)->ShowPicture(settings);
        }
    }

    void Frame()
    {
        TTestWorld::Frame();
        if (!Context.Screen)
            return;
        Screen.UpdateEffects();
        Pictures.UpdatePictures();
        Panorama.AutoScroll();
        // This also starts the animation the first time. The test comes after the updates, so an
        // animation found ended is started again before RunField draws the frame.
        if (!Screen.MapAnimationPlaying)
            Screen.ShowMapAnimation(SparkAnimation, 10001, false);
    }

    // Input and Field are built from Display, and members are built in the order of their
    // declaration, so Display has to stay ahead of them.
    TAuroraDraw Display;
    TMultiInput Input;
    TLcfFieldScene Field;
    TLcfgScreen Screen;
    TLcfgPicture Pictures;
    TLcfgPanorama Panorama;
};

void RunField(benchmark::State& state, bool effects)
{
    const std::string project = std::string(TARNWELL_DEMO_DIR) + "/";
    if (!std::filesystem::exists(project + "Map0002.lmu")) {
        state.SkipWithError("the demo is not built");
        return;
    }
    // The project is loaded and the map entered here, before the timed loop, so the result holds
    // frames only.
    TBenchWorld world(project, effects);
    for (auto _ : state) {
        world.Frame();
        world.Field.Draw();
    }
    // kIsRate divides the count by the elapsed time: 1000 frames in 0.25 s read as 4000.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FieldPlain(benchmark::State& state)
{
    RunField(state, false);
}
BENCHMARK(BM_FieldPlain)->Unit(benchmark::kMicrosecond);

void BM_FieldWith40PicturesRainAndAnAnimation(benchmark::State& state)
{
    RunField(state, true);
}
BENCHMARK(BM_FieldWith40PicturesRainAndAnAnimation)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tarnwell

BENCHMARK_MAIN();
