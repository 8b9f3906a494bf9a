#include "platform/audio/MidiSynth.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fluidsynth.h>
#include <mutex>

#include "platform/audio/AudioError.h"
#include "platform/audio/AudioFormat.h"

namespace tarnwell::platform {

namespace {

// FluidSynth reports every odd SoundFont detail at warning level; only real
// errors are worth the player's stderr.
void QuietFluidLog(int level, const char* message, void*)
{
    if (level <= FLUID_ERR)
        fprintf(stderr, "fluidsynth: %s\n", message);
}

void SilenceFluidWarnings()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, QuietFluidLog, nullptr);
    });
}

// FluidSynth loads a SoundFont's samples in an OpenMP parallel region. The
// runtime's worker threads then stay alive and spin between the player's
// calls, which costs an idle player a good part of a core for nothing: a
// SoundFont loads fast enough on one thread. The OpenMP runtime (libgomp
// reads its environment before main runs) is told through its own call on
// this thread, found at run time so that a FluidSynth built without OpenMP
// needs nothing. Someone who sets OMP_NUM_THREADS keeps their choice.
void LoadSamplesOnThisThread()
{
    if (std::getenv("OMP_NUM_THREADS"))
        return;
    using TSetNumThreads = void (*)(int);
    if (auto setNumThreads = reinterpret_cast<TSetNumThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads")))
        setNumThreads(1);
}

} // namespace

struct TMidiSynth::TImpl {
    fluid_settings_t* Settings = nullptr;
    fluid_synth_t* Synth = nullptr;

    ~TImpl()
    {
        if (Synth)
            delete_fluid_synth(Synth);
        if (Settings)
            delete_fluid_settings(Settings);
    }
};

TMidiSynth::TMidiSynth(const std::string& soundFontPath) : FImpl(std::make_unique<TImpl>())
{
    SilenceFluidWarnings();
    FImpl->Settings = new_fluid_settings();
    if (!FImpl->Settings)
        throw EAudioError("The MIDI synthesiser could not be set up");
    fluid_settings_setnum(FImpl->Settings, "synth.sample-rate", kMixRate);
    // Only the mixing thread touches the synthesiser, so its own locking
    // would be pure cost.
    fluid_settings_setint(FImpl->Settings, "synth.threadsafe-api", 0);
    // The MIDI devices games were written for held 32 to 64 notes; a cap
    // there keeps songs whose notes ring long from using a whole core.
    fluid_settings_setint(FImpl->Settings, "synth.polyphony", 64);
    // Our mix has its own volume; FluidSynth's default gain of 0.2 leaves
    // General MIDI songs far quieter than wave files.
    fluid_settings_setnum(FImpl->Settings, "synth.gain", 0.5);
    // One rendering thread: the mixing thread itself.
    fluid_settings_setint(FImpl->Settings, "synth.cpu-cores", 1);
    LoadSamplesOnThisThread();
    FImpl->Synth = new_fluid_synth(FImpl->Settings);
    if (!FImpl->Synth)
        throw EAudioError("The MIDI synthesiser could not be set up");
    if (fluid_synth_sfload(FImpl->Synth, soundFontPath.c_str(), 1) == FLUID_FAILED)
        throw EAudioError("The SoundFont \"" + soundFontPath + "\" could not be loaded");
}

TMidiSynth::~TMidiSynth() = default;

void TMidiSynth::ChannelMessage(uint8_t status, uint8_t data1, uint8_t data2)
{
    fluid_synth_t* synth = FImpl->Synth;
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, channel, data1); break;
    case 0x90: fluid_synth_noteon(synth, channel, data1, data2); break;
    case 0xA0: fluid_synth_key_pressure(synth, channel, data1, data2); break;
    case 0xB0: fluid_synth_cc(synth, channel, data1, data2); break;
    case 0xC0: fluid_synth_program_change(synth, channel, data1); break;
    case 0xD0: fluid_synth_channel_pressure(synth, channel, data1); break;
    case 0xE0: fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7)); break;
    default: break;
    }
}

void TMidiSynth::SysEx(std::span<const uint8_t> data)
{
    fluid_synth_sysex(FImpl->Synth, reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()), nullptr,
                      nullptr, nullptr, 0);
}

void TMidiSynth::AllNotesOff()
{
    for (int channel = 0; channel < 16; ++channel)
        fluid_synth_all_notes_off(FImpl->Synth, channel);
}

void TMidiSynth::Reset()
{
    fluid_synth_system_reset(FImpl->Synth);
}

void TMidiSynth::Render(float* stereo, size_t frames)
{
    fluid_synth_write_float(FImpl->Synth, static_cast<int>(frames), stereo, 0, 2, stereo, 1, 2);
}

} // namespace tarnwell::platform
