/*
 * Decodes a sound file held in memory into stereo float frames, handing Ogg Vorbis to DecodeVorbis
 * and the rest to libsndfile. The library reads through callbacks that share one TMemoryFile on
 * the stack of DecodeWave. Chunks of interleaved frames are cut down or doubled to two channels
 * and appended until the data ends or the frame limit is reached. A file that fails part way keeps
 * what was decoded, and an error is thrown only when nothing came out.
 */
#include "platform/audio/WaveDecoder.h"

#include <algorithm>
#include <cstring>
#include <sndfile.h>

#include "platform/audio/AudioError.h"
#include "platform/audio/VorbisDecoder.h"

namespace tarnwell::platform {

namespace {

// libsndfile reads through these callbacks from the bytes in memory; every
// seek is clamped so a damaged header cannot move outside the buffer.
struct TMemoryFile {
    std::span<const uint8_t> Bytes;
    sf_count_t Position = 0;
};

sf_count_t MemoryLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<TMemoryFile*>(user)->Bytes.size());
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<TMemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->Bytes.size());
    // In a file of 100 bytes, SEEK_END with offset -10 lands on 90, while offset 10 is held at
    // 100. The position reached is also the return value libsndfile expects.
    sf_count_t base = whence == SEEK_CUR ? file->Position : whence == SEEK_END ? size : 0;
    file->Position = std::clamp<sf_count_t>(base + offset, 0, size);
    return file->Position;
}

sf_count_t MemoryRead(void* destination, sf_count_t count, void* user)
{
    auto* file = static_cast<TMemoryFile*>(user);
    const auto left = static_cast<sf_count_t>(file->Bytes.size()) - file->Position;
    // The seek clamp keeps Position within the size, so `left` is never negative; the clamp here
    // turns a negative count into 0.
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, left);
    if (n > 0)
        std::memcpy(destination, file->Bytes.data() + file->Position, static_cast<size_t>(n));
    file->Position += n;
    return n;
}

// Fills the write slot of the callback table; the file is opened for reading only, so it takes no
// bytes.
sf_count_t MemoryWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t MemoryTell(void* user)
{
    return static_cast<TMemoryFile*>(user)->Position;
}

struct TSndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// Real sound files stay far inside these; anything outside is a damaged header.
constexpr int kMaxChannels = 64;
constexpr int kMaxSampleRate = 768000;

} // namespace

std::shared_ptr<const TPcmSound> DecodeWave(std::span<const uint8_t> bytes, const std::string& name, int maxSeconds)
{
    if (IsOggVorbis(bytes))
        return DecodeVorbis(bytes, name, maxSeconds);
    // Declared before the file handle so that it outlives it: sf_close runs first and may still
    // use the callbacks.
    TMemoryFile memory{bytes, 0};
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, TSndFileCloser> file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file)
        throw EAudioError("\"" + name + "\" is not a sound file this player can read (" + sf_strerror(nullptr) + ")");
    if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < 1 || info.samplerate > kMaxSampleRate)
        throw EAudioError("\"" + name + "\" has an invalid format (" + std::to_string(info.channels) + " channels at " +
                          std::to_string(info.samplerate) + " Hz)");

    auto sound = std::make_shared<TPcmSound>();
    sound->SampleRate = info.samplerate;
    // The frame count in the header is not trusted for the allocation: the
    // data read decides the length.
    const size_t channels = static_cast<size_t>(info.channels);
    constexpr size_t kChunkFrames = 4096;
    // The channel check above bounds this buffer: at most 4096 * 64 floats, or 1 MB.
    std::vector<float> chunk(kChunkFrames * channels);
    const size_t maxFrames = MaxDecodedFrames(info.samplerate, maxSeconds);
    for (size_t decoded = 0;;) {
        // At 44100 Hz and 120 seconds the limit is 5292000 frames: with full chunks, 1291 reads of
        // 4096 leave 4064 for the last one, and then `wanted` is 0. The extra read of one frame
        // only finds out whether the file goes on.
        const size_t wanted = std::min(kChunkFrames, maxFrames - decoded);
        if (wanted == 0) {
            sound->Shortened = sf_readf_float(file.get(), chunk.data(), 1) > 0;
            break;
        }
        const sf_count_t got = sf_readf_float(file.get(), chunk.data(), static_cast<sf_count_t>(wanted));
        if (got <= 0)
            break;
        decoded += static_cast<size_t>(got);
        for (sf_count_t i = 0; i < got; ++i) {
            const float* frame = chunk.data() + static_cast<size_t>(i) * channels;
            sound->Samples.push_back(frame[0]);
            sound->Samples.push_back(channels > 1 ? frame[1] : frame[0]);
        }
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR && sound->Samples.empty())
        throw EAudioError("\"" + name + "\" is damaged (" + sf_strerror(file.get()) + ")");
    return sound;
}

} // namespace tarnwell::platform
