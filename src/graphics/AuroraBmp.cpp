/*
 * Decodes a Windows bitmap from memory straight into a picture. The reader goes through the stream
 * in file order: signature, header, palette, pixels. Each step depends on what the earlier ones
 * left in Header and on the cursor's position, so the order is fixed. Pixels then take one of two
 * paths, run lengths or plain padded rows, and the rows are unpacked to palette indices or to
 * three bytes per pixel.
 */
#include "graphics/AuroraBmp.h"

#include "core/Errors.h"
#include "graphics/ByteCursor.h"

#include <algorithm>
#include <bit>

namespace tarnwell {

namespace {

constexpr uint32_t kCoreHeaderBytes = 12; // the old header with 16-bit sides
constexpr uint32_t kInfoHeaderBytes = 40;
enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

[[noreturn]] void Invalid()
{
    throw EInvalidGraphic("Invalid BMP Image");
}
[[noreturn]] void Unsupported()
{
    throw EInvalidGraphic("Unsupported BMP Image");
}

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits.
class TChannel {
public:
    // The mask 0x03E0 gives shift 5 and maximum 31. An empty mask gets maximum 1, so the channel
    // reads as 0 and the scaling never divides by zero.
    explicit TChannel(uint32_t mask = 0)
        : Mask(mask), Shift(mask ? std::countr_zero(mask) : 0), Max(mask ? mask >> Shift : 1)
    {
    }
    // Scales by the mask's own maximum, so a full channel becomes exactly 255: with five bits, 31
    // gives 255 and 16 gives 131.
    uint8_t operator()(uint32_t pixel) const { return static_cast<uint8_t>(((pixel & Mask) >> Shift) * 255 / Max); }

private:
    uint32_t Mask;
    int Shift;
    uint32_t Max;
};

// The header in one form for both layouts. Height is never negative, as the direction is kept in
// BottomUp; the old header has unsigned sides and so keeps the default of bottom row first.
struct TBmpHeader {
    int Width = 0;
    int Height = 0;
    bool BottomUp = true;
    int Bits = 0;
    uint32_t Compression = kRgb;
    uint32_t ColorsUsed = 0;
    TChannel Red, Green, Blue;
};

class TBmpReader {
public:
    TBmpReader(TPicture& picture, std::span<const uint8_t> stream) : Picture(picture), In(stream, "Invalid BMP Image")
    {
    }

    void Read()
    {
        if (In.U8() != 'B' || In.U8() != 'M')
            Invalid();
        In.Skip(8); // file size and reserved words, which writers fill carelessly
        const uint32_t pixelOffset = In.U32LE();
        const uint32_t headerBytes = In.U32LE();
        // The old header goes with three-byte palette entries, the newer ones with a fourth byte
        // that is read but not used.
        const uint32_t paletteEntryBytes = headerBytes == kCoreHeaderBytes ? 3 : 4;
        ReadHeader(headerBytes);
        ReadPalette(paletteEntryBytes);
        // The offset, when given, is where the pixels really are.
        if (pixelOffset != 0)
            In.Seek(pixelOffset);
        ReadPixels();
    }

private:
    void ReadHeader(uint32_t headerBytes)
    {
        // The size field counts itself as part of the header, so the start lies four bytes back,
        // at offset 14 of the file.
        const size_t headerStart = In.Position() - 4;
        if (headerBytes == kCoreHeaderBytes) {
            Header.Width = In.U16LE();
            Header.Height = In.U16LE();
            In.Skip(2);
            Header.Bits = In.U16LE();
        } else if (headerBytes >= kInfoHeaderBytes) {
            ReadInfoHeader();
        } else {
            Unsupported();
        }
        // Skips whatever a longer header holds beyond the fields read above, so that the palette
        // is read from the right place.
        In.Seek(headerStart + headerBytes);
        // Bit-field masks sit right after the plain info header, and at the
        // same offset inside the longer headers.
        if (Header.Compression == kBitFields) {
            In.Seek(headerStart + kInfoHeaderBytes);
            ReadMasks();
            // With a 40-byte header the masks end at 66, past the header's end at 54, and the
            // cursor stays at 66. With a 108-byte header they lie inside it, and the cursor moves
            // on to 122.
            In.Seek(std::max(In.Position(), headerStart + headerBytes));
        }
        CheckKind();
    }

