/*
 * Decodes an Ogg Vorbis file held in memory into stereo float frames with libvorbisfile. The
 * library pulls the bytes through read, seek and tell callbacks that share one TMemoryStream,
 * whose position stays between 0 and the size. TVorbisFile keeps that stream and the library's
 * handle together for the same lifetime, and DecodeVorbis reads blocks through it until the data
 * ends, an error comes or the frame limit is reached. IsOggVorbis looks only at the leading bytes
 * and opens nothing.
 */
#include "platform/audio/VorbisDecoder.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vorbis/vorbisfile.h>

#include "platform/audio/AudioError.h"
#include "platform/audio/WaveDecoder.h"

namespace tarnwell::platform {

namespace {

struct TMemoryStream {
    std::span<const uint8_t> Bytes;
    size_t Position = 0;
};

size_t MemoryRead(void* target, size_t size, size_t count, void* source)
{
    auto* stream = static_cast<TMemoryStream*>(source);
    if (size == 0)
        return 0;
    // Like fread, this hands out whole items only: with 10 bytes left and items of 4 bytes, a
    // request for 5 copies 2 items and leaves 2 bytes unread.
    const size_t items = std::min(count, (stream->Bytes.size() - stream->Position) / size);
    std::memcpy(target, stream->Bytes.data() + stream->Position, items * size);
    stream->Position += items * size;
    return items;
}

// Every seek is clamped to the bytes, so a damaged page cannot point outside.
int MemorySeek(void* source, ogg_int64_t offset, int whence)
{
    auto* stream = static_cast<TMemoryStream*>(source);
    const auto size = static_cast<ogg_int64_t>(stream->Bytes.size());
    const ogg_int64_t base = whence == SEEK_CUR   ? static_cast<ogg_int64_t>(stream->Position)
                             : whence == SEEK_END ? size
                                                  : 0;
    stream->Position = static_cast<size_t>(std::clamp<ogg_int64_t>(base + offset, 0, size));
    return 0;
}

long MemoryTell(void* source)
{
    return static_cast<long>(static_cast<TMemoryStream*>(source)->Position);
}

class TVorbisFile {
public:
    TVorbisFile(std::span<const uint8_t> bytes, const std::string& name) : FStream{bytes}
    {
        // There is no close callback because the bytes belong to the caller. The library holds on
        // to the address of FStream, which is one reason the class cannot be copied.
        const ov_callbacks callbacks{MemoryRead, MemorySeek, nullptr, MemoryTell};
        // On failure the library clears the file itself.
        if (ov_open_callbacks(&FStream, &FFile, nullptr, 0, callbacks) < 0)
            throw EAudioError("\"" + name + "\" is a damaged Ogg Vorbis file (its headers cannot be read)");
    }
    // Does not run when the constructor throws, so a failed open is not cleared a second time.
    ~TVorbisFile() { ov_clear(&FFile); }
    TVorbisFile(const TVorbisFile&) = delete;
    TVorbisFile& operator=(const TVorbisFile&) = delete;

    OggVorbis_File* operator->() { return &FFile; }
    OggVorbis_File* Get() { return &FFile; }

private:
    TMemoryStream FStream;
    OggVorbis_File FFile{};
};

constexpr int kMaxSampleRate = 768000;

} // namespace

bool IsOggVorbis(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0)
        return false;
    // libsndfile takes any Ogg stream it does not recognise for Vorbis, so
    // only the other codecs it knows by their first packet are left to it.
    const auto head = bytes.first(std::min<size_t>(bytes.size(), 512));
    const auto holds = [&](std::string_view magic) {
        return std::search(head.begin(), head.end(), magic.begin(), magic.end()) != head.end();
    };
    // The literal is split after \x7F because a hex escape takes in the hex digits that follow it,
    // and the F of FLAC is one.
    return !holds("OpusHead") &&
           !holds("\x7F"
                  "FLAC") &&
           !holds("Speex   ");
}

std::shared_ptr<TPcmSound> DecodeVorbis(std::span<const uint8_t> bytes, const std::string& name, int maxSeconds)
{
    TVorbisFile file(bytes, name);
    const vorbis_info* info = ov_info(file.Get(), -1);
    if (!info || info->channels < 1 || info->rate < 1 || info->rate > kMaxSampleRate)
        throw EAudioError("\"" + name + "\" has an invalid format");
    auto sound = std::make_shared<TPcmSound>();
    sound->SampleRate = static_cast<int>(info->rate);
    const size_t maxFrames = MaxDecodedFrames(sound->SampleRate, maxSeconds);
    size_t decoded = 0;
    bool damaged = false;
    for (;;) {
        // At the limit one more frame is requested just to learn whether the file goes on. It is
        // not stored, so a file that ends exactly at the limit is not marked as shortened.
        if (decoded == maxFrames) {
            float** pcm = nullptr;
            int section = 0;
            sound->Shortened = ov_read_float(file.Get(), &pcm, 1, &section) > 0;
            break;
        }
        float** pcm = nullptr;
        int section = 0;
        // Asking for no more than what remains keeps the count from passing maxFrames, which the
        // equality test above relies on.
        const long got = ov_read_float(file.Get(), &pcm, static_cast<int>(std::min<size_t>(4096, maxFrames - decoded)),
                                       &section);
        if (got == OV_HOLE)
            continue; // a gap in the data; the next read goes on after it
        // An error ends the decoding but keeps the frames already stored; it is reported only when
        // there are none.
        if (got < 0)
            damaged = true;
        if (got <= 0)
            break;
        // A chained file may change its channels between sections.
        const vorbis_info* now = ov_info(file.Get(), section);
        // Without section information the audio is taken as mono, so pcm[1] is not touched. The
        // library returns one array per channel, which the loop below interleaves.
        const int channels = now ? now->channels : 1;
        for (long i = 0; i < got; ++i) {
            sound->Samples.push_back(pcm[0][i]);
            sound->Samples.push_back(channels > 1 ? pcm[1][i] : pcm[0][i]);
        }
        decoded += static_cast<size_t>(got);
    }
    if (damaged && sound->Samples.empty())
        throw EAudioError("\"" + name + "\" is damaged (its Vorbis audio cannot be decoded)");
    return sound;
}

} // namespace tarnwell::platform
