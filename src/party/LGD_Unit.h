#pragma once

// The run-time record of anything that fights: heroes and the enemies of the
// current troop. It holds what both share (HP, SP, battle modifiers,
// attribute shifts, conditions with their turn counters, the chosen action,
// the place and pose on the battle screen, rising numbers, flash and shake)
// and answers the questions battles and menus ask of any battler through
// virtual queries the two kinds fill in. It persists nothing itself: heroes
// save the shared fields in their own chunk table, enemies are never saved.

#include "data/Catalog.h"

#include <array>
#include <cstdint>
#include <string>

namespace tarnwell {

struct TGameContext;
class TLcfSkillItem;
class TLcfItemItem;
class TLcfStatusItem;

// What a battler's next turn does.
enum TUnitActionKind : uint8_t {
    akBasic = 0,
    akSkill = 1,
    akTransform = 2,
    akItem = 3,
    akNone = 4,
    akAutomatic = 5,
};

enum TUnitBasicAction : uint8_t {
    baAttack = 0,
    baDoubleAttack = 1,
    baDefend = 2,
    baObserve = 3,
    baCharge = 4,
    baSelfDestruct = 5,
    baEscape = 6,
    baNoAction = 7,
    baChangeRow = 8,
};

enum TUnitTargetType : uint8_t {
    ttNoTarget = 0,
    ttOneHero = 1,
    ttAllHeroes = 2,
    ttOneEnemy = 3,
    ttAllEnemies = 4,
};

// Battle poses the base record sets itself.
enum TUnitPose : uint8_t { upKnockedOut = 7, upCondition = 9, upIdle = 15 };

// The knock-out condition: afflicting it empties HP, removing it revives.
inline constexpr int32_t KnockOutCondition = 1;

// The action chosen for a battler's next turn.
struct TLcfgUnitActItem {
    uint8_t Kind = akNone;
    uint8_t Subkind = 0;
    int32_t SkillId = 0;
    int32_t TransformTarget = 0;
    int32_t ItemId = 0;
    int32_t SkillListTop = 0;
    int32_t SwitchOn = 0;
    int32_t SwitchOff = 0;
    uint8_t TargetType = ttNoTarget;
    int32_t TargetIndex = 0;

    void Reset() { *this = TLcfgUnitActItem{}; }
};

class TLcfgUnitItem : public TCatalogItem {
public:
    // Condition and skill checks read the database and the current scene.
    void Attach(const TGameContext* context) { Context = context; }
    const TGameContext* GameContext() const { return Context; }

    // Describes no chunk: heroes persist the shared fields themselves.
    void DefineField(uint32_t, TCatalogVarData&, bool) override {}
    void Clear() override;

    // ----- what heroes and enemies fill in -----
    virtual std::string GetName() const = 0;
    virtual int32_t MaxHp() const = 0;
    virtual int32_t MaxSp() const = 0;
    virtual int32_t BaseAttack() const = 0;
    virtual int32_t BaseDefense() const = 0;
    virtual int32_t BaseSpirit() const = 0;
    virtual int32_t BaseAgility() const = 0;
    // Ranks 0..4 stand for A..E.
    virtual int AttributeRank(int32_t attribute) const = 0;
    virtual int ConditionRank(int32_t condition) const = 0;
    virtual bool WeaponHasAttribute(int32_t) const { return false; }
    virtual int32_t WeaponConditionChance(int32_t) const { return 0; }
    virtual int32_t ConditionResistance(int32_t) const { return 0; }
    virtual double CriticalChance() const = 0;
    virtual int32_t HitRate() const = 0;
    virtual bool HasStrongDefense() const { return false; }
    virtual bool HasPreemptive() const { return false; }
    virtual bool HasDualAttack() const { return false; }
    virtual bool HasAttackAll() const { return false; }
    virtual bool IgnoresEvasion() const { return false; }
    virtual bool PreventsCritical() const { return false; }
    virtual bool RaisesEvasion() const { return false; }
    virtual bool HasHalfSpCost() const { return false; }
    virtual bool IgnoresTerrainDamage() const { return false; }
    virtual int32_t WeaponSpCost() const { return 0; }
    virtual bool IsSameSide(const TLcfgUnitItem& other) const = 0;
    virtual bool IsHero() const = 0;
    virtual bool IsEnemy() const = 0;
    virtual bool CanUseItem(int32_t) const { return false; }
    virtual bool CanUseSkill(int32_t skill) const;
    virtual void ChooseAction() = 0;

    // ----- effective parameters -----
    int32_t Attack() const;
    int32_t Defense() const;
    int32_t Spirit() const;
    int32_t Agility() const;
    // The lowest hit rate among the conditions held, 100 when none is lower.
    int32_t HitRateFactor() const;

