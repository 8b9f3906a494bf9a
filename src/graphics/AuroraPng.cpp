#include "graphics/AuroraPng.h"

#include "core/Errors.h"
#include "graphics/ByteCursor.h"
#include "graphics/PngFilter.h"
#include "graphics/ZlibStream.h"

#include <algorithm>
#include <array>

namespace tarnwell {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr size_t kHeaderBytes = 13;
constexpr size_t kMaxPaletteBytes = 768;
constexpr size_t kIdatBytes = 65536;
constexpr size_t kInflateBytes = 32768; // inflated per call, rounded down to whole rows

constexpr uint32_t ChunkType(const char (&name)[5])
{
    return static_cast<uint32_t>(name[0]) << 24 | name[1] << 16 | name[2] << 8 | name[3];
}
constexpr uint32_t kIHDR = ChunkType("IHDR");
constexpr uint32_t kPLTE = ChunkType("PLTE");
constexpr uint32_t kIDAT = ChunkType("IDAT");
constexpr uint32_t kIEND = ChunkType("IEND");

enum : uint8_t { kColorTruecolor = 2, kColorPalette = 3 };

[[noreturn]] void Invalid()
{
    throw EInvalidGraphic("Invalid PNG Image");
}
[[noreturn]] void Unsupported()
{
    throw EInvalidGraphic("Unsupported PNG Image");
}

// Reads one PNG file into a picture, row by row as the image data arrives.
class TPngReader {
public:
    TPngReader(TPicture& picture, std::span<const uint8_t> stream)
        : Picture(picture), In(stream, "Invalid PNG Image"), TotalBytes(stream.size())
    {
    }

    void Read()
    {
        const auto signature = In.Take(kSignature.size());
        if (!std::equal(signature.begin(), signature.end(), kSignature.begin()))
            Invalid();
        for (bool first = true;; first = false) {
            const uint32_t type = NextChunk();
            // The header comes first and only once.
            if (first != (type == kIHDR))
                Invalid();
            if (type == kIEND) {
                if (!Data.empty())
                    Invalid();
                return;
            }
            if (type == kIHDR)
                ReadHeader();
            else if (type == kPLTE)
                ReadPalette();
            else if (type == kIDAT)
                ReadImageData();
            In.Skip(4); // the CRC: never checked, so files with a wrong one keep loading
        }
    }

private:
    // Reads a chunk's length, type and data; returns the type.
    uint32_t NextChunk()
    {
        const uint32_t length = In.U32BE();
        const uint32_t type = In.U32BE();
        Data = In.Take(length);
        return type;
    }

    void ReadHeader()
    {
        if (Data.size() != kHeaderBytes)
            Invalid();
        TByteCursor header(Data, "Invalid PNG Image");
        const uint32_t width = header.U32BE();
        const uint32_t height = header.U32BE();
        const uint8_t depth = header.U8();
        const uint8_t colorType = header.U8();
        header.Skip(2); // compression and filter method: only one of each exists
        const uint8_t interlace = header.U8();
        if ((colorType != kColorTruecolor && colorType != kColorPalette) || depth != 8 || interlace != 0)
            Unsupported();

        const auto format = colorType == kColorPalette ? TPixelFormat::pf8bit : TPixelFormat::pf24bit;
        const int bytesPerPixel = format == TPixelFormat::pf8bit ? 1 : 3;
        const int side = TPicture::MaxSide + 1; // anything larger is refused alike
        RequireJustifiedSize("PNG", static_cast<int>(std::min<uint32_t>(width, side)),
                             static_cast<int>(std::min<uint32_t>(height, side)), bytesPerPixel, TotalBytes);
        Picture.SetSize(static_cast<int>(width), static_cast<int>(height), format);
        RowSize = Picture.RowBytes() + 1;
        const size_t rows = std::clamp<size_t>(kInflateBytes / RowSize, 1, std::max(1, Picture.Height()));
        Rows.assign(rows * RowSize, 0);
        Above.assign(Picture.RowBytes(), 0);
        Fill = 0;
        NextRow = 0;
    }

    void ReadPalette()
    {
        if (Data.size() > kMaxPaletteBytes)
            Invalid();
        Picture.Palette = {};
        for (size_t i = 0; i + 3 <= Data.size(); i += 3)
            Picture.Palette[i / 3] = {Data[i], Data[i + 1], Data[i + 2], 0};
    }

