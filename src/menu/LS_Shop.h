#pragma once

#include "data/LD_Vocabulary.h"
#include "menu/ShopWindows.h"
#include "scene/LS_Base.h"
#include "ui/GoldWindow.h"
#include "ui/HelpWindow.h"

#include <string>

namespace tarnwell {

struct TGameContext;
struct TSceneRequests;
class TLcfgPartyInfo;

// The shop an event opens (scene 3): the party buys the items the event
// offers, or sells from its inventory, one kind at a time in a chosen
// quantity, while the shop talks in one of the terms table's shop-text
// sets and the party's sprites show who could use the item.
class TLcfShopScene : public TLcfScene {
public:
    enum TMode : int { smChoice, smBuyList, smBuyQuantity, smBought, smSellList, smSellQuantity, smSold };

    TLcfShopScene(const TSceneContext& scene, TLcfWindowHost& windowHost, TGameContext& game, TLcfgPartyInfo& party,
                  TSceneRequests& requests);

    void Reset() override;
    void Update() override;
    void Draw() override;

    bool Opened() const { return FOpened; }
    TMode Mode() const { return FMode; }
    const TLcfWindow& MessageWindow() const { return FMessage; }

private:
    void Open();
    void SetMode(TMode mode);
    void ShowLines(TShopText first, bool choice);
    void ShowCounts(int32_t item);
    void Close();
    void PlaySound(int kind);
    void SetResult(int result);
    void UpdateChoice();
    void UpdateBuyList();
    void UpdateQuantity(bool selling);
    void UpdateSellList();
    void DrawMembers(int32_t item);
    int32_t ShownItem() const;

    TLcfWindowHost& WindowHost;
    TGameContext& Game;
    TLcfgPartyInfo& Party;
    TSceneRequests& Requests;
    TLcfWindow FMenu;
    TLcfShopMessageWindow FMessage;
    TLcfHelpWindow FHelp;
    TLcfShopBuyItemWindow FBuy;
    TLcfShopSellItemWindow FSell;
    TLcfShopItemNumberWindow FNumber;
    TLcfWindow FMembers;
    TLcfWindow FCounts;
    TLcfGoldWindow FGold;
    bool FOpened = false;
    bool FReturning = false;
    TMode FMode = smChoice;
    int FCountdown = 0;
    int FTextX = 8;
    size_t FTextLength = 50;
    int32_t FCountsItem = -1;
};

} // namespace tarnwell
