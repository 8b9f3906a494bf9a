/*
 * Runs the shop as a small state machine: Update opens the windows on the first frame, then passes
 * the keys to the handler of the current mode. SetMode is the one place that changes the mode, and
 * it also writes the shop's line and prepares the list the mode needs. A deal goes from a list to
 * the quantity window, then to money and inventory, then to a short notice that leads back to the
 * same list. The event's result is 1 from opening on and turns 0 with the first deal. Close fades
 * out, resets the windows and returns to the field.
 */
#include "menu/LS_Shop.h"

#include "data/DataBaseObj.h"
#include "graphics/AuroraDraw.h"
#include "graphics/GR_CharSet.h"
#include "graphics/GR_System.h"
#include "media/MultiInput.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "world/GameContext.h"
#include "world/LGD_Map.h"
#include "world/LGD_System.h"
#include "world/SceneRequests.h"

#include <algorithm>
#include <cstdio>

namespace tarnwell {

namespace {

constexpr double FadeStep = 20;
// How long the bought and sold lines stay.
constexpr int NoticeFrames = 30;
constexpr int FacingDown = 2;

// Text beyond 31 characters is cut off by snprintf, which is ample for the two-digit counts
// printed here.
template <class... TValues>
std::string Printed(const char* format, TValues... values)
{
    char text[32];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// One sum stands for the hero's strength, so a piece that adds 5 attack and takes 5 defense counts
// as no change in DrawMembers.
int32_t Parameters(const TLcfgPlayerItem& hero)
{
    return hero.Attack() + hero.Defense() + hero.Spirit() + hero.Agility();
}

} // namespace

TLcfShopScene::TLcfShopScene(const TSceneContext& scene, TLcfWindowHost& windowHost, TGameContext& game,
                             TLcfgPartyInfo& party, TSceneRequests& requests)
    : TLcfScene(scene), WindowHost(windowHost), Game(game), Party(party), Requests(requests), FMenu(windowHost),
      FMessage(windowHost), FHelp(windowHost), FBuy(windowHost, *game.DataBase, party),
      FSell(windowHost, *game.DataBase, party), FNumber(windowHost, *game.DataBase), FMembers(windowHost),
      FCounts(windowHost), FGold(windowHost)
{
}

// Close uses this too. With FOpened false, Draw does nothing and the next Update opens the shop
// again.
void TLcfShopScene::Reset()
{
    TLcfScene::Reset();
    FOpened = false;
    for (TLcfWindow* window : std::initializer_list<TLcfWindow*>{&FMenu, &FMessage, &FHelp, &FBuy, &FSell, &FNumber,
                                                                 &FMembers, &FCounts, &FGold})
        window->Release();
}

// The target is optional, so a shop opened without one simply reports nothing.
void TLcfShopScene::SetResult(int result)
{
    if (Requests.ShopResultTarget)
        Requests.ShopResultTarget(result);
}

void TLcfShopScene::PlaySound(int kind)
{
    TLcfgSystem& system = *Game.System;
    system.PlaySound(system.SystemSound(static_cast<TSystemSound>(kind)));
}

void TLcfShopScene::Open()
{
    Screen().Clear();
    FMenu.Open(0, 32, 320, 128, false);
    FMessage.Open(0, 160, 320, 80, false);
    FHelp.Open(0, 0, 320, 32, false);
    FBuy.Open(0, 32, 184, 128, false);
    FSell.Columns = 2;
    FSell.Open(0, 32, 320, 128, false);
    FNumber.Open(0, 32, 184, 128, false);
    FMembers.Open(184, 32, 136, 48, false);
    FCounts.Open(184, 80, 136, 48, false);
    FGold.Open(184, 128, 136, 32, false);
    FGold.Refresh();
    const TLcfgSystem& system = *Game.System;
    const bool face = system.FaceShown();
    // A face leaves room for 38 bytes of text instead of 50. The text starts at 80 when the face
    // stands on the left, otherwise at 8. This must be settled before SetMode below, which already
    // draws lines with both values.
    FTextLength = face ? 38 : 50;
    FTextX = face && system.MessageFaceRight == 0 ? 80 : 8;
    FOpened = true;
    FReturning = false;
    // Reported before anything is dealt, so leaving at once keeps 1; the notice after a deal
    // changes it to 0.
    SetResult(1);
    // Asks for the members' sprite sheets before the fade in; DrawMembers asks for them again by
    // name when it draws.
    for (int k = 0; k < Party.MemberCount(); ++k)
        if (const TLcfgPlayerItem* hero = Party.Member(k))
            Game.Map->CharSetGraphic().Acquire(hero->CharSetName());
    // Type 1 goes straight to buying and type 2 straight to selling; other types start with the
    // choice between them.
    SetMode(Requests.ShopType == 1 ? smBuyList : Requests.ShopType == 2 ? smSellList : smChoice);
    FadeIn(FadeStep);
}

void TLcfShopScene::ShowLines(TShopText text, bool choice)
{
    const TLcfVocabulary& terms = Game.DataBase->Vocabulary;
    auto cut = [&](std::string line) {
        // The limit counts bytes, and the two spaces in front of a choice line count towards it.
        if (line.size() > FTextLength)
            line.resize(FTextLength);
        return line;
    };
    if (choice)
        FMessage.PlaceChoiceCursor(FTextX + 6, Game.System->FaceShown() ? 220 : 292);
    FMessage.Refresh();
    FMessage.DrawText(FTextX, 8, cut(terms.ShopText(Requests.ShopTextSet, text)), 0, true);
    if (!choice)
        return;
    // The order gives the cursor index its meaning in UpdateChoice: 0 buys, 1 sells, 2 leaves. The
    // lines stand at y 24, 40 and 56, below the greeting.
    const TShopText lines[] = {shBuy, shSell, shLeave};
    for (int k = 0; k < 3; ++k)
        FMessage.DrawText(FTextX, 24 + 16 * k, cut("  " + terms.ShopText(Requests.ShopTextSet, lines[k])), 0, true);
}

// The quantity modes only change the shop's line here, so the caller must have started FNumber
// with the item and its limit beforehand.
void TLcfShopScene::SetMode(TMode mode)
{
    FMode = mode;
    switch (mode) {
    case smChoice:
        FHelp.SetText("");
        ShowLines(FReturning ? shGreetingAgain : shGreeting, true);
        // Set after the greeting is chosen: the first choice screen greets the party, and coming
        // back from a list uses the other greeting.
        FReturning = true;
        FMessage.SetIndex(0);
        FMessage.SetSelectable(true);
        break;
    case smBuyList:
        FMessage.SetCursorVisible(false);
        ShowLines(shBuyWhich, false);
        FBuy.Show(Requests.ShopItems);
        FBuy.SetSelectable(true);
        // No item has the id -1, so the next ShowCounts redraws the help and the counts even if
        // the cursor is still on the same item.
        FCountsItem = -1;
        break;
    case smBuyQuantity: ShowLines(shBuyHowMany, false); break;
    case smBought:
    case smSold:
        ShowLines(mode == smBought ? shBought : shSold, false);
        // The deal has already changed the party's money, so the gold window has to be drawn anew.
        FGold.Refresh();
        FNumber.Empty();
        SetResult(0);
        // Update counts this down from the next frame, so the list returns on the 30th update
        // after the deal.
        FCountdown = NoticeFrames;
        FCountsItem = -1;
        break;
    case smSellList:
        FMessage.SetCursorVisible(false);
        ShowLines(shSellWhich, false);
        FSell.Show();
        FSell.SetSelectable(true);
        FCountsItem = -1;
        break;
    case smSellQuantity: ShowLines(shSellHowMany, false); break;
    }
}

// Called on each frame of a list, but redraws only when the item differs from the one last shown.
// Without an item the help is empty and both counts are 0.
void TLcfShopScene::ShowCounts(int32_t item)
{
    if (item == FCountsItem)
        return;
    FCountsItem = item;
    const TLcfItemItem* record = item > 0 ? Game.DataBase->Items.Find(item) : nullptr;
    FHelp.SetText(record ? record->Description : std::string());
    FCounts.Refresh();
    FCounts.DrawText(116, 8, Printed("%2d", item > 0 ? Party.ItemCount(item) : 0), 0, true);
    FCounts.DrawText(116, 24, Printed("%2d", item > 0 ? Party.EquippedCount(item) : 0), 0, true);
}

void TLcfShopScene::Close()
{
    FadeOut(FadeStep);
    Screen().Clear();
    Display.Present();
    Reset();
    // The result was already delivered by SetResult when it changed; dropping the target keeps it
    // from being called for a later shop.
    Requests.ShopResultTarget = nullptr;
    Game.System->SceneNumber = snField;
}

void TLcfShopScene::Update()
{
    if (!FOpened)
        Open();
    for (TLcfWindow* window : std::initializer_list<TLcfWindow*>{&FMenu, &FMessage, &FHelp, &FBuy, &FSell, &FNumber,
                                                                 &FMembers, &FCounts, &FGold})
        window->Update();
    switch (FMode) {
    case smChoice: UpdateChoice(); break;
    case smBuyList: UpdateBuyList(); break;
    case smBuyQuantity: UpdateQuantity(false); break;
    case smSellList: UpdateSellList(); break;
    case smSellQuantity: UpdateQuantity(true); break;
    case smBought:
    case smSold:
        if (--FCountdown <= 0)
            SetMode(FMode == smBought ? smBuyList : smSellList);
        break;
    }
}

void TLcfShopScene::UpdateChoice()
{
    // Cancel here does the same as the third line, leaving the shop.
    if (Input.Triggered(ibCancel)) {
        PlaySound(ssCancel);
        Close();
    } else if (Input.Triggered(ibDecision)) {
        PlaySound(ssDecision);
        const int choice = FMessage.Index();
        if (choice == 2)
            Close();
        else
            SetMode(choice == 0 ? smBuyList : smSellList);
    }
}

void TLcfShopScene::UpdateBuyList()
{
    const int32_t item = FBuy.Selected();
    ShowCounts(item);
    if (Input.Triggered(ibDecision)) {
        if (item <= 0 || !FBuy.Affordable(item)) {
            PlaySound(ssBuzzer);
            return;
        }
        PlaySound(ssDecision);
        const int32_t price = Game.DataBase->Items.Lookup(item).Price;
        // A price below 1 would divide by zero or give a negative count, so such an item is
        // limited by quantity alone. Otherwise 500 money at a price of 120 allows 4, and the room
        // left up to MaxItemQuantity may lower that further.
        const int affordable = price < 1 ? MaxItemQuantity : Party.Money() / price;
        FBuy.SetCursorVisible(false);
        FNumber.Start(item, std::min(affordable, MaxItemQuantity - Party.ItemCount(item)), false);
        SetMode(smBuyQuantity);
    } else if (Input.Triggered(ibCancel)) {
        PlaySound(ssCancel);
        FBuy.SetCursorVisible(false);
        // A shop that only sells to the party has no choice screen to go back to, so cancel leaves
        // it.
        if (Requests.ShopType == 1)
            Close();
        else
            SetMode(smChoice);
    }
}

void TLcfShopScene::UpdateSellList()
{
    const int32_t item = FSell.Selected();
    ShowCounts(item);
    if (Input.Triggered(ibDecision)) {
        const TLcfItemItem* record = item > 0 ? Game.DataBase->Items.Find(item) : nullptr;
        // An item without a record or with a price of 0 or less cannot be sold.
        if (!record || record->Price <= 0) {
            PlaySound(ssBuzzer);
            return;
        }
        PlaySound(ssDecision);
        FSell.SetCursorVisible(false);
        // The quantity can go up to what the inventory holds.
        FNumber.Start(item, Party.ItemCount(item), true);
        SetMode(smSellQuantity);
    } else if (Input.Triggered(ibCancel)) {
        PlaySound(ssCancel);
        FSell.SetCursorVisible(false);
        if (Requests.ShopType != 0)
            Close();
        else
            SetMode(smChoice);
    }
}

void TLcfShopScene::UpdateQuantity(bool selling)
{
    if (FNumber.Adjust(Input.Repeat()))
        WindowHost.PlayCursorSound();
    if (Input.Triggered(ibDecision)) {
        PlaySound(ssDecision);
        // Worked out from the quantity window before SetMode, because the notice modes empty that
        // window.
        const int32_t total = FNumber.UnitPrice() * FNumber.Quantity();
        if (selling) {
            Party.GainMoney(total);
            Party.RemoveItem(FNumber.Item(), FNumber.Quantity());
        } else {
            Party.LoseMoney(total);
            Party.AddItem(FNumber.Item(), FNumber.Quantity());
        }
        // Comes after money and inventory have changed, so the gold and the counts it causes to be
        // redrawn show the new values.
        SetMode(selling ? smSold : smBought);
    } else if (Input.Triggered(ibCancel)) {
        PlaySound(ssCancel);
        // Nothing has been paid or moved yet, so emptying the window is all that cancelling takes.
        FNumber.Empty();
        SetMode(selling ? smSellList : smBuyList);
    }
}

// While a quantity or a notice shows, the item comes from the quantity window if it holds one,
// otherwise from the buy list. In the remaining modes 0 makes DrawMembers show the whole party as
// suited, without icons.
int32_t TLcfShopScene::ShownItem() const
{
    switch (FMode) {
    case smBuyList: return FBuy.Selected();
    case smBuyQuantity:
    case smBought:
    case smSellQuantity:
    case smSold: return FNumber.Item() > 0 ? FNumber.Item() : FBuy.Selected();
    default: return 0;
    }
}

void TLcfShopScene::Draw()
{
    if (!FOpened)
        return;
    FHelp.Draw();
    if (FMode == smChoice)
        FMenu.Draw();
    FMessage.Draw();
    switch (FMode) {
    case smBuyList: FBuy.Draw(); break;
    case smSellList: FSell.Draw(); break;
    case smChoice: break;
    default: FNumber.Draw(); break;
    }
    // The sell list is 320 wide and takes the room of the member, count and gold windows, so they
    // are left out.
    if (FMode == smSellList)
        return;
    FMembers.Draw();
    FCounts.Draw();
    FGold.Draw();
    DrawMembers(ShownItem());
}

// Each member walks in place when the item suits them, and stands greyed
// when it does not; over a piece of equipment an icon says whether it would
// make them stronger.
void TLcfShopScene::DrawMembers(int32_t item)
{
    TAuroraBoard& board = Screen();
    TLcfCharSetGraphic& sheets = Game.Map->CharSetGraphic();
    TLcfSystemGraphic& graphic = WindowHost.SystemGraphic();
    const int frames = Game.System->FrameCount;
    const TLcfItemItem* record = item > 0 ? Game.DataBase->Items.Find(item) : nullptr;
    for (int k = 0; k < Party.MemberCount(); ++k) {
        TLcfgPlayerItem* hero = Party.Member(k);
        if (!hero)
            continue;
        // Without an item record everyone counts as suited. A hero with two weapons is never
        // suited to a shield.
        const bool suits = !record || (hero->CanUseItem(item) && !(record->Type == itShield && hero->TwoWeapons));
        const int sheet = sheets.Acquire(hero->CharSetName());
        sheets.Grey = !suits;
        // A pattern lasts 12 frames, so a full step cycle takes 48. Frame 40 gives 3, which is
        // drawn as pattern 1.
        const int pattern = suits ? frames / 12 % 4 : 1;
        // Walking in place: patterns 0, 1, 2, 1.
        sheets.DrawCharacter(board, 200 + 32 * k, 68, sheet, hero->CharSetIndex(), FacingDown,
                             pattern == 3 ? 1 : pattern, cdWhole);
        // Grey is kept in the shared sprite graphic, so it must be switched off again or later
        // drawing would be greyed too.
        sheets.Grey = false;
        if (!record || !suits || record->Type < itWeapon || record->Type > itAccessory)
            continue;
        // Icon rows: 0 stronger, 1 no change, 2 weaker, 3 already worn with no change.
        int row = hero->IsEquipped(item) ? 3 : 1;
        const int slot = record->Type - itWeapon;
        const int32_t before = Parameters(*hero);
        const int32_t kept = hero->EquippedItem(slot);
        // The item is put on the hero for a moment to read the resulting parameters, then the kept
        // one goes back. Nothing may leave the loop between the two calls, or the hero would keep
        // an item never bought. A sum of 120 before and 128 after gives row 0.
        hero->SetEquipmentDirect(slot, item);
        const int32_t after = Parameters(*hero);
        hero->SetEquipmentDirect(slot, kept);
        if (after > before)
            row = 0;
        else if (after < before)
            row = 2;
        // A second weapon may go into slot 1 as well. If it helps there, the icon shows stronger
        // even when the first slot came out weaker; slot 0 already has its own item back, so one
        // slot is tried at a time.
        if (record->Type == itWeapon && hero->TwoWeapons) {
            const int32_t second = hero->EquippedItem(1);
            hero->SetEquipmentDirect(1, item);
            if (Parameters(*hero) > before)
                row = 0;
            hero->SetEquipmentDirect(1, second);
        }
        graphic.DrawIcon(board, 208 + 32 * k, 60, row, frames / 8 % 4);
    }
}

} // namespace tarnwell
