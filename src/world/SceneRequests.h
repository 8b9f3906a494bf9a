#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tarnwell {

// What a caller asks of the scene it hands over to: event commands and the
// menu fill it before they change the scene number, and the scene reads it
// as it opens. The main form owns the one instance, so callers in lower
// layers need not know the scenes above them.
struct TSceneRequests {
    // Save and load screen: saving rather than loading, and (saving) back
    // to the menu rather than the field. Both hold for one visit.
    bool SaveMode = false;
    bool SaveFromMenu = false;

    // Shop: 0 buy and sell, 1 buy only, 2 sell only; the shop-text set 0..2;
    // the items on sale; where the shop's result goes (1 when it opens, 0
    // after any purchase or sale), which the event reads afterwards.
    int ShopType = 0;
    int ShopTextSet = 0;
    std::vector<int32_t> ShopItems;
    std::function<void(int)> ShopResultTarget;

    // Name entry: the hero, the page to start on (0 letters, 1 symbols) and
    // whether the current name is shown first.
    int32_t NameHero = 0;
    int NamePage = 0;
    bool NameShowCurrent = false;
};

} // namespace tarnwell
