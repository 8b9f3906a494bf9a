#include "graphics/AuroraBoard.h"

#include <algorithm>

namespace tarnwell {

void TAuroraBoard::SetSize(int width, int height)
{
    if (width != FWidth || height != FHeight) {
        FWidth = std::max(width, 0);
        FHeight = std::max(height, 0);
        Pixels.assign(static_cast<size_t>(FWidth) * FHeight, 0);
    }
    Clear();
}

void TAuroraBoard::Clear()
{
    std::fill(Pixels.begin(), Pixels.end(), 0);
}

} // namespace tarnwell