    // Inflates this IDAT's data into rows. A chunk may end at a row boundary
    // (the next IDAT carries on) or inside a row, in which case the very next
    // chunk must be an IDAT holding the rest. Several rows are inflated per
    // call, never more than the picture still lacks.
    void ReadImageData()
    {
        Inflater.SetInput(Data);
        while (NextRow < Picture.Height() && !StreamEnded) {
            if (Inflater.InputLeft() == 0) {
                if (Fill == 0)
                    return;
                ContinueWithNextIdat();
                continue;
            }
            const size_t missing = static_cast<size_t>(Picture.Height() - NextRow) * RowSize;
            const size_t room = std::min(Rows.size(), missing) - Fill;
            size_t produced = 0;
            const int result = Inflater.Inflate(std::span(Rows).subspan(Fill, room), Z_NO_FLUSH, produced);
            Fill += produced;
            // A broken stream is refused rather than retried forever.
            if (result == Z_STREAM_END)
                StreamEnded = true;
            else if (result != Z_OK)
                Invalid();
            FinishRows();
        }
        // The stream may stop early at a row boundary (the missing rows stay
        // index 0, as when IEND comes early), but not in the middle of a row.
        if (StreamEnded && Fill != 0)
            Invalid();
    }

    void ContinueWithNextIdat()
    {
        In.Skip(4);
        if (NextChunk() != kIDAT)
            Invalid();
        Inflater.SetInput(Data);
    }

    // Unfilters every complete row into the picture (each row's "above" is
    // the picture row before it) and keeps a partial row for the next inflate.
    void FinishRows()
    {
        size_t at = 0;
        for (; at + RowSize <= Fill; at += RowSize, ++NextRow) {
            const uint8_t* above = NextRow == 0 ? Above.data() : Picture.ScanLine(NextRow - 1);
            UnfilterPngRow(Rows[at], Rows.data() + at + 1, above, Picture.ScanLine(NextRow), Picture.RowBytes(),
                           Picture.BytesPerPixel());
        }
        std::copy(Rows.begin() + static_cast<ptrdiff_t>(at), Rows.begin() + static_cast<ptrdiff_t>(Fill), Rows.begin());
        Fill -= at;
    }

    TPicture& Picture;
    TByteCursor In;
    size_t TotalBytes;
    TInflater Inflater;
    std::span<const uint8_t> Data;
    size_t RowSize = 0;         // a filter byte and the filtered row
    std::vector<uint8_t> Rows;  // inflated rows waiting to be unfiltered
    std::vector<uint8_t> Above; // the zero row above the first
    size_t Fill = 0;
    int NextRow = 0;
    bool StreamEnded = false;
};

void PutU32BE(std::vector<uint8_t>& out, uint32_t value)
{
    out.insert(out.end(), {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                           static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}

void WriteChunk(std::vector<uint8_t>& out, uint32_t type, std::span<const uint8_t> data)
{
    PutU32BE(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    PutU32BE(out, type);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    PutU32BE(out, static_cast<uint32_t>(crc));
}

// Deflates the rows and writes an IDAT whenever a full 65536 bytes of
// compressed output have gathered, then one with the remainder.
class TIdatWriter {
public:
    explicit TIdatWriter(std::vector<uint8_t>& out) : Out(out), Buffer(kIdatBytes) {}

    void Write(std::span<const uint8_t> input)
    {
        Deflater.SetInput(input);
        while (Deflater.InputLeft() > 0)
            Pump(Z_NO_FLUSH);
    }

    void Finish()
    {
        while (Pump(Z_FINISH) != Z_STREAM_END) {
        }
        if (Filled > 0)
            WriteChunk(Out, kIDAT, std::span(Buffer).first(Filled));
    }

private:
    int Pump(int flush)
    {
        size_t produced = 0;
        const int result = Deflater.Deflate(std::span(Buffer).subspan(Filled), flush, produced);
        Filled += produced;
        if (Filled == Buffer.size()) {
            WriteChunk(Out, kIDAT, Buffer);
            Filled = 0;
        }
        return result;
    }

    std::vector<uint8_t>& Out;
    TDeflater Deflater;
    std::vector<uint8_t> Buffer;
    size_t Filled = 0;
};

} // namespace

void TAuroraPng::LoadFromStream(std::span<const uint8_t> stream)
{
    TPngReader(*this, stream).Read();
}

void TAuroraPng::SaveToStream(std::vector<uint8_t>& stream) const
{
    const bool palette = PixelFormat() == TPixelFormat::pf8bit;
    stream.insert(stream.end(), kSignature.begin(), kSignature.end());

    std::vector<uint8_t> header;
    PutU32BE(header, static_cast<uint32_t>(Width()));
    PutU32BE(header, static_cast<uint32_t>(Height()));
    header.insert(header.end(), {8, palette ? kColorPalette : kColorTruecolor, 0, 0, 0});
    WriteChunk(stream, kIHDR, header);

    if (palette) {
        std::vector<uint8_t> entries;
        for (const auto& entry : Palette)
            entries.insert(entries.end(), {entry.Red, entry.Green, entry.Blue});
        WriteChunk(stream, kPLTE, entries);
    }

    TIdatWriter idat(stream);
    constexpr uint8_t kNoFilter[1] = {0};
    for (int y = 0; y < Height(); ++y) {
        idat.Write(kNoFilter);
        idat.Write({ScanLine(y), RowBytes()});
    }
    idat.Finish();
    WriteChunk(stream, kIEND, {});
}

} // namespace tarnwell
