/*
 * Renders the party as JSON: DumpParty gathers members, items and timers in arrays, with DumpHero
 * building the object for a hero, and stores them beside the money in the caller's dump.
 */
#include "party/PartyDump.h"

#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "platform/TextEncoding.h"

#include <nlohmann/json.hpp>

namespace tarnwell {

namespace {

nlohmann::json DumpHero(const TLcfgPlayerItem& hero, const platform::TTextEncoding& encoding)
{
    // Starting from an array makes a hero without conditions give [] instead of null.
    nlohmann::json conditions = nlohmann::json::array();
    for (int32_t id = 1; id <= hero.ConditionSlots(); ++id)
        if (hero.HasCondition(id))
            conditions.push_back(id);
    nlohmann::json skills = nlohmann::json::array();
    for (int i = 0; i < hero.SkillCount(); ++i)
        skills.push_back(hero.SkillAt(i));
    nlohmann::json equipment = nlohmann::json::array();
    for (int slot = 0; slot < EquipmentSlotCount; ++slot)
        equipment.push_back(hero.EquippedItem(slot));
    // A braced list of pairs that start with a string becomes a JSON object. The name is converted
    // because nlohmann's dump() throws on invalid UTF-8 by default. Attack to agility are
    // effective values, with modifiers and conditions applied.
    return {
        {"id", hero.Id()},
        {"name", encoding.ToUtf8(hero.GetName())},
        {"level", hero.Level},
        {"exp", hero.Experience},
        {"hp", hero.Hp},
        {"sp", hero.Sp},
        {"maxHp", hero.MaxHp()},
        {"maxSp", hero.MaxSp()},
        {"attack", hero.Attack()},
        {"defense", hero.Defense()},
        {"spirit", hero.Spirit()},
        {"agility", hero.Agility()},
        {"conditions", conditions},
        {"skills", skills},
        {"equipment", equipment},
    };
}

} // namespace

void DumpParty(const TLcfgPartyInfo& party, const platform::TTextEncoding& encoding, nlohmann::json& dump)
{
    // Null members are skipped, so a position in this array need not be the member's index in the
    // party.
    nlohmann::json members = nlohmann::json::array();
    for (int i = 0; i < party.MemberCount(); ++i)
        if (const TLcfgPlayerItem* hero = party.Member(i))
            members.push_back(DumpHero(*hero, encoding));
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < party.ItemEntryCount(); ++i)
        items.push_back({{"id", party.ItemIdAt(i)}, {"count", party.ItemQuantityAt(i)}});
    nlohmann::json timers = nlohmann::json::array();
    for (int which = 0; which < TimerCount; ++which) {
        const TPartyTimer& timer = party.Timer(which);
        timers.push_back({{"seconds", party.TimerSeconds(which)},
                          {"frames", timer.Frames},
                          {"running", timer.Running},
                          {"visible", timer.Visible}});
    }
    // Replaces these four keys and keeps others. dump must be an object or null, since indexing
    // another JSON type by a string key throws.
    dump["party"] = members;
    dump["money"] = party.Money();
    dump["items"] = items;
    dump["timers"] = timers;
}

} // namespace tarnwell
