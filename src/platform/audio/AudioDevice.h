#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tarnwell::platform {

// The sound card, through SDL: stereo float at the mix rate. SDL calls
// `mix` on its own audio thread whenever it needs more frames; the device
// starts playing on construction and stops (waiting for a running `mix` to
// return) on destruction.
class TAudioDevice {
public:
    using TMixFunction = std::function<void(float* stereo, size_t frames)>;

    // When no real device can be opened, SDL's silent "dummy" driver is used
    // instead, which still calls `mix` in real time so that the music clock
    // runs; FallbackReason() then tells why. Throws EAudioError when even
    // that fails.
    explicit TAudioDevice(TMixFunction mix);
    ~TAudioDevice();
    TAudioDevice(const TAudioDevice&) = delete;
    TAudioDevice& operator=(const TAudioDevice&) = delete;

    const std::string& FallbackReason() const { return FFallbackReason; }

private:
    static void Callback(void* device, unsigned char* stream, int length);
    bool TryOpen();

    TMixFunction FMix;
    unsigned FDevice = 0;
    std::string FFallbackReason;
};

} // namespace tarnwell::platform
