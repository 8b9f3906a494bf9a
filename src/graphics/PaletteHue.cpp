#include "graphics/PaletteHue.h"

#include "core/Arithmetic.h"

#include <algorithm>

namespace tarnwell {

TPaletteEntry HueShifted(const TPaletteEntry& entry, int degrees)
{
    // v is the value (largest channel), m the smallest, s the saturation on 0..255.
    const int r = entry.Red, g = entry.Green, b = entry.Blue;
    const int v = std::max({r, g, b});
    const int m = std::min({r, g, b});
    const int s = v == 0 ? 0 : (v - m) * 255 / v;
    if (s == 0)
        return entry; // a grey has no hue to turn

    const double delta = v - m;
    double h;
    if (r == v)
        h = (g - b) / delta * 60;
    else if (g == v)
        h = ((b - r) / delta + 2) * 60;
    else
        h = ((r - g) / delta + 4) * 60;
    if (h < 0)
        h += 360;
    // Kept in 0..359 even for a negative turn.
    const int hue = ((RoundHalfEven(h + degrees) % 360) + 360) % 360;

    // Back to red, green and blue from the sector of the wheel and the
    // fraction f into it.
    const double e = hue / 60.0;
    const int sector = static_cast<int>(e);
    const double f = e - sector;
    const double l = s * v / 255.0;
    const double q = RoundHalfEven(f * l);
    const double p = v - l;
    double red, green, blue;
    switch (sector) {
    case 0: red = v, green = q + p, blue = p; break;
    case 1: red = v - q, green = v, blue = p; break;
    case 2: red = p, green = v, blue = q + p; break;
    case 3: red = p, green = v - q, blue = v; break;
    case 4: red = q + p, green = p, blue = v; break;
    default: red = v, green = p, blue = v - q; break;
    }
    auto toByte = [](double channel) { return static_cast<uint8_t>(Clamp(RoundHalfEven(channel), 0, 255)); };
    return {toByte(red), toByte(green), toByte(blue), entry.Spare};
}

} // namespace tarnwell
