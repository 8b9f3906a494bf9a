/*
 * Paints a 4 x 4 sheet of portraits that share one face shape. The column picks the hair colour
 * and the row picks the mood, with rows 0 and 2 smiling. Portraits are painted row by row from the
 * top, and that order matters because the shoulders run past the bottom of their cell.
 */
#include "Art.h"

namespace tarnwell::demoart {

namespace {

constexpr int FaceSize = 48;
constexpr int FacesAcross = 4;

enum TFaceColor : uint8_t {
    fcBackground = 1,
    fcSkin = 2,
    fcShade = 3,
    fcEye = 4,
    fcMouth = 5,
    fcHairFirst = 6, // one hair colour per face of a row
};

// One portrait: a face with hair on a plain backdrop; `smile` raises the
// mouth's corners, so the faces of one row tell moods apart.
void PaintFace(TArtCanvas& canvas, int left, int top, uint8_t hair, bool smile)
{
    canvas.FillRect(left, top, FaceSize, FaceSize, fcBackground);
    // Reaches down to top + 56, nine rows into the cell below. The next portrait's backdrop paints
    // over that, and under the last row Put drops it.
    canvas.FillEllipse(left + 24, top + 46, 18, 10, fcShade);
    canvas.FillEllipse(left + 24, top + 24, 14, 16, fcSkin);
    canvas.FillRect(left + 10, top + 6, 28, 8, hair);
    canvas.FillRect(left + 10, top + 6, 4, 20, hair);
    canvas.FillRect(left + 19, top + 22, 3, 3, fcEye);
    canvas.FillRect(left + 27, top + 22, 3, 3, fcEye);
    canvas.FillRect(left + 20, top + 33, 9, 2, fcMouth);
    if (smile) {
        canvas.Put(left + 19, top + 32, fcMouth);
        canvas.Put(left + 29, top + 32, fcMouth);
    }
}

} // namespace

TArtCanvas FaceSetArt()
{
    TArtCanvas canvas(FaceSize * FacesAcross, FaceSize * FacesAcross);
    canvas.SetColors({{fcBackground, {40, 56, 96}},
                      {fcSkin, {236, 196, 160}},
                      {fcShade, {28, 40, 72}},
                      {fcEye, {32, 24, 24}},
                      {fcMouth, {168, 72, 64}},
                      {fcHairFirst, {96, 56, 24}},
                      {fcHairFirst + 1, {200, 200, 208}},
                      {fcHairFirst + 2, {216, 168, 48}},
                      {fcHairFirst + 3, {40, 32, 32}}});
    for (int index = 0; index < FacesAcross * FacesAcross; ++index) {
        const int column = index % FacesAcross;
        const int row = index / FacesAcross;
        // Index 6 gives column 2, row 1: corner (96, 48), hair entry 8, no smile.
        PaintFace(canvas, column * FaceSize, row * FaceSize, static_cast<uint8_t>(fcHairFirst + column), row % 2 == 0);
    }
    return canvas;
}

} // namespace tarnwell::demoart
