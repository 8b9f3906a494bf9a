#pragma once

#include <string>

namespace tarnwell {

// The sprite of the first party member.
struct TMemberSprite {
    std::string Name;
    int Index = 0;
    int Transparency = 0;
};

// What the party sprite and the field need of the party's members, who
// live in the layer above the world. Without members (a world on its own)
// the party is empty: no sprite, nobody hurt, nobody dead.
class TPartyMembers {
public:
    virtual ~TPartyMembers() = default;

    virtual int Size() const = 0;
    virtual TMemberSprite FirstMemberSprite() const = 0;
    // One step: the party's step counter and each member's per-step effects.
    virtual void Stepped() = 0;
    // Terrain damage D (negative heals) on every member; the number of
    // members that took damage.
    virtual int ApplyTerrainDamage(int damage) = 0;
    virtual bool AllDead() const = 0;
    virtual void Recover() = 0;
};

} // namespace tarnwell
