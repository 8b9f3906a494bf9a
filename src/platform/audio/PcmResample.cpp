#include "platform/audio/PcmResample.h"

#include <cmath>
#include <samplerate.h>

#include "platform/audio/AudioError.h"

namespace tarnwell::platform {

std::shared_ptr<const TPcmSound> ResampleToMixRate(std::shared_ptr<const TPcmSound> sound)
{
    if (sound->SampleRate == kMixRate || sound->Frames() == 0)
        return sound;
    const double ratio = static_cast<double>(kMixRate) / sound->SampleRate;
    auto converted = std::make_shared<TPcmSound>();
    converted->SampleRate = kMixRate;
    converted->Shortened = sound->Shortened;
    converted->Samples.resize(2 * static_cast<size_t>(std::ceil(sound->Frames() * ratio) + 1));
    SRC_DATA data{};
    data.data_in = sound->Samples.data();
    data.input_frames = static_cast<long>(sound->Frames());
    data.data_out = converted->Samples.data();
    data.output_frames = static_cast<long>(converted->Frames());
    data.src_ratio = ratio;
    // Outside the ratios libsamplerate takes (1/256 to 256) the sound was
    // damaged anyway; it stays at its own rate and the voice copes.
    if (!src_is_valid_ratio(ratio) || src_simple(&data, SRC_SINC_MEDIUM_QUALITY, 2) != 0)
        return sound;
    converted->Samples.resize(2 * static_cast<size_t>(data.output_frames_gen));
    return converted;
}

} // namespace tarnwell::platform
