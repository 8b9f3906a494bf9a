#include "graphics/ZlibStream.h"

#include "core/Errors.h"

namespace tarnwell {

namespace {
[[noreturn]] void ZlibError()
{
    throw EGameError("Zlib Error");
}
} // namespace

TInflater::TInflater()
{
    if (inflateInit(&Stream) != Z_OK)
        ZlibError();
}

TInflater::~TInflater()
{
    inflateEnd(&Stream);
}

void TInflater::SetInput(std::span<const uint8_t> input)
{
    // zlib never writes through next_in; its interface is merely older than const.
    Stream.next_in = const_cast<Bytef*>(input.data());
    Stream.avail_in = static_cast<uInt>(input.size());
}

int TInflater::Inflate(std::span<uint8_t> output, int flush, size_t& produced)
{
    // zlib refuses a null output pointer even for zero bytes of room.
    static uint8_t noRoom;
    Stream.next_out = output.empty() ? &noRoom : output.data();
    Stream.avail_out = static_cast<uInt>(output.size());
    const int result = inflate(&Stream, flush);
    produced = output.size() - Stream.avail_out;
    return result;
}

TDeflater::TDeflater()
{
    if (deflateInit(&Stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        ZlibError();
}

TDeflater::~TDeflater()
{
    deflateEnd(&Stream);
}

void TDeflater::SetInput(std::span<const uint8_t> input)
{
    Stream.next_in = const_cast<Bytef*>(input.data());
    Stream.avail_in = static_cast<uInt>(input.size());
}

int TDeflater::Deflate(std::span<uint8_t> output, int flush, size_t& produced)
{
    Stream.next_out = output.data();
    Stream.avail_out = static_cast<uInt>(output.size());
    const int result = deflate(&Stream, flush);
    produced = output.size() - Stream.avail_out;
    // Z_BUF_ERROR only says no progress was possible into a full buffer.
    if (result < 0 && result != Z_BUF_ERROR)
        ZlibError();
    return result;
}

} // namespace tarnwell
