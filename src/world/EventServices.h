#pragma once

// What map events, common events, scripts and the message window need from
// the layers built above the map world: the script layer runs the parallel
// scripts; the party layer answers questions about money, items, heroes and
// timers. The game's owner object implements this; the defaults are those
// of a world without scripts and with an empty party (world tests).

#include <string>

namespace tarnwell {

class TLcfgScriptState;

class TEventServices {
public:
    virtual ~TEventServices() = default;

    // One frame's pass of the parallel script of an event page or a common
    // event.
    virtual void RunParallelPass(TLcfgScriptState& state) {}

    virtual int Money() const { return 0; }
    // In the inventory or worn by a party member.
    virtual bool OwnsItem(int item) const { return false; }
    virtual bool HeroInParty(int hero) const { return false; }
    // Whole seconds shown by timer 1 or 2.
    virtual int TimerSeconds(int timer) const { return 0; }
    // The hero's current name; 0 names the first party member. Empty for
    // nobody.
    virtual std::string HeroName(int hero) const { return {}; }
    virtual int HeroLevel(int hero) const { return 0; }
    virtual int HeroHp(int hero) const { return 0; }
    virtual bool HeroKnowsSkill(int hero, int skill) const { return false; }
    virtual bool HeroWears(int hero, int item) const { return false; }
    virtual bool HeroHasCondition(int hero, int condition) const { return false; }
};

} // namespace tarnwell
