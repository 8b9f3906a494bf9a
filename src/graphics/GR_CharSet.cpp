/*
 * Keeps character sheets loaded by name and draws single walking frames from them. Names, sheets
 * and used marks lie in three parallel vectors, so one index serves all three and they must grow
 * and shrink together. To drop what is no longer needed, call ClearUsed, Acquire the names still
 * wanted, then Purge. Purge moves later entries down, so indexes taken before it must be looked up
 * again.
 */
#include "graphics/GR_CharSet.h"

#include "graphics/AuroraBoard.h"

#include <algorithm>

namespace tarnwell {

int TLcfCharSetGraphic::IndexOf(const std::string& name) const
{
    for (size_t i = 0; i < FNames.size(); ++i)
        if (FNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

int TLcfCharSetGraphic::Acquire(const std::string& name)
{
    if (const int index = IndexOf(name); index >= 0) {
        FUsed[index] = true;
        return index;
    }
    // The entry exists before the load, so a damaged file leaves the name
    // held with a cleared sheet, as the error reaches the caller.
    FNames.push_back(name);
    FUsed.push_back(true);
    auto& sheet = *FSheets.emplace_back(std::make_unique<TAuroraSheet>());
    sheet.SetSize(SheetWidth, SheetHeight);
    if (FPictures)
        FPictures->LoadSheet(sheet, "CharSet", name);
    return static_cast<int>(FNames.size()) - 1;
}

void TLcfCharSetGraphic::ClearUsed()
{
    FUsed.assign(FUsed.size(), false);
}

void TLcfCharSetGraphic::Purge()
{
    size_t i = 0;
    // Oldest entries go first, and the newest is not considered. After an erase, i already points
    // at the next entry. With 22 unused names, three are evicted and the loop stops at 19.
    while (i + 1 < FNames.size()) {
        if (FUsed[i]) {
            ++i;
            continue;
        }
        if (FNames.size() < static_cast<size_t>(ResidentCount))
            return;
        FNames.erase(FNames.begin() + static_cast<std::ptrdiff_t>(i));
        FSheets.erase(FSheets.begin() + static_cast<std::ptrdiff_t>(i));
        FUsed.erase(FUsed.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TLcfCharSetGraphic::ReleaseAll()
{
    FNames.clear();
    FSheets.clear();
    FUsed.clear();
    Transparent = false;
    TransparencyLevel = 0;
    Grey = false;
}

void TLcfCharSetGraphic::DrawCharacter(TAuroraBoard& board, int x, int y, int index, int character, int direction,
                                       int pattern, int drawType)
{
    if (index < 0 || index >= Count() || character < 0 || character > 7 || direction < 0 || direction > 3 ||
        pattern < 0 || pattern > 3)
        return;
    if (pattern == 3)
        pattern = 1; // walking cycles 0, 1, 2, 1
    TAuroraSheet& sheet = *FSheets[index];
    sheet.Transparent = Transparent;
    sheet.ColorControl1.SetTone(100, 100, 100, Grey ? 0 : 100);
    // Level 0 gives 255 and level 7 gives 45; the half value is then 127 or 22.
    const int opacity = 255 - 30 * std::clamp(TransparencyLevel, 0, 7);
    const int half = opacity / 2;
    // Character 5, facing 2, pattern 1 lies at (96, 192).
    const int cellX = 72 * (character % 4) + CellWidth * pattern;
    const int cellY = 128 * (character / 4) + CellHeight * direction;
    auto draw = [&](int top, int rows, int atY, int alpha) {
        sheet.Opacity = alpha;
        board.Draw(x - 12, atY, sheet, TRect::Sized(cellX, cellY + top, CellWidth, rows));
    };
    switch (drawType) {
    case cdWhole: draw(0, CellHeight, y - 32, opacity); break;
    case cdBottom11:
        draw(0, 21, y - 32, opacity);
        draw(21, 11, y - 11, half);
        break;
    case cdBottom16:
        draw(0, 16, y - 32, opacity);
        draw(16, 16, y - 16, half);
        break;
    case cdHalf: draw(0, CellHeight, y - 32, half); break;
    default: break;
    }
    // The sheet is shared through SheetAt, so it is left opaque.
    sheet.Opacity = 255;
}

} // namespace tarnwell
