/*
 * Keeps the terms in an array indexed directly by chunk id, with IsTermId as the gate that keeps
 * gaps in the numbering and ids past the end away from it. DefineField pairs each term with a name
 * from a table built on first use. Shop and inn texts live in the same array: ShopText and InnText
 * turn a set and a position into an id by adding to the set's first id.
 */
#include "data/LD_Vocabulary.h"

#include <cstdio>

namespace tarnwell {

namespace {

// Pairs a term's chunk id with its field name. An id must be below TermIdEnd, because TermNames
// uses it as an index without a check.
struct TNamedTerm {
    uint32_t Id;
    const char* Name;
};

// Terms whose role the player knows; the others keep a name by their id.
constexpr TNamedTerm KnownTerms[] = {
    {0x02, "specialBattleStart"},
    {0x04, "escapeFailed"},
    {0x05, "victory"},
    {0x06, "defeat"},
    {0x07, "experienceGained"},
    {0x08, "moneyGainedBefore"},
    {0x09, "moneyGainedAfter"},
    {0x0A, "itemWon"},
    {0x24, "levelUp"},
    {0x25, "skillLearned"},
    {0x5C, "itemsHeld"},
    {0x5F, "currency"},
    {0x65, "fight"},
    {0x66, "autoBattle"},
    {0x67, "escape"},
    {0x6A, "itemCommand"},
    {0x6B, "skillCommand"},
    {0x6C, "equipmentCommand"},
    {0x6E, "saveCommand"},
    {0x70, "endGameCommand"},
    {0x72, "newGame"},
    {0x73, "continueGame"},
    {0x75, "quitGame"},
    {0x76, "statusCommand"},
    {0x77, "rowCommand"},
    {0x78, "orderCommand"},
    {0x79, "waitModeOn"},
    {0x7A, "waitModeOff"},
    {0x7B, "level"},
    {0x7C, "hp"},
    {0x7D, "sp"},
    {0x7E, "normalCondition"},
    {0x7F, "experience"},
    {0x80, "levelShort"},
    {0x81, "hpShort"},
    {0x82, "spShort"},
    {0x83, "spCost"},
    {0x84, "attack"},
    {0x85, "defense"},
    {0x86, "spirit"},
    {0x87, "agility"},
    {0x88, "weapon"},
    {0x89, "shield"},
    {0x8A, "armour"},
    {0x8B, "helmet"},
    {0x8C, "accessory"},
    {0x92, "savePrompt"},
    {0x93, "loadPrompt"},
    {0x94, "saveSlot"},
    {0x97, "endGameQuestion"},
    {0x98, "endGameYes"},
    {0x99, "endGameNo"},
};

// First id of each set. Eleven shop texts from 0x29 end at 0x33 and five inn texts from 0x50 end
// at 0x54, which agrees with the ranges in IsTermId; the two must be changed together.
constexpr uint32_t ShopSetBase[ShopTextSetCount] = {0x29, 0x36, 0x43};
constexpr uint32_t InnSetBase[InnTextSetCount] = {0x50, 0x55};

// In the order of TShopText, since the position is added to the set's first id.
constexpr const char* ShopTextNames[ShopTextCount] = {"Greeting",  "GreetingAgain", "Buy",        "Sell",
                                                      "Leave",     "BuyWhich",      "BuyHowMany", "Bought",
                                                      "SellWhich", "SellHowMany",   "Sold"};

// JSON names of all terms, made once: the known roles above, "shopNText",
// "innNTextK", and "termXX" by hexadecimal id for the rest.
const std::array<std::string, TLcfVocabulary::TermIdEnd>& TermNames()
{
    static const auto names = [] {
        std::array<std::string, TLcfVocabulary::TermIdEnd> table;
        // Gives a fallback name to each id from 1 on, gaps included, so 0x5D becomes "term5D". The
        // steps after it overwrite the ids that have a better name, so this loop has to run first.
        for (uint32_t id = 1; id < TLcfVocabulary::TermIdEnd; ++id) {
            char name[16];
            std::snprintf(name, sizeof name, "term%02X", id);
            table[id] = name;
        }
        // Set and text are added to find the id: set 1 with text 2 is 0x36 + 2 = 0x38, named
        // "shop2Buy". In the same way inn set 1, text 0 is 0x55, named "inn2Text1".
        for (int set = 0; set < ShopTextSetCount; ++set)
            for (int k = 0; k < ShopTextCount; ++k)
                table[ShopSetBase[set] + k] = "shop" + std::to_string(set + 1) + ShopTextNames[k];
        for (int set = 0; set < InnTextSetCount; ++set)
            for (int k = 0; k < InnTextCount; ++k)
                table[InnSetBase[set] + k] = "inn" + std::to_string(set + 1) + "Text" + std::to_string(k + 1);
        for (const TNamedTerm& term : KnownTerms)
            table[term.Id] = term.Name;
        return table;
    }();
    // The table is static, so the c_str() pointers that DefineField hands out stay valid after the
    // call.
    return names;
}

// The lookups return references, so a missing term needs an empty string that outlives the call.
const std::string& NoTerm()
{
    static const std::string empty;
    return empty;
}

} // namespace

// This is also the bounds check for FTerms: the highest id accepted is 0x99, one below TermIdEnd.
bool TLcfVocabulary::IsTermId(uint32_t id)
{
    return (id >= 0x01 && id <= 0x25) || (id >= 0x29 && id <= 0x33) || (id >= 0x36 && id <= 0x40) ||
           (id >= 0x43 && id <= 0x4D) || (id >= 0x50 && id <= 0x59) || id == 0x5C || id == 0x5D || id == 0x5F ||
           (id >= 0x65 && id <= 0x6C) || id == 0x6E || id == 0x70 || id == 0x72 || id == 0x73 ||
           (id >= 0x75 && id <= 0x8C) || (id >= 0x92 && id <= 0x94) || (id >= 0x97 && id <= 0x99);
}

void TLcfVocabulary::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    // Every term is always written, an empty one as a chunk of size 0.
    if (IsTermId(id))
        field.DefineText(TermNames()[id].c_str(), FTerms[id], false);
}

const std::string& TLcfVocabulary::Term(uint32_t id) const
{
    return IsTermId(id) ? FTerms[id] : NoTerm();
}

void TLcfVocabulary::SetTerm(uint32_t id, std::string text)
{
    if (IsTermId(id))
        FTerms[id] = std::move(text);
}

const std::string& TLcfVocabulary::ShopText(int set, TShopText text) const
{
    // The enum value is checked as well, since a cast can give a TShopText outside the eleven. For
    // set 2, shSold is 0x43 + 10 = 0x4D, the last shop id.
    if (set < 0 || set >= ShopTextSetCount || text < 0 || text >= ShopTextCount)
        return NoTerm();
    return FTerms[ShopSetBase[set] + text];
}

const std::string& TLcfVocabulary::InnText(int set, int index) const
{
    if (set < 0 || set >= InnTextSetCount || index < 0 || index >= InnTextCount)
        return NoTerm();
    return FTerms[InnSetBase[set] + index];
}

} // namespace tarnwell
