// Writes the pictures of the demo's battles into a project folder:
//   tarnwell-demo-art-battle DIR
// Monsters keep palette index 0 transparent; the backdrop fills the upper
// part of the battle screen above the windows.

#include "ArtCanvas.h"

#include <cmath>
#include <exception>
#include <iostream>
#include <string>

using namespace tarnwell::demoart;

namespace {

enum : uint8_t { Clear = 0, Outline = 1, Eye = 2, Shine = 3, Body = 8, BodyDark = 9, BodyLight = 10, Accent = 11 };

void BodyColours(TArtCanvas& art, TRgb body, TRgb dark, TRgb light, TRgb accent)
{
    art.SetColors({{Clear, {0, 0, 0}},
                   {Outline, {24, 16, 32}},
                   {Eye, {248, 248, 240}},
                   {Shine, {255, 255, 255}},
                   {Body, body},
                   {BodyDark, dark},
                   {BodyLight, light},
                   {Accent, accent}});
}

// A round slime, 48 x 40: a dome with a shine and two eyes.
TArtCanvas SlimeArt()
{
    TArtCanvas art(48, 40);
    BodyColours(art, {72, 168, 96}, {40, 112, 64}, {136, 216, 152}, {24, 24, 32});
    art.FillEllipse(24, 26, 22, 14, Outline);
    art.FillEllipse(24, 26, 20, 12, Body);
    art.FillEllipse(24, 30, 18, 7, BodyDark);
    art.FillEllipse(16, 20, 5, 3, BodyLight);
    art.FillRect(14, 19, 2, 2, Shine);
    for (const int x : {18, 28}) {
        art.FillEllipse(x, 25, 3, 4, Eye);
        art.FillRect(x, 25, 2, 3, Accent);
    }
    return art;
}

// A bat, 64 x 40: a round body between two jagged wings.
TArtCanvas BatArt()
{
    TArtCanvas art(64, 40);
    BodyColours(art, {112, 72, 144}, {72, 40, 96}, {168, 128, 200}, {216, 48, 48});
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 26; ++k) {
            const int x = 32 + side * (6 + k);
            const int top = 12 + k / 3;
            const int bottom = 22 + static_cast<int>(6 * std::abs(std::sin(k * 0.45)));
            for (int y = top; y < bottom; ++y)
                art.Put(x, y, y == top || y == bottom - 1 ? Outline : BodyDark);
        }
    art.FillEllipse(32, 20, 9, 10, Outline);
    art.FillEllipse(32, 20, 8, 9, Body);
    art.FillEllipse(30, 16, 3, 2, BodyLight);
    for (const int x : {28, 35}) {
        art.FillRect(x, 18, 3, 3, Eye);
        art.Put(x + 1, 19, Accent);
    }
    art.FillRect(27, 9, 3, 4, Body);
    art.FillRect(35, 9, 3, 4, Body);
    return art;
}

// The boss, a stone golem of 96 x 112: blocks for a body, glowing eyes.
TArtCanvas GolemArt()
{
    TArtCanvas art(96, 112);
    BodyColours(art, {136, 128, 120}, {88, 80, 80}, {184, 176, 160}, {240, 160, 48});
    const auto block = [&](int x, int y, int w, int h) {
        art.FillRect(x, y, w, h, Outline);
        art.FillRect(x + 1, y + 1, w - 2, h - 2, Body);
        art.FillRect(x + 1, y + h - 4, w - 2, 3, BodyDark);
        art.FillRect(x + 2, y + 2, w - 4, 2, BodyLight);
    };
    block(30, 4, 36, 28);  // head
    block(18, 32, 60, 42); // chest
    block(2, 36, 18, 46);  // arms
    block(76, 36, 18, 46);
    block(24, 74, 20, 36); // legs
    block(52, 74, 20, 36);
    for (const int x : {38, 52})
        art.FillRect(x, 14, 7, 5, Accent);
    art.FillRect(44, 48, 8, 8, Accent);
    return art;
}

// Sky, far hills and a meadow, 320 x 160.
TArtCanvas MeadowArt()
{
    TArtCanvas art(320, 160);
    art.SetRamp(16, 16, {96, 144, 216}, {200, 224, 240});
    art.SetColors(
        {{40, {88, 136, 104}}, {41, {64, 112, 80}}, {42, {112, 176, 88}}, {43, {88, 152, 72}}, {44, {136, 192, 104}}});
    for (int y = 0; y < 80; ++y)
        art.FillRect(0, y, 320, 1, static_cast<uint8_t>(16 + y / 5));
    for (int x = 0; x < 320; ++x) {
        const int hill = 70 + static_cast<int>(10 * std::sin(x / 37.0) + 6 * std::sin(x / 13.0));
        art.FillRect(x, hill, 1, 90 - hill + 10, 40);
        art.FillRect(x, hill + 6, 1, 4, 41);
    }
    art.FillRect(0, 90, 320, 70, 42);
    for (int y = 92; y < 160; y += 6)
        for (int x = (y * 7) % 11; x < 320; x += 11)
            art.FillRect(x, y, 2, 1, (x + y) % 3 ? 43 : 44);
    return art;
}

