#include "data/LayoutPicture.h"

#include "data/LD_Map.h"

namespace tarnwell {

std::string LayoutPicture(const TLcfMap& map)
{
    // Painted tiles carry their autotile pattern, so they are told apart by
    // their chipset tile index; the floor roles go first where tiles repeat.
    static constexpr struct {
        int Tile;
        char Sign;
    } Roles[] = {{3, '.'}, {4, '1'}, {5, '2'}, {1, 'f'}, {2, 't'}, {0, '#'}};
    std::string text = "lower:\n";
    for (int y = 0; y < map.Lower.Height(); ++y) {
        for (int x = 0; x < map.Lower.Width(); ++x) {
            char sign = '?';
            for (const auto& role : Roles)
                if (TileToIndex(map.Lower.GetTile(x, y)) == TileToIndex(map.GeneratorTiles[size_t(role.Tile)])) {
                    sign = role.Sign;
                    break;
                }
            text += sign;
        }
        text += '\n';
    }
    text += "upper:\n";
    for (int y = 0; y < map.Upper.Height(); ++y) {
        for (int x = 0; x < map.Upper.Width(); ++x)
            text += map.Upper.GetTile(x, y) == map.Upper.FillValue() ? '.' : 'o';
        text += '\n';
    }
    return text;
}

} // namespace tarnwell
