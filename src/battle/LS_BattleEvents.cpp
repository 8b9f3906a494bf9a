// The troop's battle event pages: when they are asked to start, and which
// of them may.

#include "battle/LS_Battle.h"
#include "data/DataBaseObj.h"
#include "media/MultiInput.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "ui/MessageWindow.h"
#include "world/GameContext.h"
#include "world/LGD_System.h"

namespace tarnwell {

namespace {

// When pages are asked, in the interpreter's own numbering.
enum TPageTiming : int { ptAfterAction = 0, ptBeforeAction = 1, ptPartyCommand = 2 };

int PageTiming(int timing)
{
    switch (timing) {
    case btBeforeAction: return ptBeforeAction;
    case btPartyCommand: return ptPartyCommand;
    // Any timing other than the two above, btAfterAction included, is asked as after an action.
    default: return ptAfterAction;
    }
}

// The editor's turn condition "A + B x": turn A, then every B turns (B 0:
// turn A only).
bool TurnMatches(int turn, int a, int b)
{
    if (b == 0)
        return turn == a;
    // With A 5 and B 3 this holds on turns 5, 8 and 11; turn 2 has the same remainder, and only
    // the first test keeps it out.
    return turn >= a && turn % b == a % b;
}

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

int Percent(int value, int maximum)
{
    // The division drops the fraction, so 1 of 300 counts as 0 percent; a maximum of 0 also gives
    // 0 instead of dividing by zero.
    return maximum > 0 ? value * 100 / maximum : 0;
}

} // namespace

// Runs pages one at a time: each pass lets the interpreter finish, then asks StartPages for
// another page, until none starts.
void TLcfBattleScene::RunBattleEvents(TLcfgUnitItem* subject, int timing)
{
    // After an action the call gives up while a message or script is still active; the other
    // timings go on and wait in the loop.
    if (timing == btAfterAction && (BattleMessage.IsOpen() || Message.IsOpen() || FInterpreter.IsRunning()))
        return;
    CheckBattleEnd();
    for (;;) {
        while (FInterpreter.IsRunning())
            RunFrame();
        if (Game.System->SceneNumber == snGameOver)
            throw ELcfBattleEnd();
        // The frames just run may have decided the battle, so its end is tested again before
        // another page can start.
        CheckBattleEnd();
        if (!StartPages(subject, PageTiming(timing)))
            return;
    }
}

// Starts at most one page, the first in the troop's order that qualifies, and returns whether it
// did. The script is only queued here; RunBattleEvents runs the frames.
bool TLcfBattleScene::StartPages(TLcfgUnitItem* subject, int timing)
{
    const TLcfMonGroupItem* troop = Game.DataBase->MonGroups.Find(Troop.TroopId);
    if (!troop)
        return false;
    // Stays null for an enemy or for no subject, so command pages cannot match then.
    const TLcfgPlayerItem* hero = subject && subject->IsHero() ? dynamic_cast<TLcfgPlayerItem*>(subject) : nullptr;
    for (const TLcfBattleEventPageItem& page : troop->Pages) {
        const TLcfBattleEventTrigger& trigger = page.Trigger;
        const uint16_t flags = trigger.Flags();
        // A page with no condition set never starts.
        if (flags == 0 || FInterpreter.PageDone(page.Id()))
            continue;
        const bool commandPage = (flags & btHeroCommand) != 0;
        const bool commandMatches = hero && hero->Id() == trigger.CommandHero && hero->LastCommand == trigger.Command;
        bool starts = false;
        if (timing == ptBeforeAction)
            starts = commandPage && commandMatches;
        else if (PageConditionsHold(page) && (subject || !(flags & (btEnemyHp | btHeroHp))))
            starts = timing == ptPartyCommand ? !commandPage : !commandPage || commandMatches;
        if (!starts)
            continue;
        FInterpreterState.PushFrame(0, page.Script);
        // Without this mark, a page whose conditions still hold would be started again on the next
        // pass of RunBattleEvents.
        FInterpreter.SetPageDone(page.Id());
        FEventRunning = true;
        return true;
    }
    return false;
}

// Every condition whose flag is set must hold, and unset ones are ignored. The hero command is not
// tested here but in StartPages.
bool TLcfBattleScene::PageConditionsHold(const TLcfBattleEventPageItem& page) const
{
    const TLcfBattleEventTrigger& t = page.Trigger;
    const uint16_t flags = t.Flags();
    const TLcfgSystem& system = *Game.System;
    if ((flags & btSwitchA) && system.Switch(t.SwitchA) == 0)
        return false;
    if ((flags & btSwitchB) && system.Switch(t.SwitchB) == 0)
        return false;
    if ((flags & btVariable) && system.Variable(t.Variable) < t.Value)
        return false;
    if ((flags & btTurn) && !TurnMatches(Party.TurnCount, t.TurnA, t.TurnB))
        return false;
    if ((flags & btPartyValue) && !InRange(PartyDepletion(), t.PartyValueLow, t.PartyValueHigh))
        return false;
    if (flags & btEnemyHp) {
        // The index comes from the page's data, so it is checked before Troop.At uses it; an enemy
        // outside the troop fails the condition.
        if (t.Enemy < 0 || t.Enemy >= Troop.Size())
            return false;
        const TLcfgMonsterItem& enemy = Troop.At(t.Enemy);
        if (!InRange(Percent(enemy.Hp, enemy.MaxHp()), t.EnemyHpLow, t.EnemyHpHigh))
            return false;
    }
    if (flags & btHeroHp) {
        // Stays null when the hero is not in the party, which fails the condition.
        const TLcfgPlayerItem* hero = nullptr;
        for (int i = 0; i < Party.MemberCount(); ++i)
            if (Party.Member(i)->Id() == t.Hero)
                hero = Party.Member(i);
        if (!hero || !InRange(Percent(hero->Hp, hero->MaxHp()), t.HeroHpLow, t.HeroHpHigh))
            return false;
    }
    if (flags & btEnemyTurns) {
        if (t.TurnsEnemy < 0 || t.TurnsEnemy >= Troop.Size() ||
            !TurnMatches(Troop.At(t.TurnsEnemy).TurnsTaken, t.EnemyTurnsA, t.EnemyTurnsB))
            return false;
    }
    if (flags & btHeroTurns) {
        // Searched in Heroes, not among the party's members as for the HP condition above.
        const TLcfgPlayerItem* hero = Heroes.Find(t.TurnsHero);
        if (!hero || !TurnMatches(hero->TurnsTaken, t.HeroTurnsA, t.HeroTurnsB))
            return false;
    }
    return true;
}

} // namespace tarnwell
