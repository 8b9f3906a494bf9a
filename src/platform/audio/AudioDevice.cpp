#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include "platform/audio/AudioError.h"
#include "platform/audio/AudioFormat.h"

namespace tarnwell::platform {

namespace {
// About 23 ms at 44.1 kHz: short enough that a sound effect follows its key
// press without a noticeable delay.
constexpr Uint16 kDeviceFrames = 1024;
} // namespace

TAudioDevice::TAudioDevice(TMixFunction mix) : FMix(std::move(mix))
{
    if (TryOpen())
        return;
    FFallbackReason = SDL_GetError();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!TryOpen())
        throw EAudioError(std::string("The audio output could not be opened: ") + SDL_GetError());
}

bool TAudioDevice::TryOpen()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec wanted{};
    wanted.freq = kMixRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kMixChannels;
    wanted.samples = kDeviceFrames;
    wanted.callback = Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants, so
    // the callback always sees the mixer's own format.
    FDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (FDevice == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(FDevice, 0);
    return true;
}

TAudioDevice::~TAudioDevice()
{
    SDL_CloseAudioDevice(FDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void TAudioDevice::Callback(void* device, unsigned char* stream, int length)
{
    auto* self = static_cast<TAudioDevice*>(device);
    self->FMix(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / (kMixChannels * sizeof(float)));
}

} // namespace tarnwell::platform
