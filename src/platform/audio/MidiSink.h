#pragma once

#include <cstdint>
#include <span>

namespace tarnwell::platform {

// Whatever sounds the messages the sequencer sends: the synthesiser, or a
// recorder in tests.
class TMidiSink {
public:
    virtual ~TMidiSink() = default;

    virtual void ChannelMessage(uint8_t status, uint8_t data1, uint8_t data2) = 0;
    // The message between F0 and F7.
    virtual void SysEx(std::span<const uint8_t> data) = 0;
    // Releases every held note, as at a jump back to the loop point.
    virtual void AllNotesOff() = 0;
};

} // namespace tarnwell::platform
