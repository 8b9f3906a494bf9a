#pragma once

// Sound files made in the test: wave bytes written by hand, MIDI songs with
// the player's own writer, other encodings through the ffmpeg command.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/MidiFileWriter.h"

namespace tarnwell::testing {

// A 16-bit PCM RIFF wave file of the interleaved samples.
inline std::vector<uint8_t> PcmWave(int rate, int channels, const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    const auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(t[i]));
    };
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    put(36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate * channels * 2), 4);
    put(static_cast<uint32_t>(channels * 2), 2);
    put(16, 2);
    tag("data");
    put(dataSize, 4);
    for (int16_t s : samples)
        put(static_cast<uint16_t>(s), 2);
    return out;
}

// A sine tone of `seconds`, the same on every channel.
inline std::vector<int16_t> Sine(double frequency, int rate, double seconds, int channels = 1, double level = 0.5)
{
    std::vector<int16_t> samples;
    const int frames = static_cast<int>(seconds * rate);
    for (int i = 0; i < frames; ++i) {
        const auto value = static_cast<int16_t>(std::lround(32767 * level * std::sin(2 * M_PI * frequency * i / rate)));
        samples.insert(samples.end(), static_cast<size_t>(channels), value);
    }
    return samples;
}

inline std::string AsText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A song at 120 beats per minute (480 ticks a quarter, half a second):
// a piano note on every quarter for `quarters` quarters, ending there;
// with a loop mark at quarter `loopQuarter` when that is not negative.
inline std::vector<uint8_t> QuarterNoteSong(int quarters, int loopQuarter = -1)
{
    platform::TMidiFileWriter song(480, 2);
    song.Tempo(0, 0, 500000);
    song.Program(1, 0, 0, 0);
    for (int q = 0; q < quarters; ++q)
        song.Note(1, static_cast<uint32_t>(q * 480), 0, 60 + q % 12, 100, 400);
    if (loopQuarter >= 0)
        song.LoopPoint(1, static_cast<uint32_t>(loopQuarter * 480));
    song.End(0, static_cast<uint32_t>(quarters * 480));
    return song.Bytes();
}

// Root-mean-square level of every `stride`-th sample from `first`.
inline double Rms(const std::vector<float>& samples, size_t first = 0, size_t stride = 1)
{
    double sum = 0;
    size_t count = 0;
    for (size_t i = first; i < samples.size(); i += stride, ++count)
        sum += samples[i] * samples[i];
    return count ? std::sqrt(sum / count) : 0.0;
}

// Runs the ffmpeg command quietly; true when it succeeded.
inline bool RunFfmpeg(const std::string& arguments)
{
    return std::system(("ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments).c_str()) == 0;
}

} // namespace tarnwell::testing
