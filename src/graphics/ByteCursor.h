#pragma once

#include "core/Errors.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace tarnwell {

// Reads a picture file held in memory front to back. Every read is checked
// against the end, so a truncated file raises EInvalidGraphic with the
// reader's own message instead of reading past the buffer.
class TByteCursor {
public:
    TByteCursor(std::span<const uint8_t> bytes, std::string truncatedMessage)
        : Bytes(bytes), TruncatedMessage(std::move(truncatedMessage))
    {
    }

    size_t Position() const { return Pos; }
    size_t Remaining() const { return Bytes.size() - Pos; }

    std::span<const uint8_t> Take(size_t count)
    {
        Require(count);
        const auto part = Bytes.subspan(Pos, count);
        Pos += count;
        return part;
    }
    void Skip(size_t count) { Take(count); }
    // Moves to an absolute offset; the offset may equal the size (nothing left).
    void Seek(size_t position)
    {
        if (position > Bytes.size())
            throw EInvalidGraphic(TruncatedMessage);
        Pos = position;
    }

    uint8_t U8() { return Take(1)[0]; }
    uint16_t U16LE()
    {
        const auto b = Take(2);
        return static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    uint32_t U32LE()
    {
        const auto b = Take(4);
        return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
    }
    uint32_t U32BE()
    {
        const auto b = Take(4);
        return static_cast<uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
    }

private:
    void Require(size_t count) const
    {
        if (count > Remaining())
            throw EInvalidGraphic(TruncatedMessage);
    }

    std::span<const uint8_t> Bytes;
    std::string TruncatedMessage;
    size_t Pos = 0;
};

} // namespace tarnwell
