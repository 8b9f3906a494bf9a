// Makes the demo game's music and sound effects from nothing but code, so
// the demo ships no recorded or borrowed audio.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/MidiFileWriter.h"
#include "platform/audio/WaveRecorder.h"

using namespace tarnwell::platform;

namespace {

constexpr uint32_t kQuarter = 480;
constexpr uint32_t kBar = 4 * kQuarter;

enum Track { tkTempo, tkMelody, tkBass, tkDrums };

// Ten bars at 100 beats a minute: a two-bar intro, then an eight-bar theme
// that the loop mark at bar three repeats for as long as the map lasts.
std::vector<uint8_t> DemoTheme()
{
    TMidiFileWriter song(kQuarter, 4);
    song.Tempo(tkTempo, 0, 600000);
    song.Program(tkMelody, 0, 0, 73); // flute
    song.Program(tkBass, 0, 1, 32);   // acoustic bass
    song.Message(tkMelody, 0, 0xB0, 7, 100);
    song.Message(tkBass, 0, 0xB1, 7, 110);

    // Intro: the chords' roots, two quarters each.
    const int introRoots[] = {48, 53, 55, 55};
    for (int i = 0; i < 4; ++i)
        song.Note(tkBass, i * 2 * kQuarter, 1, introRoots[i], 90, 2 * kQuarter - 40);

    const uint32_t loop = 2 * kBar;
    song.LoopPoint(tkMelody, loop);
    // The theme in quarters (0 is a rest), over C F G C / A-minor F G C.
    const int melody[] = {64, 67, 72, 67, 65, 69, 72, 69, 67, 71, 74, 71, 72, 0,  72, 0,
                          69, 72, 76, 72, 65, 69, 72, 69, 67, 71, 74, 77, 76, 74, 72, 0};
    const int roots[] = {48, 53, 55, 48, 45, 53, 55, 48};
    for (int q = 0; q < 32; ++q)
        if (melody[q])
            song.Note(tkMelody, loop + q * kQuarter, 0, melody[q], 96, kQuarter - 60);
    // The bass: root on one, fifth on three.
    for (int bar = 0; bar < 8; ++bar)
        for (int half = 0; half < 2; ++half)
            song.Note(tkBass, loop + bar * kBar + half * 2 * kQuarter, 1, roots[bar] + 7 * half, 88, 2 * kQuarter - 40);
    // Kick on one and three, closed hi-hat on every eighth.
    for (uint32_t t = loop; t < loop + 8 * kBar; t += kQuarter / 2) {
        song.Note(tkDrums, t, 9, 42, 60, kQuarter / 4);
        if ((t - loop) % (2 * kQuarter) == 0)
            song.Note(tkDrums, t, 9, 36, 100, kQuarter / 2);
    }
    song.End(tkTempo, loop + 8 * kBar);
    return song.Bytes();
}

// A tone whose frequency and level follow the given curves over `seconds`;
// `square` gives the hollow sound of old consoles' beeps.
std::vector<float> Tone(double seconds, const std::function<double(double)>& frequency,
                        const std::function<double(double)>& level, bool square)
{
    std::vector<float> stereo;
    double phase = 0;
    const int frames = static_cast<int>(seconds * kMixRate);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / frames;
        phase += frequency(t) / kMixRate;
        double wave = std::sin(2 * M_PI * phase);
        if (square)
            wave = wave >= 0 ? 0.6 : -0.6;
        const auto sample = static_cast<float>(wave * level(t));
        stereo.push_back(sample);
        stereo.push_back(sample);
    }
    return stereo;
}

double Decay(double t)
{
    return 0.6 * (1 - t) * (1 - t);
}

void WriteWave(const std::filesystem::path& path, const std::vector<float>& stereo)
{
    TWaveRecorder recorder(path.string());
    recorder.Write(stereo.data(), stereo.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder / "Music");
        std::filesystem::create_directories(folder / "Sound");

        const auto theme = DemoTheme();
        std::ofstream(folder / "Music" / "DemoTheme.mid", std::ios::binary)
            .write(reinterpret_cast<const char*>(theme.data()), static_cast<std::streamsize>(theme.size()));

        WriteWave(folder / "Sound" / "Cursor.wav", Tone(
                                                       0.04, [](double) { return 1760; }, Decay, false));
        WriteWave(folder / "Sound" / "Decision.wav",
                  Tone(
                      0.12, [](double t) { return t < 0.5 ? 1047 : 1568; }, Decay, false));
        WriteWave(folder / "Sound" / "Cancel.wav", Tone(
                                                       0.1, [](double t) { return 880 - 440 * t; }, Decay, false));
        WriteWave(
            folder / "Sound" / "Buzzer.wav",
            Tone(
                0.2, [](double) { return 110; }, [](double t) { return t < 0.8 ? 0.5 : 0.5 * (1 - t) * 5; }, true));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
