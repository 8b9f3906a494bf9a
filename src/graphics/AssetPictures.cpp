/*
 * Finds pictures by folder and name, reads them, and decides what happens when one is not there.
 * LoadSheet goes through ReadPicture, which turns to StandIn when the lookup returns no path;
 * StandIn either throws or reports the name and paints a placeholder. The Blank mode is handled in
 * LoadSheet alone, before ReadPicture is reached.
 */
#include "graphics/AssetPictures.h"

#include "core/AssetLookup.h"
#include "core/Errors.h"
#include "graphics/AuroraSheet.h"
#include "graphics/PictureFile.h"

#include <algorithm>
#include <array>
#include <iostream>

namespace tarnwell {

namespace {

struct TFolderSize {
    std::string_view Folder;
    TPictureSize Size;
};

// The sizes the drawing code of each folder expects; pictures of the
// folders not named here (panoramas, pictures, title and game-over screens)
// fill the screen.
constexpr std::array<TFolderSize, 11> FolderSizes{{
    {"ChipSet", {480, 256}},
    {"CharSet", {288, 256}},
    {"FaceSet", {192, 192}},
    {"System", {160, 80}},
    {"System2", {80, 96}},
    {"Backdrop", {320, 160}},
    {"Battle", {480, 480}},
    {"Battle2", {640, 640}},
    {"BattleCharSet", {144, 384}},
    {"BattleWeapon", {192, 512}},
    {"Monster", {96, 96}},
}};
// The fallback for a folder that has no entry in the table above.
constexpr TPictureSize ScreenSize{320, 240};

// Where the System picture keeps the text colours, its screen background
// colour and its text shadow.
constexpr int SystemTextColorsTop = 48;
constexpr TPoint SystemBackgroundPixel{0, 32};
constexpr TPoint SystemShadowPixel{16, 32};

// Adds the cell numbers across and down and takes light for an even sum: pixel (8, 0) is in cell 1
// + 0 and dark, pixel (8, 8) in cell 1 + 1 and light.
void PaintChecker(TPicture& picture)
{
    for (int y = 0; y < picture.Height(); ++y) {
        uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x) {
            const bool light = (x / TAssetPictures::PlaceholderCell + y / TAssetPictures::PlaceholderCell) % 2 == 0;
            row[x] = light ? TAssetPictures::PlaceholderLight : TAssetPictures::PlaceholderDark;
        }
    }
}

// Must run after PaintChecker, since it paints over parts of the pattern. The fixed pixel
// positions need a picture at least 17 wide and 33 high, which the 160 by 80 System size meets.
void MakeSystemReadable(TPicture& picture)
{
    for (int y = SystemTextColorsTop; y < picture.Height(); ++y)
        std::fill_n(picture.ScanLine(y), picture.Width(), TAssetPictures::PlaceholderText);
    picture.ScanLine(SystemBackgroundPixel.Y)[SystemBackgroundPixel.X] = TAssetPictures::PlaceholderShadow;
    picture.ScanLine(SystemShadowPixel.Y)[SystemShadowPixel.X] = TAssetPictures::PlaceholderShadow;
}

} // namespace

TAssetPictures::TAssetPictures(const TAssetLookup& assets, bool placeholders)
    : TAssetPictures(assets, placeholders ? TMissingPicture::StandIn : TMissingPicture::Raise)
{
}

TAssetPictures::TAssetPictures(const TAssetLookup& assets, TMissingPicture missing)
    : FAssets(&assets), FMissing(missing), FReported(std::make_shared<std::set<std::string>>())
{
}

// The folder name must match exactly, case included; anything else gets the screen size.
TPictureSize TAssetPictures::PlaceholderSize(std::string_view folder)
{
    for (const TFolderSize& entry : FolderSizes)
        if (entry.Folder == folder)
            return entry.Size;
    return ScreenSize;
}

TPicture TAssetPictures::MakePlaceholder(std::string_view folder)
{
    const TPictureSize size = PlaceholderSize(folder);
    TPicture picture;
    picture.SetSize(size.Width, size.Height, TPixelFormat::pf8bit);
    picture.Palette[PlaceholderLight] = {255, 0, 255, 0};
    picture.Palette[PlaceholderDark] = {96, 0, 96, 0};
    picture.Palette[PlaceholderText] = {255, 255, 255, 0};
    picture.Palette[PlaceholderShadow] = {32, 0, 32, 0};
    PaintChecker(picture);
    if (folder == "System")
        MakeSystemReadable(picture);
    return picture;
}

TPicture TAssetPictures::StandIn(std::string_view folder, const std::string& name) const
{
    const std::string shown = std::string(folder) + "/" + FAssets->ShownName(name);
    // Blank throws here just as Raise does, so a direct ReadPicture call in Blank mode still fails
    // on a missing picture.
    if (FMissing != TMissingPicture::StandIn)
        throw EFileError("The picture \"" + shown + "\" was not found.");
    // insert tells whether the entry is new. The folder is part of the entry, so one name missing
    // from two folders is reported twice.
    if (FReported->insert(shown).second)
        std::cerr << "tarnwell: the picture \"" << shown << "\" was not found; a stand-in is shown.\n";
    return MakePlaceholder(folder);
}

TPicture TAssetPictures::ReadPicture(std::string_view folder, const std::string& name) const
{
    const std::string path = FAssets->FindAsset(name, folder, PictureExtensions);
    if (path.empty())
        return StandIn(folder, name);
    TPicture picture;
    LoadPictureFile(picture, path);
    return picture;
}

void TAssetPictures::LoadSheet(TAuroraSheet& sheet, std::string_view folder, const std::string& name,
                               TPoint origin) const
{
    // Clearing comes first so that both early returns, and an error from ReadPicture, leave no old
    // picture in the sheet.
    sheet.Clear();
    if (name.empty())
        return;
    // Checked here because ReadPicture would throw; a picture that is found gets looked up again
    // there.
    if (FMissing == TMissingPicture::Blank && FAssets->FindAsset(name, folder, PictureExtensions).empty())
        return;
    sheet.LoadFromBitmap(ReadPicture(folder, name), origin);
}

} // namespace tarnwell