    void ReadInfoHeader()
    {
        const auto width = static_cast<int32_t>(In.U32LE());
        const auto height = static_cast<int32_t>(In.U32LE());
        In.Skip(2); // planes
        Header.Bits = In.U16LE();
        Header.Compression = In.U32LE();
        In.Skip(12); // image size and resolution
        Header.ColorsUsed = In.U32LE();
        // INT32_MIN has no positive counterpart in 32 bits, so it must be refused before the sign
        // is turned below.
        if (width < 0 || height == INT32_MIN)
            Invalid();
        Header.Width = width;
        Header.BottomUp = height >= 0;
        Header.Height = height >= 0 ? height : -height;
        // Default masks for plain pixels: five bits per channel at 16 bits, eight at 32, where the
        // top byte is ignored. ReadMasks replaces them for bit-field files.
        if (Header.Bits == 16)
            SetMasks(0x7C00, 0x03E0, 0x001F);
        else
            SetMasks(0xFF0000, 0x00FF00, 0x0000FF);
    }

    void ReadMasks()
    {
        const uint32_t red = In.U32LE();
        const uint32_t green = In.U32LE();
        const uint32_t blue = In.U32LE();
        SetMasks(red, green, blue);
    }

    void SetMasks(uint32_t red, uint32_t green, uint32_t blue)
    {
        Header.Red = TChannel(red);
        Header.Green = TChannel(green);
        Header.Blue = TChannel(blue);
    }

