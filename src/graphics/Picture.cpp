/*
 * Sizes the pixel store of a picture and refuses dimensions that the amount of input cannot
 * account for.
 */
#include "graphics/Picture.h"

#include "core/Errors.h"

#include <string>

namespace tarnwell {

namespace {
constexpr uint64_t kMaxExpansion = 1032;
constexpr uint64_t kSlack = 64 * 1024;
} // namespace

void TPicture::SetSize(int width, int height, TPixelFormat format)
{
    // Checked before any field changes, so a refused size leaves the picture as it was.
    if (width < 0 || height < 0 || width > MaxSide || height > MaxSide)
        throw EInvalidGraphic("Invalid picture size " + std::to_string(width) + " x " + std::to_string(height));
    FWidth = width;
    FHeight = height;
    FFormat = format;
    FPixels.assign(RowBytes() * static_cast<size_t>(height), 0);
}

void RequireJustifiedSize(std::string_view format, int width, int height, int bytesPerPixel, size_t inputBytes)
{
    const bool sidesFit = width >= 0 && height >= 0 && width <= TPicture::MaxSide && height <= TPicture::MaxSide;
    // For 100 input bytes the bound is 168736: an 8-bit picture of 400 x 400 passes, 500 x 500 is
    // refused.
    const uint64_t needed = sidesFit ? static_cast<uint64_t>(width) * height * bytesPerPixel : 0;
    if (!sidesFit || needed > kMaxExpansion * inputBytes + kSlack)
        throw EInvalidGraphic(std::string(format) + " Image too large");
}

} // namespace tarnwell
