// The cost of the mix: one MIDI song through the synthesiser plus eight
// sound effect voices, per second of audio. The player needs this well
// under 5 % of one core; "x_realtime" is how many seconds of audio one
// second of CPU mixes (20 means 5 %). The argument is the effects' tempo:
// at 100 (the usual case) they are copied, at 120 each has a resampler.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/MidiFileWriter.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundFontLookup.h"

using namespace tarnwell::platform;

namespace {

// A song as games have them, 16 bars at 120 beats a minute: a melody note
// every eighth, a three-note chord every half bar, bass on every quarter
// and a hi-hat every eighth; it loops from the start.
std::shared_ptr<const TMidiFile> GameSong()
{
    TMidiFileWriter song(480, 4);
    song.Tempo(0, 0, 500000);
    song.Program(1, 0, 0, 73);
    song.Program(2, 0, 1, 48);
    song.Program(3, 0, 2, 32);
    for (uint32_t t = 0; t < 16 * 1920; t += 240) {
        song.Note(1, t, 0, 72 + (t / 240) % 12, 100, 220);
        song.Note(3, t, 9, 42, 70, 100);
        if (t % 480 == 0)
            song.Note(3, t, 2, 36 + (t / 1920) % 5, 100, 460);
        if (t % 960 == 0)
            for (int voice = 0; voice < 3; ++voice)
                song.Note(2, t, 1, 60 + 4 * voice, 80, 940);
    }
    return std::make_shared<const TMidiFile>(TMidiFile::Parse(song.Bytes(), "song.mid"));
}

std::shared_ptr<const TPcmSound> Noise(int rate, double seconds)
{
    auto sound = std::make_shared<TPcmSound>();
    sound->SampleRate = rate;
    uint32_t state = 1;
    sound->Samples.resize(2 * static_cast<size_t>(rate * seconds));
    for (float& s : sound->Samples) {
        state = state * 1664525 + 1013904223;
        s = static_cast<float>(state >> 8) / (1 << 24) - 0.5f;
    }
    return sound;
}

void BM_MixSongAndEightVoices(benchmark::State& state)
{
    const auto soundFont = FindSoundFont("");
    if (!soundFont) {
        state.SkipWithError("no SoundFont installed");
        return;
    }
    TMixer mixer;
    mixer.SetSynth(std::make_unique<TMidiSynth>(*soundFont));
    mixer.PlayMidiMusic(GameSong());
    const auto effect = Noise(kMixRate, 0.3);
    const int tempo = static_cast<int>(state.range(0));
    std::vector<float> out(2 * kFramesPerGameFrame);
    for (auto _ : state) {
        for (int frame = 0; frame < 60; ++frame) {
            for (size_t v = mixer.SoundsPlaying(); v < 8; ++v)
                mixer.PlaySound(effect, 80, tempo, 30 + 5 * static_cast<int>(v));
            mixer.Mix(out.data(), kFramesPerGameFrame);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixSongAndEightVoices)->Arg(100)->Arg(120)->Unit(benchmark::kMillisecond);

// The bound: copying one second of the mixed output once.
void BM_CopyOneSecondOfOutput(benchmark::State& state)
{
    std::vector<float> from(2 * kMixRate, 0.25f), to(2 * kMixRate);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(float));
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_CopyOneSecondOfOutput)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
