/*
 * Holds the out-of-line part of the byte streams: read failures, gap insertion, and the BER
 * numbers, texts and whole files built on them. The reader's failure methods all end in Fail,
 * which throws.
 */
#include "data/StreamUtils.h"

#include <fstream>

namespace tarnwell {

EStreamReadError::EStreamReadError(const std::string& detail)
    : EFileError(detail.empty() ? "Stream read error" : "Stream read error: " + detail)
{
}

void TStreamReader::FailEnd() const
{
    Fail("the data ends early");
}

void TStreamReader::FailRequire(size_t count) const
{
    Fail("a size of " + std::to_string(count) + " bytes runs past the " + std::to_string(FLimit - FPos) +
         " bytes left");
}

void TStreamReader::FailSeek(size_t position) const
{
    Fail("a position of " + std::to_string(position) + " lies past the end at " + std::to_string(FLimit));
}

void TStreamReader::Fail(const std::string& what) const
{
    throw EStreamReadError(what + " (at byte " + std::to_string(FPos) + " of " + std::to_string(FSize) + ")");
}

uint8_t* TStreamWriter::OpenGap(size_t start, size_t count)
{
    const size_t tail = FBytes.size() - start;
    // Resize before taking the pointer, as growing may move the buffer. With 10 bytes, start 6 and
    // count 2, the last 4 bytes go from 6 to 8; those ranges overlap, hence memmove.
    FBytes.resize(FBytes.size() + count);
    uint8_t* gap = FBytes.data() + start;
    std::memmove(gap + count, gap, tail);
    return gap;
}

void PutBer(uint8_t* target, uint32_t value)
{
    const size_t n = BerLength(value);
    // 300 takes two groups: 300 >> 7 is 2, stored as 0x82, then 300 & 0x7F is stored as 0x2C,
    // whose clear high bit ends the number.
    for (size_t k = n - 1; k > 0; --k)
        *target++ = static_cast<uint8_t>(((value >> (7 * k)) & 0x7F) | 0x80);
    *target = static_cast<uint8_t>(value & 0x7F);
}

void WriteBer(TStreamWriter& stream, uint32_t value, bool withLength)
{
    uint8_t bytes[6];
    const size_t n = BerLength(value);
    size_t at = 0;
    if (withLength)
        bytes[at++] = static_cast<uint8_t>(n);
    PutBer(bytes + at, value);
    stream.Write(bytes, at + n);
}

std::string ReadText(TStreamReader& stream)
{
    const uint32_t length = ReadBer(stream);
    // Checks the length against the limit before the string is allocated, so a damaged length
    // throws here.
    const uint8_t* bytes = stream.ReadSpan(length);
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

void WriteText(TStreamWriter& stream, std::string_view text)
{
    WriteBer(stream, static_cast<uint32_t>(text.size()));
    stream.Write(text.data(), text.size());
}

void WriteFileBytes(const std::string& path, const TBytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test below catches late write errors as well
    // as a failed open.
    file.close();
    if (!file)
        throw EFileError("Cannot write file \"" + path + "\".");
}

} // namespace tarnwell
