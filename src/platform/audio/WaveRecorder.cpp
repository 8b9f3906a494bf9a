#include "platform/audio/WaveRecorder.h"

#include <sndfile.h>

#include "platform/audio/AudioError.h"
#include "platform/audio/AudioFormat.h"

namespace tarnwell::platform {

struct TWaveRecorder::TImpl {
    SNDFILE* File = nullptr;
};

TWaveRecorder::TWaveRecorder(const std::string& path) : FImpl(std::make_unique<TImpl>())
{
    SF_INFO info{};
    info.samplerate = kMixRate;
    info.channels = kMixChannels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    FImpl->File = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!FImpl->File)
        throw EAudioError("The audio recording \"" + path + "\" could not be created (" + sf_strerror(nullptr) + ")");
    // The mix is already limited to -1..1; this keeps a full-scale sample
    // from wrapping round when converted to 16 bits.
    sf_command(FImpl->File, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

TWaveRecorder::~TWaveRecorder()
{
    sf_close(FImpl->File);
}

void TWaveRecorder::Write(const float* stereo, size_t frames)
{
    sf_writef_float(FImpl->File, stereo, static_cast<sf_count_t>(frames));
}

} // namespace tarnwell::platform
