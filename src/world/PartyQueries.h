#pragma once

namespace tarnwell {

// What event page conditions and the interpreter's conditions ask about the
// party, its belongings and its timers, which live in the layer above the
// world. Without an answer (a world on its own) every such condition fails.
class TPartyQueries {
public:
    virtual ~TPartyQueries() = default;

    virtual int Money() const = 0;
    // In the inventory or worn by a party member.
    virtual bool OwnsItem(int item) const = 0;
    virtual bool HeroInParty(int hero) const = 0;
    // Whole seconds shown by timer 1 or 2.
    virtual int TimerSeconds(int timer) const = 0;
    virtual int HeroLevel(int hero) const = 0;
    virtual int HeroHp(int hero) const = 0;
    virtual bool HeroKnowsSkill(int hero, int skill) const = 0;
    virtual bool HeroWears(int hero, int item) const = 0;
    virtual bool HeroHasCondition(int hero, int condition) const = 0;
};

} // namespace tarnwell