    // Runs before the palette and the pixels are read. Later code relies on it: the shift by Bits
    // and the division 8 / bits need one of the depths listed here.
    void CheckKind() const
    {
        const int bits = Header.Bits;
        const bool supported = (Header.Compression == kRgb &&
                                (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                               (Header.Compression == kRle8 && bits == 8) ||
                               (Header.Compression == kRle4 && bits == 4) ||
                               (Header.Compression == kBitFields && (bits == 16 || bits == 32));
        if (!supported)
            Unsupported();
    }

    void ReadPalette(uint32_t entryBytes)
    {
        Picture.Palette = {};
        if (Header.Bits > 8)
            return;
        // A count of 0, or one too large for the depth, means the full palette. An 8-bit file that
        // names 16 colours reads 16 entries, one that names 0 or 1000 reads 256, so the index
        // stays within the palette.
        const uint32_t entries = Header.ColorsUsed != 0 && Header.ColorsUsed < (1u << Header.Bits) ? Header.ColorsUsed
                                                                                                   : 1u << Header.Bits;
        for (uint32_t i = 0; i < entries; ++i) {
            const auto bgr = In.Take(entryBytes);
            // The file stores blue, green, red.
            Picture.Palette[i] = {bgr[2], bgr[1], bgr[0], 0};
        }
    }

    bool Indexed() const { return Header.Bits <= 8; }

    // Row Y of the file as stored (bottom row first unless top-down).
    uint8_t* Row(int y) { return Picture.ScanLine(Header.BottomUp ? Picture.Height() - 1 - y : y); }

    void ReadPixels()
    {
        const auto format = Indexed() ? TPixelFormat::pf8bit : TPixelFormat::pf24bit;
        // Both SetSize calls come after this check, which gets the claimed sides together with the
        // bytes that are left.
        RequireJustifiedSize("BMP", Header.Width, Header.Height, Indexed() ? 1 : 3, In.Remaining());
        if (Header.Compression == kRle8 || Header.Compression == kRle4) {
            Picture.SetSize(Header.Width, Header.Height, format);
            ReadRunLengths(Header.Compression == kRle4);
            return;
        }
        // Every row is padded to four bytes; the last row's padding may be missing.
        const uint64_t used = (static_cast<uint64_t>(Header.Width) * Header.Bits + 7) / 8;
        // Rounds up to a multiple of four: three 24-bit pixels use 9 bytes and take 12 in the
        // file.
        const uint64_t stride = (used + 3) & ~uint64_t{3};
        // Counts full strides for all rows but the last, which needs only its used bytes; the Take
        // calls below follow the same rule.
        if (Header.Height > 0 && stride * (Header.Height - 1) + used > In.Remaining())
            Invalid();
        Picture.SetSize(Header.Width, Header.Height, format);
        for (int y = 0; y < Header.Height; ++y) {
            const auto row = In.Take(y + 1 < Header.Height ? stride : used);
            if (Indexed())
                UnpackIndices(row.data(), Row(y));
            else
                UnpackColors(row.data(), Row(y));
        }
    }

    // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by 0; at
    // 1 bit, x = 9 reads byte 1 with a shift of 6.
    void UnpackIndices(const uint8_t* in, uint8_t* out) const
    {
        const int bits = Header.Bits;
        const int perByte = 8 / bits;
        const int mask = (1 << bits) - 1;
        for (int x = 0; x < Header.Width; ++x) {
            const int shift = 8 - bits * (x % perByte + 1);
            out[x] = static_cast<uint8_t>(in[x / perByte] >> shift & mask);
        }
    }

    void UnpackColors(const uint8_t* in, uint8_t* out) const
    {
        const int bytes = Header.Bits / 8;
        for (int x = 0; x < Header.Width; ++x, in += bytes, out += 3) {
            // 24-bit pixels need no masks, only their blue, green, red order turned round.
            if (bytes == 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                continue;
            }
            // Puts the pixel together from its lowest byte up, as the masks expect.
            uint32_t pixel = in[0] | in[1] << 8;
            if (bytes == 4)
                pixel |= static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
            out[0] = Header.Red(pixel);
            out[1] = Header.Green(pixel);
            out[2] = Header.Blue(pixel);
        }
    }

    // RLE8 and RLE4: runs of one value (RLE4: two alternating nibbles),
    // absolute runs padded to 16 bits, and the escapes end of line, end of
    // bitmap and delta. Pixels a run puts outside the picture are dropped and
    // data that stops without an end-of-bitmap leaves the rest at index 0.
    void ReadRunLengths(bool nibbles)
    {
        int x = 0;
        int y = 0;
        // X stops at the right edge so that endless runs cannot overflow it.
        auto put = [&](uint8_t value) {
            // Only x needs a test here: y changes between runs, never within one, and the loop
            // condition checks it before the next run.
            if (x < Header.Width) {
                Row(y)[x] = value;
                ++x;
            }
        };
        while (In.Remaining() >= 2 && y < Header.Height) {
            const uint8_t count = In.U8();
            const uint8_t value = In.U8();
            if (count > 0) {
                // In RLE4 the high nibble comes first: count 5 with value 0x12 writes 1, 2, 1, 2,
                // 1.
                for (int i = 0; i < count; ++i)
                    put(nibbles ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            } else if (value == 0) {
                x = 0;
                ++y;
            } else if (value == 1) {
                return;
            } else if (value == 2) {
                if (In.Remaining() < 2)
                    return;
                // A delta moves right and down without painting, so the skipped pixels keep their
                // index. A move below the picture ends the loop.
                x = std::min(x + In.U8(), Header.Width);
                y += In.U8();
            } else {
                // Here value is the number of pixels. Five pixels take three bytes in RLE4 and
                // five in RLE8, both followed by one padding byte.
                const size_t bytes = nibbles ? (value + 1) / 2 : value;
                if (In.Remaining() < bytes)
                    return;
                const auto data = In.Take(bytes);
                for (int i = 0; i < value; ++i)
                    put(nibbles ? (i % 2 == 0 ? data[i / 2] >> 4 : data[i / 2] & 0x0F) : data[i]);
                // The padding byte may be missing when the data ends with this run.
                if (bytes % 2 != 0 && In.Remaining() > 0)
                    In.Skip(1);
            }
        }
    }

    TPicture& Picture;
    TByteCursor In;
    TBmpHeader Header;
};

} // namespace

// The reader writes directly into this picture and is gone when the call ends.
void TAuroraBmp::LoadFromStream(std::span<const uint8_t> stream)
{
    TBmpReader(*this, stream).Read();
}

} // namespace tarnwell
