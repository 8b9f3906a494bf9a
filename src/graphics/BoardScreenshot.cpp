/*
 * Turns a board into a 24-bit picture and writes it out as a PNG. SaveBoardAsPng encodes the whole
 * file in memory first, then writes it to a temporary file and renames that, removing it when
 * either step fails.
 */
#include "graphics/BoardScreenshot.h"

#include "core/Errors.h"
#include "graphics/AuroraPng.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace tarnwell {

TPicture BoardToPicture(const TAuroraBoard& board, int scale)
{
    // Zero and negative scales count as 1, which also keeps the divisions below valid.
    scale = std::max(scale, 1);
    TPicture picture;
    picture.SetSize(board.Width() * scale, board.Height() * scale, TPixelFormat::pf24bit);
    for (int y = 0; y < picture.Height(); ++y) {
        const uint16_t* in = board.ScanLine(y / scale);
        uint8_t* out = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x, out += 3) {
            const uint16_t pixel = in[x / scale];
            const int r = pixel >> 11, g = pixel >> 5 & 0x3F, b = pixel & 0x1F;
            // Repeating the top bits reaches both ends of the range: 0 stays 0, 16 becomes 132 and
            // 31 becomes 255.
            out[0] = static_cast<uint8_t>(r << 3 | r >> 2);
            out[1] = static_cast<uint8_t>(g << 2 | g >> 4);
            out[2] = static_cast<uint8_t>(b << 3 | b >> 2);
        }
    }
    return picture;
}

void SaveBoardAsPng(const TAuroraBoard& board, const std::string& path, int scale)
{
    TAuroraPng png;
    static_cast<TPicture&>(png) = BoardToPicture(board, scale);
    std::vector<uint8_t> bytes;
    png.SaveToStream(bytes);

    const std::string temporary = path + ".partial";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.close();
        // Tested after close, since buffered bytes may fail to reach the disk only then.
        if (!file) {
            std::remove(temporary.c_str());
            throw EFileError("Cannot write file \"" + path + "\".");
        }
    }
    std::error_code error;
    // The error_code form does not throw on failure, so the temporary file can be removed before
    // EFileError is raised.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        throw EFileError("Cannot write file \"" + path + "\". " + error.message());
    }
}

} // namespace tarnwell
