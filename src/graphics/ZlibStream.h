#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <zlib.h>

namespace tarnwell {

// An inflater that is always released, on every path out of a reader.
// Construction failure raises the general error "Zlib Error".
class TInflater {
public:
    TInflater();
    ~TInflater();
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;

    // Hands the next piece of compressed input to the inflater.
    void SetInput(std::span<const uint8_t> input);
    size_t InputLeft() const { return Stream.avail_in; }

    // Inflates into Output and returns zlib's result; Produced tells how many
    // bytes were written.
    int Inflate(std::span<uint8_t> output, int flush, size_t& produced);

private:
    z_stream Stream{};
};

// A deflater at zlib's default level, released on every path.
class TDeflater {
public:
    TDeflater();
    ~TDeflater();
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;

    void SetInput(std::span<const uint8_t> input);
    size_t InputLeft() const { return Stream.avail_in; }
    // Deflates into Output; raises "Zlib Error" on a negative result (a full
    // output buffer is not an error), else returns zlib's result.
    int Deflate(std::span<uint8_t> output, int flush, size_t& produced);
    // The largest output Deflate can need for the given input in one call.
    size_t Bound(size_t inputBytes) { return deflateBound(&Stream, inputBytes); }

private:
    z_stream Stream{};
};

} // namespace tarnwell
