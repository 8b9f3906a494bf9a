#pragma once

#include "graphics/AssetPictures.h"
#include "graphics/AuroraSheet.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwell {

class TAuroraBoard;

// Draw types of a character standing on terrain (bushes let its lower part
// show through): whole, bottom 11 rows half transparent, bottom 16 rows
// half transparent, everything half transparent.
enum TCharacterDrawType : int { cdWhole = 0, cdBottom11 = 1, cdBottom16 = 2, cdHalf = 3 };

// The cache of character-sheet pictures (folder "CharSet") by name, and the
// drawing of one 24 x 32 frame anchored at its bottom centre. A sheet holds
// 8 characters, 4 across and 2 down, each 3 patterns by 4 facings. Entries
// stay loaded while in use and are evicted only when the cache holds many,
// so characters seen again do not reload their file.
class TLcfCharSetGraphic {
public:
    static constexpr int SheetWidth = 288;
    static constexpr int SheetHeight = 256;
    static constexpr int CellWidth = 24;
    static constexpr int CellHeight = 32;
    // Purge evicts only while this many names or more are held.
    static constexpr int ResidentCount = 20;

    // Where the sheets come from; none: every sheet stays empty.
    void SetPictures(std::optional<TAssetPictures> pictures) { FPictures = std::move(pictures); }

    // The entry of the name, loaded when absent, marked used. A picture that
    // is nowhere is treated as the picture source says (an error, a stand-in
    // or an empty sheet whose characters draw nothing); a damaged one raises
    // the loading error and the name stays with a cleared sheet.
    int Acquire(const std::string& name);
    int IndexOf(const std::string& name) const;
    int Count() const { return static_cast<int>(FNames.size()); }
    TAuroraSheet& SheetAt(int index) { return *FSheets[index]; }
    void ClearUsed();
    void Purge();
    void ReleaseAll();

    // Settings for the next draws.
    bool Transparent = false;
    int TransparencyLevel = 0; // 0..7
    bool Grey = false;

    void DrawCharacter(TAuroraBoard& board, int x, int y, int index, int character, int direction, int pattern,
                       int drawType);

private:
    std::optional<TAssetPictures> FPictures;
    std::vector<std::string> FNames;
    std::vector<std::unique_ptr<TAuroraSheet>> FSheets;
    std::vector<bool> FUsed;
};

} // namespace tarnwell
