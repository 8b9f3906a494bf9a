#pragma once

#include "ui/GameWindows.h"

#include <cstdint>
#include <vector>

namespace tarnwell {

class TLcfDataBase;
class TLcfgPartyInfo;

// The shop's lines at the bottom of the screen; in the opening choice the
// cursor covers the three choice lines below the greeting.
class TLcfShopMessageWindow : public TLcfWindow {
public:
    using TLcfWindow::TLcfWindow;
    void PlaceChoiceCursor(int left, int width);
};

// The items on sale with their prices; those the party cannot buy (too
// dear, or 99 owned) are greyed.
class TLcfShopBuyItemWindow : public TLcfWindow {
public:
    TLcfShopBuyItemWindow(TLcfWindowHost& host, const TLcfDataBase& dataBase, const TLcfgPartyInfo& party)
        : TLcfWindow(host), DataBase(dataBase), Party(party)
    {
    }
    void Show(const std::vector<int32_t>& items);
    // The item under the cursor; 0 on the empty line of an empty shop.
    int32_t Selected() const;
    bool Affordable(int32_t item) const;
    void DrawItem(int x, int y, int index) override;

private:
    const TLcfDataBase& DataBase;
    const TLcfgPartyInfo& Party;
    std::vector<int32_t> FItems;
};

// The party's inventory, two columns, with the counts; items without a
// price are greyed.
class TLcfShopSellItemWindow : public TLcfWindow {
public:
    TLcfShopSellItemWindow(TLcfWindowHost& host, const TLcfDataBase& dataBase, const TLcfgPartyInfo& party)
        : TLcfWindow(host), DataBase(dataBase), Party(party)
    {
    }
    void Show();
    int32_t Selected() const;
    void DrawItem(int x, int y, int index) override;

private:
    const TLcfDataBase& DataBase;
    const TLcfgPartyInfo& Party;
};

// How many to buy or sell: the item, the quantity and the total price.
class TLcfShopItemNumberWindow : public TLcfWindow {
public:
    TLcfShopItemNumberWindow(TLcfWindowHost& host, const TLcfDataBase& dataBase) : TLcfWindow(host), DataBase(dataBase)
    {
    }
    void Start(int32_t item, int maximum, bool selling);
    void Empty();
    // One frame of the quantity keys; true when the quantity changed.
    bool Adjust(uint32_t trigger);
    int32_t Item() const { return FItem; }
    int Quantity() const { return FQuantity; }
    int32_t UnitPrice() const;
    void Refresh() override;

private:
    const TLcfDataBase& DataBase;
    int32_t FItem = 0;
    int FQuantity = 1;
    int FMaximum = 1;
    bool FSelling = false;
};

} // namespace tarnwell
