// The commands that change the party, its heroes and their belongings:
// timers, money, items, members, experience, levels, parameters, skills,
// equipment, HP, SP, conditions, classes, battle commands, names and looks.

#include "core/Random.h"
#include "data/DataBaseObj.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "script/EventCode.h"
#include "script/LGD_Scripter.h"
#include "world/FieldControl.h"
#include "world/GameContext.h"
#include "world/LGD_Party.h"
#include "world/LGD_System.h"

#include <algorithm>

namespace tarnwell {

namespace {

// Only the party and the variable form are tested for; any other selection value is handled as
// hsHero.
enum THeroSelection : int32_t { hsParty = 0, hsHero = 1, hsHeroInVariable = 2 };
enum TTimerOperation : int32_t { toSet = 0, toStart = 1, toStop = 2 };
// Unequipping this slot takes off all five.
constexpr int32_t kAllSlots = 5;

} // namespace

// Reads a pair of parameters, the kind at the index and the value right after it. With index 3,
// parameters 3 and 4 holding 1 and 20 give the value of variable 20; holding 0 and 20 they give
// 20.
int32_t TLcfgBaseScripter::ValueOperand(const TLcfEventScriptLine& line, int index) const
{
    const int32_t value = line.Param(index + 1);
    return line.Param(index) == 0 ? value : Context.Game->System->Variable(value);
}

// Needs Heroes and PartyInfo to be set, so callers check PartyPresent first. An empty party yields
// an empty list. A hero chosen by id is looked up among all heroes and need not be a member.
std::vector<TLcfgPlayerItem*> TLcfgBaseScripter::SelectHeroes(const TLcfEventScriptLine& line) const
{
    TLcfgPlayer& heroes = *Context.Heroes;
    switch (line.Param(0)) {
    case hsParty: {
        std::vector<TLcfgPlayerItem*> members;
        for (int i = 0; i < Context.PartyInfo->MemberCount(); ++i)
            if (TLcfgPlayerItem* hero = Context.PartyInfo->Member(i))
                members.push_back(hero);
        return members;
    }
    // Parameter 1 is the number of a variable, and the variable holds the hero's id.
    case hsHeroInVariable: return {&heroes.Lookup(Context.Game->System->Variable(line.Param(1)))};
    default: return {&heroes.Lookup(line.Param(1))};
    }
}

// The change is a plain function pointer, so the lambdas given to it cannot capture anything; the
// line and the interpreter reach them through the arguments. The list of heroes is fixed before
// the first change, and the check for a lost party follows the last one.
void TLcfgBaseScripter::ForEachHero(const TLcfEventScriptLine& line,
                                    void (*change)(TLcfgPlayerItem&, const TChangeArguments&))
{
    const TChangeArguments arguments{line, *this};
    for (TLcfgPlayerItem* hero : SelectHeroes(line))
        change(*hero, arguments);
    PartyChanged();
}

bool TLcfgBaseScripter::PartyPresent() const
{
    // Tools and some tests run scripts in a world without heroes.
    return Context.Heroes && Context.PartyInfo;
}

int32_t TLcfgBaseScripter::PartyOperand(int32_t kind, int32_t a, int32_t b) const
{
    // The save count comes from the system, so it is answered before the party check and works in
    // a world without heroes too.
    if (kind == 7 && a == 3)
        return Context.Game->System->SaveCount;
    if (!PartyPresent())
        return 0;
    const TLcfgPartyInfo& party = *Context.PartyInfo;
    // For an item, b chooses between the number carried (0) and the number equipped (1).
    if (kind == 4)
        return b == 0 ? party.ItemCount(a) : b == 1 ? party.EquippedCount(a) : 0;
    if (kind == 5) {
        const TLcfgPlayerItem& hero = Context.Heroes->Lookup(a);
        switch (b) {
        case 0: return hero.Level;
        case 1: return hero.Experience;
        case 2: return hero.Hp;
        case 3: return hero.Sp;
        case 4: return hero.MaxHp();
        case 5: return hero.MaxSp();
        case 6: return hero.Attack();
        case 7: return hero.Defense();
        case 8: return hero.Spirit();
        case 9: return hero.Agility();
        // Selectors 10 to 14 map to equipment slots 0 to 4, so 12 returns the item in slot 2.
        default: return b >= 10 && b <= 14 ? hero.EquippedItem(b - 10) : 0;
        }
    }
    // Every kind other than 4 and 5 ends up here and is answered by a alone. The two timers are
    // not adjacent: 1 is the first and 9 the second.
    switch (a) {
    case 0: return party.Money();
    case 1: return party.TimerSeconds(0);
    case 2: return party.MemberCount();
    case 4: return party.Battles;
    case 5: return party.Victories;
    case 6: return party.Defeats;
    case 7: return party.Escapes;
    case 9: return party.TimerSeconds(1);
    default: return 0; // 8, the music position, is the sound library's
    }
}

// Only files a request with the field; nothing ends during the command itself. In any scene other
// than the field, a fallen party is not reported from here.
void TLcfgBaseScripter::PartyChanged()
{
    TGameContext& game = *Context.Game;
    if (game.System->SceneNumber == snField && game.Field)
        game.Field->RequestGameOverCheck();
}

void TLcfgBaseScripter::Timer(const TLcfEventScriptLine& line)
{
    if (!PartyPresent())
        return;
    TLcfgPartyInfo& party = *Context.PartyInfo;
    // Exactly 1 selects the second timer; every other value means the first.
    const int which = line.Param(5) == 1 ? 1 : 0;
    switch (line.Param(0)) {
    // The time to set is the pair at parameters 1 and 2. The two flags at 3 and 4 are used only
    // when starting.
    case toSet: party.SetTimer(which, ValueOperand(line, 1)); break;
    case toStart: party.StartTimer(which, line.Param(3) != 0, line.Param(4) != 0); break;
    case toStop: party.StopTimer(which); break;
    default: break;
    }
    RefreshPages();
}

void TLcfgBaseScripter::ChangeMoney(const TLcfEventScriptLine& line)
{
    if (!PartyPresent())
        return;
    const int32_t amount = ValueOperand(line, 1);
    if (line.Param(0) == 0)
        Context.PartyInfo->GainMoney(amount);
    else
        Context.PartyInfo->LoseMoney(amount);
    RefreshPages();
}

void TLcfgBaseScripter::ChangeItems(const TLcfEventScriptLine& line)
{
    if (!PartyPresent())
        return;
    // Item and count are separate pairs, at 1 and 2 and at 3 and 4, so either can come from a
    // variable independently of the other.
    const int32_t item = ValueOperand(line, 1);
    const int32_t count = ValueOperand(line, 3);
    if (line.Param(0) == 0)
        Context.PartyInfo->AddItem(item, count);
    else
        Context.PartyInfo->RemoveItem(item, count);
    RefreshPages();
}

void TLcfgBaseScripter::ChangeParty(const TLcfEventScriptLine& line)
{
    if (!PartyPresent())
        return;
    const int32_t hero = ValueOperand(line, 1);
    if (line.Param(0) == 0)
        Context.PartyInfo->AddMember(hero);
    else
        Context.PartyInfo->RemoveMember(hero);
    // The map sprite is refreshed after the change of members, since it may now have to show
    // another hero. The game-over check comes last and sees the final party.
    if (Context.Game->Party)
        Context.Game->Party->RefreshSprite();
    RefreshPages();
    PartyChanged();
}

void TLcfgBaseScripter::ChangeHeroes(const TLcfEventScriptLine& line)
{
    if (!PartyPresent())
        return;
    using TArgs = TChangeArguments;
    // These commands share a layout: parameters 0 and 1 select the heroes. In those that add or
    // take away, parameter 2 is the operation, with 0 to add, and the details start at 3. Full
    // recovery needs only the selection.
    switch (line.Code) {
    case ecChangeExperience:
        ForEachHero(line, [](TLcfgPlayerItem& hero, const TArgs& a) {
            // The flag at parameter 5 is passed on only for a gain, here and for levels; for HP it
            // is passed on only for a loss.
            if (a.Line.Param(2) == 0)
                hero.GainExp(a.Value(3), a.Line.Param(5) != 0);
            else
                hero.LoseExp(a.Value(3));
        });
        break;
    case ecChangeLevel:
        ForEachHero(line, [](TLcfgPlayerItem& hero, const TArgs& a) {
            if (a.Line.Param(2) == 0)
                hero.LevelUp(a.Value(3), a.Line.Param(5) != 0);
            else
                hero.LevelDown(a.Value(3));
        });
        break;
    case ecChangeParameters:
        ForEachHero(line, [](TLcfgPlayerItem& hero, const TArgs& a) {
            // Parameter 3 names the attribute, so the amount's pair moves to 4 and 5. A decrease
            // is passed on as a negative amount.
            const int32_t amount = a.Value(4);
            hero.ChangeParameter(a.Line.Param(3), a.Line.Param(2) == 0 ? amount : -amount);
        });
        break;
    case ecChangeSkills:
        ForEachHero(line, [](TLcfgPlayerItem& hero, const TArgs& a) {
            if (a.Line.Param(2) == 0)
                hero.LearnSkill(a.Value(3));
            else
                hero.ForgetSkill(a.Value(3));
        });
        break;
    case ecChangeEquipment:
        ForEachHero(line, [](TLcfgPlayerItem& hero, const TArgs& a) {
            if (a.Line.Param(2) == 0) {
                const int32_t item = a.Value(3);
                // The slot is looked up for each hero, as the same item may go to different slots
                // or to none. A negative slot leaves that hero unchanged, and the return ends only
                // this hero's turn, not the loop.
                const int slot = hero.SlotForItem(item);
                if (slot >= 0)
                    hero.Equip(slot, item);
                return;
            }
            // When taking off, parameter 3 is a slot and not the start of a value pair. The value
            // 5 matches on every pass and so empties all slots; any other number outside the slots
            // matches nothing.
            const int32_t slot = a.Line.Param(3);
            for (int each = 0; each < EquipmentSlotCount; ++each)
                if (slot == kAllSlots || slot == each)
                    hero.Unequip(each);
        });
        break;
    case ecChangeHp:
        ForEachHero(line, [](TLcfgPlayerItem& hero, const TArgs& a) {
            if (a.Line.Param(2) == 0)
                hero.HealHp(a.Value(3));
            else
                hero.EventDamageHp(a.Value(3), a.Line.Param(5) != 0);
        });
        break;
    case ecChangeSp:
        ForEachHero(line, [](TLcfgPlayerItem& hero, const TArgs& a) {
            if (a.Line.Param(2) == 0)
                hero.GainSp(a.Value(3));
            else
                hero.LoseSp(a.Value(3));
        });
        break;
    case ecChangeCondition:
        ForEachHero(line, [](TLcfgPlayerItem& hero, const TArgs& a) {
            // The condition is always given directly by its number; there is no form that reads it
            // from a variable.
            if (a.Line.Param(2) == 0)
                hero.AddCondition(a.Line.Param(3));
            else
                hero.RemoveCondition(a.Line.Param(3));
        });
        break;
    case ecFullRecovery: ForEachHero(line, [](TLcfgPlayerItem& hero, const TArgs&) { hero.RecoverAll(); }); break;
    case ecDamageHeroes:
        ForEachHero(line, [](TLcfgPlayerItem& hero, const TArgs& a) {
            // The damage is worked out inside the loop, so each hero has their own defense, spirit
            // and random spread.
            hero.DamageHp(a.Scripter.EventDamage(hero, a.Line), true);
        });
        break;
    case ecChangeClass:
        ForEachHero(line, [](TLcfgPlayerItem& hero, const TArgs& a) {
            const TLcfEventScriptLine& l = a.Line;
            hero.ChangeClass(l.Param(2), l.Param(3) != 0, l.Param(4) != 0, l.Param(5), l.Param(6));
        });
        break;
    case ecChangeBattleCommands:
        ForEachHero(line, [](TLcfgPlayerItem& hero, const TArgs& a) {
            hero.ChangeBattleCommand(a.Line.Param(2), a.Line.Param(3) != 0);
        });
        break;
    default: break;
    }
}

int32_t TLcfgBaseScripter::EventDamage(const TLcfgPlayerItem& hero, const TLcfEventScriptLine& line) const
{
    // Each reduction is divided and truncated on its own. With 100 base damage, a defense rate of
    // 40 against 50 defense takes off 40 * 50 / 400 = 5, and a spirit rate of 20 against 80 spirit
    // takes off 1600 / 800 = 2, leaving 93.
    int32_t damage = line.Param(2) - line.Param(3) * hero.Defense() / 400 - line.Param(4) * hero.Spirit() / 800;
    damage = std::max(damage, 0);
    if (line.Param(5) > 0) {
        // The spread is tenths of the damage: 93 at a setting of 2 gives 18, and taking half of
        // it, 9, off the roll centres the result on 93. The minimum of 1 lets even a small or zero
        // damage vary.
        const int32_t spread = std::max(1, damage * line.Param(5) / 10);
        damage += Context.Game->Random->Next(spread + 1) - spread / 2;
    }
    // The variable receives the damage after the spread. With several heroes each one overwrites
    // it, so it ends up with the last hero's damage.
    if (line.Param(6) != 0)
        Context.Game->System->SetVariable(line.Param(7), damage);
    return damage;
}

void TLcfgBaseScripter::Combo(const TLcfEventScriptLine& line)
{
    if (!PartyPresent())
        return;
    const int32_t heroId = line.Param(0);
    // An id above the number of heroes in the database is ignored before it can reach the lookup.
    if (heroId > static_cast<int32_t>(Context.Game->DataBase->Players.Count()))
        return;
    TLcfgPlayerItem& hero = Context.Heroes->Lookup(heroId);
    hero.ComboCommand = line.Param(1);
    hero.ComboCount = line.Param(2);
}

void TLcfgBaseScripter::ChangeLooks(const TLcfEventScriptLine& line)
{
    if (!PartyPresent())
        return;
    // The hero is named directly by id here, with no party or variable form, and need not be a
    // party member.
    TLcfgPlayerItem& hero = Context.Heroes->Lookup(line.Param(0));
    switch (line.Code) {
    case ecChangeHeroName: hero.SetName(line.Text); break;
    case ecChangeHeroTitle: hero.SetTitle(line.Text); break;
    case ecChangeHeroSprite:
        // A transparent sprite is drawn at the translucent level.
        hero.SetCharSet(line.Text, line.Param(1), line.Param(2) != 0 ? 3 : 0);
        // The party's sprite on the map is refreshed too, as it may be showing the hero who has
        // just changed.
        if (Context.Game->Party)
            Context.Game->Party->RefreshSprite();
        break;
    case ecChangeHeroFace: hero.SetFace(line.Text, line.Param(1)); break;
    default: break;
    }
}

} // namespace tarnwell