// The heroes' battle poses: per hero one 144 x 48 strip of three cells;
// the first hero in the first row, the second below it. Both stand facing
// left (towards the enemies) and raise their arm in the middle cell.
TArtCanvas HeroBattleArt()
{
    TArtCanvas art(144, 96);
    art.SetColors({{0, {0, 0, 0}},
                   {1, {24, 16, 32}},
                   {2, {240, 200, 160}},
                   {8, {64, 96, 200}},
                   {9, {200, 72, 64}},
                   {10, {120, 72, 40}},
                   {11, {232, 200, 80}},
                   {12, {200, 200, 216}}});
    for (int hero = 0; hero < 2; ++hero) {
        const uint8_t tunic = hero == 0 ? 8 : 9;
        const uint8_t hair = hero == 0 ? 10 : 11;
        for (int cell = 0; cell < 3; ++cell) {
            const int x = cell * 48;
            const int y = hero * 48;
            art.FillRect(x + 20, y + 36, 3, 10, 1);
            art.FillRect(x + 26, y + 36, 3, 10, 1);
            art.FillRect(x + 16, y + 20, 16, 17, tunic);
            art.PaintHead(x + 12, y + 2, 3, 2, hair, 1);
            const int raise = cell == 1 ? 8 : cell == 2 ? 4 : 0;
            art.FillRect(x + 10, y + 22 - raise, 6, 3, 2);
            art.FillRect(x + 4, y + 18 - raise, 8, 2, 12); // the blade
        }
    }
    return art;
}

// A bronze blade swung in three 64 x 64 cells (raised, level, low), held
// where the hero's hand is in its 48 x 48 cell drawn on the same centre.
TArtCanvas BladeArt()
{
    TArtCanvas art(192, 64);
    art.SetColors({{0, {0, 0, 0}}, {1, {24, 16, 32}}, {2, {216, 168, 96}}, {3, {248, 224, 168}}, {4, {120, 72, 40}}});
    // The blade's direction in each cell: up and left, left, down and left.
    const double angles[] = {2.4, 3.1, 3.8};
    for (int cell = 0; cell < 3; ++cell) {
        const int handX = cell * 64 + 16;
        const int handY = 28;
        const double dx = std::cos(angles[cell]);
        const double dy = -std::sin(angles[cell]);
        for (int k = 0; k < 22; ++k) {
            const int x = handX + static_cast<int>(std::lround(dx * k));
            const int y = handY + static_cast<int>(std::lround(dy * k));
            art.FillRect(x - 1, y - 1, 3, 3, k < 4 ? 4 : 2);
            art.Put(x, y, k < 4 ? 1 : 3);
        }
        art.FillRect(handX - 3, handY - 1, 3, 3, 4);
    }
    return art;
}

// A battle animation's cells (96 x 96, five to a row): three strokes of a
// slash, each longer and brighter than the one before.
TArtCanvas HitArt()
{
    TArtCanvas art(480, 96);
    art.SetColors({{0, {0, 0, 0}}, {1, {255, 248, 200}}, {2, {255, 200, 96}}, {3, {255, 255, 255}}});
    for (int cell = 0; cell < 3; ++cell) {
        const int length = 24 + 20 * cell;
        for (int k = -length; k <= length; ++k) {
            const int x = cell * 96 + 48 + k;
            const int y = 48 - k;
            art.FillRect(x - 2, y - 2, 4, 4, cell == 2 ? 3 : 2);
            art.Put(x, y, 1);
        }
    }
    return art;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage: tarnwell-demo-art-battle DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    try {
        SlimeArt().SavePng(dir + "/Monster/DemoSlime.png");
        BatArt().SavePng(dir + "/Monster/DemoBat.png");
        GolemArt().SavePng(dir + "/Monster/DemoGolem.png");
        MeadowArt().SavePng(dir + "/Backdrop/DemoMeadow.png");
        HeroBattleArt().SavePng(dir + "/BattleCharSet/DemoHeroes.png");
        HitArt().SavePng(dir + "/Battle/DemoHit.png");
        BladeArt().SavePng(dir + "/BattleWeapon/DemoBlades.png");
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "tarnwell-demo-art-battle: " << error.what() << "\n";
        return 1;
    }
}
