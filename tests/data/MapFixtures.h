#pragma once

// Byte-level building blocks for map, map tree and event fixtures, so a
// test shows the exact bytes it feeds the readers.

#include "data/StreamUtils.h"

#include <initializer_list>
#include <string_view>

namespace tarnwell::fixtures {

inline TBytes Bytes(std::initializer_list<int> values)
{
    TBytes bytes;
    for (int value : values)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

inline TBytes Ber(uint32_t value)
{
    TStreamWriter stream;
    WriteBer(stream, value);
    return stream.Take();
}

inline TBytes Join(std::initializer_list<TBytes> parts)
{
    TBytes joined;
    for (const TBytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// BER length, then the bytes: a signature or a script text.
inline TBytes Text(std::string_view text)
{
    return Join({Ber(static_cast<uint32_t>(text.size())), TBytes(text.begin(), text.end())});
}

inline TBytes Chunk(uint32_t id, const TBytes& body)
{
    return Join({Ber(id), Ber(static_cast<uint32_t>(body.size())), body});
}

inline TBytes IntegerChunk(uint32_t id, int32_t value)
{
    return Chunk(id, Ber(static_cast<uint32_t>(value)));
}

} // namespace tarnwell::fixtures
