#pragma once

// A project folder holding System and System2 pictures whose every piece has
// its own palette index, so a test can tell which piece landed where.

#include "core/AssetLookup.h"
#include "graphics/AuroraPng.h"
#include "graphics/GR_System.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/TempFolder.h"

namespace tarnwell::testing {

// Indices of the test System picture.
struct TSystemIndices {
    static constexpr uint8_t BackgroundColor = 7; // pixel (0, 32)
    static constexpr uint8_t Shadow = 9;          // pixel (16, 32)
    // Background (0,0)-(31,31): one index per 4 x 4 block, 0 at (0, 0).
    static uint8_t Background(int x, int y) { return x == 0 && y == 0 ? 0 : 40 + x / 4 + 8 * (y / 4); }
    // Frame and cursor pieces: one index per 8 x 8 piece of the 32 x 32
    // block at x 32 (frame), 64 and 96 (cursor frames); each piece has a
    // single index-0 pixel at its centre.
    static uint8_t Piece(int block, int px, int py) { return 110 + 16 * block + px + 4 * py; }
    static uint8_t TextColor(int c) { return 200 + c; }
    static uint8_t TimerDigit(int d) { return 60 + d; }
    static constexpr uint8_t TimerColon = 70;
    static uint8_t Icon(int row, int column) { return 80 + column + 4 * row; }
    static constexpr uint8_t ShadowLeft = 90;
    static constexpr uint8_t ShadowRight = 91;
};

// Indices of the test System2 picture.
struct TSystem2Indices {
    static uint8_t Marker(int row, int frame) { return 10 + 10 * row + frame; }
    static uint8_t Gauge(int row, int piece) { return 30 + piece + 5 * row; } // row 0 at y 32
    static uint8_t Digit(int d) { return 100 + d; }
};

inline TPicture MakeSystemPicture(uint8_t shadow = TSystemIndices::Shadow)
{
    TPicture picture;
    picture.SetSize(160, 80, TPixelFormat::pf8bit);
    for (int i = 0; i < 256; ++i)
        picture.Palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7), 0};
    auto set = [&](int x, int y, uint8_t index) { picture.ScanLine(y)[x] = index; };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            set(x, y, TSystemIndices::Background(x, y));
            for (int block = 0; block < 3; ++block) {
                const bool hole = x % 8 == 4 && y % 8 == 4;
                set(32 + 32 * block + x, y, hole ? 0 : TSystemIndices::Piece(block, x / 8, y / 8));
            }
            set(128 + x, y, TSystemIndices::Icon(y / 8, x / 8));
        }
    set(0, 32, TSystemIndices::BackgroundColor);
    set(16, 32, shadow);
    for (int y = 32; y < 48; ++y) {
        for (int d = 0; d < 10; ++d)
            for (int x = 0; x < 8; ++x)
                set(32 + 8 * d + x, y, TSystemIndices::TimerDigit(d));
        for (int x = 0; x < 8; ++x)
            set(112 + x, y, TSystemIndices::TimerColon);
        for (int x = 0; x < 16; ++x) {
            set(128 + x, y, TSystemIndices::ShadowLeft);
            set(144 + x, y, TSystemIndices::ShadowRight);
        }
    }
    for (int y = 48; y < 80; ++y)
        for (int x = 0; x < 160; ++x)
            set(x, y, TSystemIndices::TextColor(x / 16 + 10 * ((y - 48) / 16)));
    return picture;
}

inline TPicture MakeSystem2Picture()
{
    TPicture picture;
    picture.SetSize(80, 96, TPixelFormat::pf8bit);
    for (int i = 0; i < 256; ++i)
        picture.Palette[i] = {static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), 0};
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 80; ++x) {
            uint8_t index = 0;
            if (y < 32)
                index = x < 48 ? TSystem2Indices::Marker(y / 16, x / 16) : 0;
            else if (y < 80)
                index = TSystem2Indices::Gauge((y - 32) / 16, x / 16);
            else
                index = TSystem2Indices::Digit(x / 8);
            picture.ScanLine(y)[x] = index;
        }
    return picture;
}

// A project folder in the temporary folder, removed again at the end.
class TTestProject {
public:
    void AddPicture(const std::string& folder, const std::string& name, const TPicture& picture)
    {
        TAuroraPng png;
        static_cast<TPicture&>(png) = picture;
        std::vector<uint8_t> bytes;
        png.SaveToStream(bytes);
        std::filesystem::create_directories(Root / folder);
        std::ofstream(Root / folder / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    TTempFolder Folder;
    const std::filesystem::path Root = Folder.Root();
    std::unique_ptr<TAssetLookup> Assets = std::make_unique<TAssetLookup>(Folder.Path(), "");
};

// The system graphic loaded with the test pictures.
struct TSystemGraphicFixture {
    TSystemGraphicFixture()
    {
        Project.AddPicture("System", "Test", MakeSystemPicture());
        Project.AddPicture("System", "NoShadow", MakeSystemPicture(0));
        Project.AddPicture("System2", "Test2", MakeSystem2Picture());
        Graphic = std::make_unique<TLcfSystemGraphic>(*Project.Assets, "");
        Graphic->LoadGraphics("Test", "Test2", "");
    }

    TTestProject Project;
    std::unique_ptr<TLcfSystemGraphic> Graphic;
};

} // namespace tarnwell::testing
