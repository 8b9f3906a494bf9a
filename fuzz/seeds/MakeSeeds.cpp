// Writes the starting inputs of the fuzz targets into OUT/<target>/: small
// well-formed files, and the crafted ones a hostile game folder could hold,
// so that every run starts right at the cases that once hung the player or
// filled its memory. Made here rather than kept as binaries in the tree.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sndfile.h>
#include <string>
#include <vector>

#include "platform/audio/MidiFileWriter.h"

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;
using tarnwell::platform::TMidiFileWriter;

void Put(const fs::path& folder, const std::string& name, const TBytes& bytes)
{
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TBytes ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

// A loop of one tick at a microsecond per quarter, at the finest resolution,
// holding `notes` notes.
TBytes InstantLoopSong(int notes)
{
    TMidiFileWriter song(0x7FFF, 1);
    song.Tempo(0, 0, 1);
    song.LoopPoint(0, 0);
    for (int i = 0; i < notes; ++i)
        song.Note(0, 0, 0, 60 + i % 12, 100, 1);
    song.End(0, 1);
    return song.Bytes();
}

TBytes QuarterNoteSong()
{
    TMidiFileWriter song(480, 2);
    song.Tempo(0, 0, 500000);
    song.Program(1, 0, 0, 0);
    for (int q = 0; q < 8; ++q)
        song.Note(1, static_cast<uint32_t>(q * 480), 0, 60 + q, 100, 400);
    song.LoopPoint(1, 960);
    song.End(0, 8 * 480);
    return song.Bytes();
}

// `seconds` of a tone (or of silence) encoded by libsndfile as `format`.
TBytes Encoded(const fs::path& scratch, int format, int rate, double seconds, bool silent)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(scratch.c_str(), SFM_WRITE, &info);
    if (!file)
        return {};
    std::vector<float> block(4096);
    for (double written = 0; written < seconds * rate; written += static_cast<double>(block.size())) {
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = silent ? 0.0f : 0.5f * static_cast<float>(((static_cast<size_t>(written) + i) / 20) % 2) - 0.25f;
        sf_writef_float(file, block.data(), static_cast<sf_count_t>(block.size()));
    }
    sf_close(file);
    TBytes bytes = ReadAll(scratch);
    fs::remove(scratch);
    return bytes;
}

TBytes Flipped(TBytes bytes, size_t from)
{
    for (size_t i = from; i < bytes.size(); i += 3)
        bytes[i] ^= 0x5A;
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds OUT\n";
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path scratch = out / "scratch.tmp";
    fs::create_directories(out);

    const TBytes song = QuarterNoteSong();
    const TBytes spin = InstantLoopSong(1);
    const TBytes crowd = InstantLoopSong(5000);
    const TBytes wave = Encoded(scratch, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 0.25, false);
    const TBytes ogg = Encoded(scratch, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1, false);
    // An hour of silence: a few hundred kilobytes of FLAC, 230 MB decoded whole.
    const TBytes hush = Encoded(scratch, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 3600, true);

    for (const char* target : {"audio_midi", "audio_play"}) {
        Put(out / target, "song.mid", song);
        Put(out / target, "instant-loop.mid", spin);
        Put(out / target, "crowded-instant-loop.mid", crowd);
    }
    for (const char* target : {"audio_wave", "audio_play"}) {
        Put(out / target, "tone.wav", wave);
        Put(out / target, "tone.ogg", ogg);
        Put(out / target, "damaged-headers.ogg", Flipped(ogg, 28));
        Put(out / target, "damaged-audio.ogg", Flipped(ogg, ogg.size() / 2));
        Put(out / target, "cut.ogg", TBytes(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(ogg.size() / 3)));
    }
    // Decoded to its limit on every run it would slow the whole engine
    // target down; the wave target reaches the limit with a short one.
    Put(out / "audio_wave", "hour-of-silence.flac", hush);
    return 0;
}