    // ----- conditions -----
    // Turns afflicted; 0 when not afflicted or for ids outside the table.
    int ConditionTurns(int32_t condition) const;
    void SetConditionTurns(int32_t condition, int turns);
    bool HasCondition(int32_t condition) const { return ConditionTurns(condition) > 0; }
    void AddCondition(int32_t condition);
    virtual void RemoveCondition(int32_t condition);
    // The condition shown for the battler: highest priority, then higher id.
    int32_t TopCondition() const;
    std::string TopConditionName() const;
    int32_t TopConditionColor() const;
    void UpdateShownConditions();
    virtual void RecoverAll();
    void LeaveBattle();
    // The number of entries of the condition table (the turn counters' size).
    int ConditionSlots() const { return static_cast<int>(ConditionTurnsData.Length<uint16_t>()); }

    bool CanAct() const;
    bool AttacksEnemies() const;
    bool AttacksAllies() const;
    bool IsCommandable() const { return CanAct() && !AttacksEnemies() && !AttacksAllies(); }
    bool IsIncapacitated() const;
    bool Avoids() const;
    bool Reflects() const;
    bool EquipmentLocked() const;
    bool IsAlive() const { return Present && Hp > 0; }

    // ----- HP and SP; each returns the real change -----
    int32_t HealHp(int32_t amount);
    int32_t DamageHp(int32_t amount, bool mayKill);
    // The event command's damage: the number only shows when HP fell.
    int32_t EventDamageHp(int32_t amount, bool mayKill);
    int32_t DamageHpNonLethal(int32_t amount);
    int32_t GainSp(int32_t amount);
    int32_t LoseSp(int32_t amount);
    // Parameter 2 attack, 3 defense, 4 spirit, 5 agility.
    int32_t ChangeModifier(int parameter, int32_t delta);

    // ----- attribute shifts -----
    int AttributeShift(int32_t attribute) const;
    int EffectiveAttributeRank(int32_t attribute) const;
    bool WeakenAttribute(int32_t attribute);
    bool StrengthenAttribute(int32_t attribute);
    void DropAttributeShifts() { AttributeShifts.Clear(); }

    int32_t SkillSpCost(const TLcfSkillItem& skill) const;
    bool SkillWouldAffect(const TLcfSkillItem& skill) const;

    // ----- presentation -----
    void ShowNumber(int32_t value, int color);
    // How far above its place the rising number is drawn; false while hidden.
    bool NumberShown(int& rise) const;
    void StartFlash(int red, int green, int blue, double level, int frames);
    void StartShake(int power, int speed, int frames);
    // One frame of the number, flash and shake.
    void UpdateEffects();

    // System font colours of the status displays.
    int HpColor() const;
    int SpColor() const;

    bool Present = true;
    TLcfgUnitActItem Action;
    int32_t Hp = 0;
    int32_t Sp = 0;
    std::array<int32_t, 4> Modifiers{}; // attack, defense, spirit, agility
    bool Charged = false;
    int32_t Gauge = 0;
    int32_t Facing = 0;
    int32_t FrameCounter = 0;
    uint8_t Pose = upIdle;
    int32_t PositionX = 0, PositionY = 0;
    int32_t HomeX = 0, HomeY = 0;
    int32_t TargetX = 0, TargetY = 0;
    int32_t ShownRow = 0;
    int32_t Row = 0;
    int32_t NumberTimer = 0;
    int32_t NumberValue = 0;
    int NumberColor = 0;
    int FlashRed = 0, FlashGreen = 0, FlashBlue = 0;
    double FlashLevel = 0;
    int FlashFrames = 0;
    int32_t ShakePower = 0, ShakeSpeed = 0, ShakeOffset = 0, ShakeFrames = 0;
    int32_t TurnsTaken = 0;
    uint8_t ActingKind = 0;
    int32_t QueueState = 0;
    // Heroes: -1 the database's class; otherwise a class id, 0 none.
    int32_t ClassOverride = -1;
    std::array<int32_t, 5> ShownConditions{};

protected:
    const TLcfStatusItem* Condition(int32_t id) const;
    // Whether the battle scene runs now.
    bool InBattle() const;
    bool InMenu() const;
    // Recomputed pose for heroes after a condition change in battle.
    void RecomputePose();
    // Armour of a hero that holds the condition; the base holds nothing.
    virtual bool ArmourHoldsCondition(int32_t) const { return false; }
    // The battle-only parts after a knock-out.
    void ResetAfterKnockOut();

    const TGameContext* Context = nullptr;
    // One 16-bit entry per condition id from 1; grown to the table's size.
    TCatalogArray ConditionTurnsData;
    int32_t ConditionTurnsCount = 0;
    // Shift + 1 per attribute id from 1 (so 0..2 is -1..+1).
    TCatalogArray AttributeShifts;

private:
    int32_t EffectiveParameter(int32_t base, int parameter) const;
    bool AnyCondition(bool (*test)(const TLcfStatusItem&)) const;
    int32_t PriorityOf(int32_t condition) const;
};

} // namespace tarnwell
