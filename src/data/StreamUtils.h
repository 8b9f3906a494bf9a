#pragma once

#include "core/Errors.h"
#include "core/FileBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tarnwell {

using TBytes = std::vector<uint8_t>;

// Reading ran past the end of the bytes or of the chunk being read. The
// message always starts with the program's "Stream read error"; the detail
// says where, so a damaged file can be told from a truncated one.
class EStreamReadError : public EFileError {
public:
    explicit EStreamReadError(const std::string& detail = {});
};

// Reads a byte buffer it does not own. Besides the end of the buffer the
// reader keeps a limit: the end of the chunk being read. Nested chunk bodies
// narrow the limit, so no size or count in damaged data can make a read, a
// skip or an allocation reach past the bytes that really belong to it.
class TStreamReader {
public:
    TStreamReader(const uint8_t* data, size_t size) : FData(data), FSize(size), FLimit(size) {}
    explicit TStreamReader(const TBytes& bytes) : TStreamReader(bytes.data(), bytes.size()) {}
    explicit TStreamReader(std::string_view bytes)
        : TStreamReader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())
    {
    }

    size_t Position() const { return FPos; }
    size_t Size() const { return FSize; }
    // End of the chunk being read (the buffer's size outside any chunk).
    size_t Limit() const { return FLimit; }
    size_t Remaining() const { return FLimit - FPos; }
    bool AtLimit() const { return FPos >= FLimit; }

    // Moves to a position inside the current limit.
    void Seek(size_t position)
    {
        if (position > FLimit)
            FailSeek(position);
        FPos = position;
    }
    void Skip(size_t count) { Seek(FPos + Require(count)); }

    uint8_t ReadByte()
    {
        if (FPos >= FLimit) [[unlikely]]
            FailEnd();
        return FData[FPos++];
    }

    void Read(void* target, size_t count)
    {
        Require(count);
        std::memcpy(target, FData + FPos, count);
        FPos += count;
    }

    // The next count bytes, without copying them.
    const uint8_t* ReadSpan(size_t count)
    {
        Require(count);
        const uint8_t* span = FData + FPos;
        FPos += count;
        return span;
    }

    // Checks that count bytes are left before the limit; answers count.
    size_t Require(size_t count) const
    {
        if (count > FLimit - FPos) [[unlikely]]
            FailRequire(count);
        return count;
    }

    [[noreturn]] void Fail(const std::string& what) const;
    // The failures of the inline reads, kept out of line so every read that
    // succeeds stays a compare and a load.
    [[noreturn]] void FailSeek(size_t position) const;
    [[noreturn]] void FailEnd() const;
    [[noreturn]] void FailRequire(size_t count) const;

    // Narrows the limit to the next `size` bytes while it lives; the previous
    // limit comes back on destruction, even when reading throws.
    class TLimit {
    public:
        TLimit(TStreamReader& reader, size_t size) : FReader(reader), FOuter(reader.FLimit)
        {
            FReader.Require(size);
            FReader.FLimit = FReader.FPos + size;
        }
        ~TLimit() { FReader.FLimit = FOuter; }
        TLimit(const TLimit&) = delete;
        TLimit& operator=(const TLimit&) = delete;

    private:
        TStreamReader& FReader;
        size_t FOuter;
    };

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FLimit;
    size_t FPos = 0;
};

// Appends to a byte buffer it owns.
class TStreamWriter {
public:
    void WriteByte(uint8_t value) { FBytes.push_back(value); }
    void Write(const void* data, size_t count)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        FBytes.insert(FBytes.end(), bytes, bytes + count);
    }

    size_t Size() const { return FBytes.size(); }
    const TBytes& Bytes() const { return FBytes; }
    TBytes Take() { return std::move(FBytes); }

    // Moves everything written from `start` on forward so that `count`
    // bytes fit before it, and answers where those bytes now start. Lets a
    // nested body be written in place and its size put in front afterwards.
    uint8_t* OpenGap(size_t start, size_t count);

private:
    TBytes FBytes;
};

// The number of bytes WriteBer uses for a value (1 to 5).
inline size_t BerLength(uint32_t value)
{
    size_t n = 1;
    while (n < 5 && (value >> (7 * n)) != 0)
        ++n;
    return n;
}

// Unsigned 32-bit value in 7-bit groups, most significant first, every byte
// but the last with its high bit set. Reading has no length limit: the value
// simply wraps at 32 bits, as files of any age expect.
inline uint32_t ReadBer(TStreamReader& stream)
{
    uint8_t byte = stream.ReadByte();
    if (!(byte & 0x80))
        return byte; // most ids, sizes and values fit one group
    uint32_t value = byte & 0x7F;
    do {
        byte = stream.ReadByte();
        value = (value << 7) | (byte & 0x7F);
    } while (byte & 0x80);
    return value;
}

// Fewest groups that hold the value; negative numbers go as their 32-bit
// pattern (5 bytes). With `withLength` the byte count comes first, which is
// how an integer chunk gives its size.
void WriteBer(TStreamWriter& stream, uint32_t value, bool withLength = false);

// Writes the BER form of value into `target` (BerLength(value) bytes).
void PutBer(uint8_t* target, uint32_t value);

// A text outside chunks (file signatures, event script lines): BER length,
// then the bytes.
std::string ReadText(TStreamReader& stream);
void WriteText(TStreamWriter& stream, std::string_view text);

// Little-endian element access for fixed blocks and arrays.
template <class T>
T GetLittleEndian(const uint8_t* bytes)
{
    using U = std::make_unsigned_t<T>;
    U value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value = static_cast<U>(value | (U(bytes[i]) << (8 * i)));
    return static_cast<T>(value);
}

template <class T>
void PutLittleEndian(uint8_t* bytes, T value)
{
    using U = std::make_unsigned_t<T>;
    U bits = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Writes the bytes to the path (replacing it); EFileError naming the path.
void WriteFileBytes(const std::string& path, const TBytes& bytes);

} // namespace tarnwell
