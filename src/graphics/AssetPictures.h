#pragma once

#include "core/Geometry.h"
#include "graphics/Picture.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace tarnwell {

class TAssetLookup;
class TAuroraSheet;

// What becomes of a picture that is nowhere: an error (the game's rule), a
// stand-in (--placeholders), or, for code outside a game such as tests and
// tools, a sheet that stays blank.
enum class TMissingPicture { Raise, StandIn, Blank };

struct TPictureSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TPictureSize&, const TPictureSize&) = default;
};

// The one way game pictures are loaded: a name from game data is found in
// its folder ("CharSet", "Title" ...) through the asset lookup and read.
//
// A picture that is nowhere raises an error naming it, which ends the run.
// With placeholders on (for playing a game whose art is not at hand, such
// as a project that relies on a run-time package we do not have) it is
// replaced by a conspicuous stand-in pattern of the size its folder implies,
// and reported once on standard error. A picture that exists but is damaged
// still raises its error: that is a fault of the game, not a missing asset.
//
// Copies share the record of what was reported, so every loader of a run
// can hold its own copy and each missing name is still reported once.
class TAssetPictures {
public:
    // Palette indices and colours of the stand-in pattern. The pattern never
    // uses index 0, so it shows on transparent sheets too.
    static constexpr uint8_t PlaceholderLight = 1;
    static constexpr uint8_t PlaceholderDark = 2;
    static constexpr uint8_t PlaceholderText = 3;
    static constexpr uint8_t PlaceholderShadow = 4;
    static constexpr int PlaceholderCell = 8;

    // Not explicit: loaders that never want placeholders (tests, tools) pass
    // the lookup itself.
    TAssetPictures(const TAssetLookup& assets, bool placeholders = false);
    TAssetPictures(const TAssetLookup& assets, TMissingPicture missing);

    const TAssetLookup& Assets() const { return *FAssets; }
    bool Placeholders() const { return FMissing == TMissingPicture::StandIn; }

    // The picture `folder`/`name`, or its stand-in.
    TPicture ReadPicture(std::string_view folder, const std::string& name) const;
    // Clears the sheet, then loads the picture from Origin on (see
    // TAuroraSheet::LoadFromBitmap); an empty name leaves the sheet cleared.
    void LoadSheet(TAuroraSheet& sheet, std::string_view folder, const std::string& name, TPoint origin = {}) const;

    // The size a picture of that folder has in a well-formed game.
    static TPictureSize PlaceholderSize(std::string_view folder);
    // The stand-in for a picture of that folder: an 8-pixel checkerboard of
    // magenta and dark purple. A "System" stand-in also gets plain white
    // text colours over a dark shadow, so windows stay readable.
    static TPicture MakePlaceholder(std::string_view folder);

private:
    // The stand-in, reported the first time the name is missed.
    TPicture StandIn(std::string_view folder, const std::string& name) const;

    const TAssetLookup* FAssets;
    TMissingPicture FMissing;
    std::shared_ptr<std::set<std::string>> FReported;
};

} // namespace tarnwell
