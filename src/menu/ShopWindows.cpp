/*
 * Fills the shop's lists, decides which rows are greyed and runs the quantity box with its total.
 * The buying list keeps its own copy of the ids, while the selling list reads the party's
 * inventory live, so its Show must run again after the inventory changes to bring Count and the
 * cursor back in range. Nothing here moves money or items.
 */
#include "menu/ShopWindows.h"

#include "data/DataBaseObj.h"
#include "media/MultiInput.h"
#include "party/LGD_PartyInfo.h"

#include <algorithm>
#include <cstdio>

namespace tarnwell {

namespace {

constexpr int DisabledColor = 3;

template <class... TValues>
std::string Printed(const char* format, TValues... values)
{
    char text[32];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

} // namespace

// The old frame goes first, while the margins still describe its place; the new one is not drawn
// here.
void TLcfShopMessageWindow::PlaceChoiceCursor(int left, int width)
{
    DrawItemFrame(FIndex, false);
    Count = 3;
    TopMargin = 24;
    ItemLeftMargin = left + 4;
    ItemWidth = width - 8;
}

// ----- buying -----

void TLcfShopBuyItemWindow::Show(const std::vector<int32_t>& items)
{
    FItems = items;
    // At least one row, so the cursor has a place in an empty shop. The next line then pulls index
    // 4 back to 1 when the list shrinks to two.
    Count = std::max(static_cast<int>(FItems.size()), 1);
    FIndex = std::min(FIndex, Count - 1);
    Refresh();
    DrawItemFrame(FIndex, FCursorVisible);
}

int32_t TLcfShopBuyItemWindow::Selected() const
{
    return FIndex < static_cast<int>(FItems.size()) ? FItems[FIndex] : 0;
}

bool TLcfShopBuyItemWindow::Affordable(int32_t item) const
{
    const TLcfItemItem* record = DataBase.Items.Find(item);
    return record && record->Price <= Party.Money() && Party.ItemCount(item) < MaxItemQuantity;
}

void TLcfShopBuyItemWindow::DrawItem(int x, int y, int index)
{
    if (index >= static_cast<int>(FItems.size()))
        return;
    const TLcfItemItem* item = DataBase.Items.Find(FItems[index]);
    if (!item)
        return;
    const int color = Affordable(item->Id()) ? 0 : DisabledColor;
    DrawText(x, y, item->Name, color, false);
    DrawText(x + 132, y, Printed("%6d", item->Price), color, false);
}

// ----- selling -----

void TLcfShopSellItemWindow::Show()
{
    Count = std::max(Party.ItemEntryCount(), 1);
    FIndex = std::min(FIndex, Count - 1);
    Refresh();
    DrawItemFrame(FIndex, FCursorVisible);
}

int32_t TLcfShopSellItemWindow::Selected() const
{
    return FIndex < Party.ItemEntryCount() ? Party.ItemIdAt(FIndex) : 0;
}

void TLcfShopSellItemWindow::DrawItem(int x, int y, int index)
{
    if (index >= Party.ItemEntryCount())
        return;
    const TLcfItemItem* item = DataBase.Items.Find(Party.ItemIdAt(index));
    if (!item)
        return;
    // Grey is only a look: Selected still returns such an item.
    const int color = item->Price > 0 ? 0 : DisabledColor;
    DrawText(x, y, item->Name, color, false);
    DrawText(x + 120, y, Printed(": %2d", Party.ItemQuantityAt(index)), color, false);
}

// ----- quantity -----

int32_t TLcfShopItemNumberWindow::UnitPrice() const
{
    const TLcfItemItem* item = DataBase.Items.Find(FItem);
    if (!item)
        return 0;
    // Halving rounds down per unit: three items of price 25 sell for 3 * 12 = 36, not 37.
    return FSelling ? item->Price / 2 : item->Price;
}

void TLcfShopItemNumberWindow::Start(int32_t item, int maximum, bool selling)
{
    FItem = item;
    FQuantity = 1;
    // std::clamp in Adjust needs an upper bound of at least 1.
    FMaximum = std::max(maximum, 1);
    FSelling = selling;
    Count = 1;
    ItemLeftMargin = 158;
    TopMargin = 40;
    ItemWidth = 12;
    SetCursorVisible(true);
    Refresh();
}

void TLcfShopItemNumberWindow::Empty()
{
    // Refresh draws text only for an item it finds; 0 stands for none.
    FItem = 0;
    SetCursorVisible(false);
    Refresh();
}

bool TLcfShopItemNumberWindow::Adjust(uint32_t repeat)
{
    int quantity = FQuantity;
    if (repeat & 1u << ibRight)
        quantity += 1;
    else if (repeat & 1u << ibLeft)
        quantity -= 1;
    else if (repeat & 1u << ibUp)
        quantity += 10;
    else if (repeat & 1u << ibDown)
        quantity -= 10;
    // With 5 of at most 12, up gives 15 and lands on 12; down gives -5 and lands on 1.
    quantity = std::clamp(quantity, 1, FMaximum);
    if (quantity == FQuantity)
        return false;
    FQuantity = quantity;
    Refresh();
    return true;
}

void TLcfShopItemNumberWindow::Refresh()
{
    TLcfWindow::Refresh();
    const TLcfItemItem* item = DataBase.Items.Find(FItem);
    if (!IsOpen() || !item)
        return;
    const std::string& currency = Host.Term(TWindowTerm::Currency);
    const int length = static_cast<int>(currency.size());
    DrawText(8, 40, item->Name, 0, true);
    DrawText(140, 40, "x ", 0, true);
    DrawText(158, 40, Printed("%2d", FQuantity), 0, true);
    // At 6 pixels a character the eight-wide number ends at 176 - 6 * length, where the currency
    // begins, so the pair ends at 176 whatever the term's length.
    DrawText(128 - 6 * length, 72, Printed("%8d", UnitPrice() * FQuantity), 0, true);
    DrawText(176 - 6 * length, 72, currency, 1, true);
    DrawItemFrame(0, FCursorVisible);
}

} // namespace tarnwell
