/*
 * Builds a JSON picture of a battle without changing it. BattleStateDump collects heroes, enemies,
 * the action queue and the last rewards in separate arrays and then joins them with the battle's
 * own counters. Battler writes the fields that both sides share, and the caller adds what belongs
 * to a hero or an enemy alone.
 */
#include "game/BattleDump.h"

#include "battle/LS_Battle.h"
#include "data/DataBaseObj.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "platform/TextEncoding.h"

#include <nlohmann/json.hpp>

namespace tarnwell {

namespace {

// Condition numbers start at 1 and follow the database, so the ids come out in ascending order. A
// battler with none gives an empty array.
nlohmann::json Conditions(const TLcfgUnitItem& battler, const TLcfDataBase& dataBase)
{
    nlohmann::json ids = nlohmann::json::array();
    const int count = static_cast<int>(dataBase.Statuses.Count());
    for (int32_t id = 1; id <= count; ++id)
        if (battler.HasCondition(id))
            ids.push_back(id);
    return ids;
}

nlohmann::json Battler(const TLcfgUnitItem& battler, const TLcfDataBase& dataBase,
                       const platform::TTextEncoding& encoding)
{
    // Names are stored in the game's own encoding and must be converted, because the JSON library
    // refuses to write text that is not valid UTF-8.
    return {
        {"name", encoding.ToUtf8(battler.GetName())},
        {"hp", battler.Hp},
        {"maxHp", battler.MaxHp()},
        {"sp", battler.Sp},
        {"gauge", battler.Gauge},
        {"present", battler.Present},
        {"conditions", Conditions(battler, dataBase)},
        {"action", battler.Action.Kind},
        {"queueState", battler.QueueState},
        {"pose", battler.Pose},
        {"turns", battler.TurnsTaken},
    };
}

} // namespace

nlohmann::json BattleStateDump(const TLcfBattleScene& battle, const TLcfDataBase& dataBase,
                               const platform::TTextEncoding& encoding)
{
    // Made as an array from the start; a plain JSON value with nothing added would be written as
    // null instead of [].
    nlohmann::json heroes = nlohmann::json::array();
    for (int i = 0; i < battle.PartySize(); ++i) {
        // Every position below PartySize must hold a member, as the pointer is used without a
        // test.
        const TLcfgPlayerItem& hero = *battle.Member(i);
        nlohmann::json entry = Battler(hero, dataBase, encoding);
        entry["id"] = hero.Id();
        entry["level"] = hero.Level;
        entry["experience"] = hero.Experience;
        entry["row"] = hero.Row;
        heroes.push_back(std::move(entry));
    }
    nlohmann::json enemies = nlohmann::json::array();
    for (const TLcfgMonsterItem& enemy : battle.Troop) {
        nlohmann::json entry = Battler(enemy, dataBase, encoding);
        entry["enemy"] = enemy.EnemyId;
        enemies.push_back(std::move(entry));
    }
    nlohmann::json queue = nlohmann::json::array();
    // An index means something only together with its side. Enemy ids count from 1, so the enemy
    // with Id 3 is written as index 2, while a hero's index comes from PositionOf. The order of
    // the array is the order of the queue.
    for (const TLcfgUnitItem* battler : battle.ActionQueue)
        queue.push_back({{"side", battler->IsHero() ? "hero" : "enemy"},
                         {"index", battler->IsHero() ? battle.PositionOf(*battler) : battler->Id() - 1}});
    nlohmann::json dump = {
        {"started", battle.Started()},
        {"troop", battle.Troop.TroopId},
        {"condition", battle.BattleCondition},
        {"phase", battle.Phase},
        {"state", battle.BattleState},
        {"turn", battle.TurnCount()},
        {"escapeChance", battle.EscapeChance},
        {"heroes", heroes},
        {"enemies", enemies},
        {"actionQueue", queue},
        {"eventRunning", battle.InterpreterState().IsRunning()},
    };
    nlohmann::json items = nlohmann::json::array();
    for (const int32_t item : battle.LastRewards.Items)
        items.push_back(item);
    dump["rewards"] = {
        {"experience", battle.LastRewards.Experience}, {"money", battle.LastRewards.Money}, {"items", items}};
    // A negative LastResult means there is no result and is written as null, so a reader can tell
    // it from result 0.
    dump["result"] = battle.LastResult >= 0 ? nlohmann::json(battle.LastResult) : nlohmann::json();
    return dump;
}

} // namespace tarnwell
