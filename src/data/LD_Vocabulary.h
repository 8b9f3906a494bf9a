#pragma once

// The terms table (database chunk 0x15): every fixed word and message the
// game shows, so a project can be shown in any language. Consumers read a
// term by its chunk id; the shop and inn texts also by set and position.

#include "data/Catalog.h"

#include <array>
#include <string>

namespace tarnwell {

// The eleven texts of a shop-text set, in stored order.
enum TShopText : int {
    shGreeting,
    shGreetingAgain,
    shBuy,
    shSell,
    shLeave,
    shBuyWhich,
    shBuyHowMany,
    shBought,
    shSellWhich,
    shSellHowMany,
    shSold,
    ShopTextCount
};
inline constexpr int ShopTextSetCount = 3;
inline constexpr int InnTextCount = 5;
inline constexpr int InnTextSetCount = 2;

class TLcfVocabulary : public TCatalogBaseItem {
public:
    // One past the highest term id.
    static constexpr uint32_t TermIdEnd = 0x9A;

    TLcfVocabulary() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    // Whether the id is one of the table's 125 terms.
    static bool IsTermId(uint32_t id);
    // The term with that chunk id; empty for ids that are no term.
    const std::string& Term(uint32_t id) const;
    // Ignored for ids that are no term.
    void SetTerm(uint32_t id, std::string text);

    // Text of shop-text set 0..2 (chunks 0x29, 0x36, 0x43 on) and of inn-text
    // set 0..1 (chunks 0x50, 0x55 on); empty outside the sets.
    const std::string& ShopText(int set, TShopText text) const;
    const std::string& InnText(int set, int index) const;

private:
    std::array<std::string, TermIdEnd> FTerms;
};

} // namespace tarnwell
