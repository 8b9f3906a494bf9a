/*
 * Keeps a battler's HP, SP, conditions, battle modifiers and attribute shifts within their limits,
 * and steps its rising number, flash and shake frame by frame. A condition is held while its turn
 * counter is above 0; parameter getters, restriction queries and skill checks read the counters on
 * the spot, while Pose and ShownConditions are stored and need their update calls. HP and
 * knock-out are tied both ways: lethal damage goes through AddCondition, and RemoveCondition gives
 * back 1 HP. The attached context supplies condition records and the current scene; without it
 * AddCondition does nothing.
 */
#include "party/LGD_Unit.h"

#include "data/DataBaseObj.h"
#include "graphics/AuroraTables.h"
#include "party/SkillUse.h"
#include "world/GameContext.h"
#include "world/LGD_System.h"

#include <algorithm>
#include <cmath>

namespace tarnwell {

namespace {

// Rising-number timers: a heal shows after 16 frames, a survived hit after
// 24, a lethal one at once (the number is drawn below 128).
constexpr int32_t kHealTimer = 191;
constexpr int32_t kHitTimer = 223;
constexpr int32_t kLethalTimer = 127;
constexpr int kHealColor = 9;

// Must match the size of ShownConditions, which is indexed up to this count.
constexpr int kShownConditionSlots = 5;
// Stands for "no condition below" in the sealing scans.
constexpr int32_t kNoSealLimit = 11;

// Takes 64-bit input so that callers can add or subtract two 32-bit values without overflow before
// the limits apply. low must not exceed high, or std::clamp is undefined.
int32_t Clamp(int64_t value, int64_t low, int64_t high)
{
    return static_cast<int32_t>(std::clamp(value, low, high));
}

} // namespace

void TLcfgUnitItem::Clear()
{
    TCatalogItem::Clear();
    Present = true;
    Action.Reset();
    Hp = Sp = 0;
    Modifiers = {};
    AttributeShifts.Clear();
    ConditionTurnsData.Clear();
    ConditionTurnsCount = 0;
    Charged = false;
    ShownRow = Row = 0;
    NumberTimer = 0;
    ActingKind = 0;
    QueueState = 0;
    ClassOverride = -1;
    ShownConditions = {};
}

const TLcfStatusItem* TLcfgUnitItem::Condition(int32_t id) const
{
    return Context ? Context->DataBase->Statuses.Find(id) : nullptr;
}

// Answers false while no context or system is there, so condition changes then follow the path
// outside battle.
bool TLcfgUnitItem::InBattle() const
{
    return Context && Context->System && Context->System->SceneNumber == snBattle;
}

bool TLcfgUnitItem::InMenu() const
{
    return Context && Context->System && Context->System->SceneNumber == snMenu;
}

// ----- parameters -----

int32_t TLcfgUnitItem::EffectiveParameter(int32_t base, int parameter) const
{
    // The sum is held to 1..9999 before a condition acts on it, so halving 1 gives 0, and a base
    // of 9000 with +500 doubles to 19000.
    const int32_t value = Clamp(int64_t{base} + Modifiers[parameter], 1, 9999);
    const int slots = ConditionSlots();
    for (int32_t id = 1; id <= slots; ++id) {
        if (!HasCondition(id))
            continue;
        const TLcfStatusItem* condition = Condition(id);
        if (!condition)
            continue;
        // The order has to match Modifiers and parameter 0..3, or a condition would act on the
        // wrong parameter.
        const bool affects[] = {condition->AffectsAttack, condition->AffectsDefense, condition->AffectsSpirit,
                                condition->AffectsAgility};
        if (!affects[parameter])
            continue;
        // The first affecting condition decides alone; a doubled value may
        // pass 9999 on purpose.
        if (condition->Effect == 0)
            return value / 2;
        if (condition->Effect == 1)
            return value * 2;
        return value;
    }
    return value;
}

int32_t TLcfgUnitItem::Attack() const
{
    return EffectiveParameter(BaseAttack(), 0);
}
int32_t TLcfgUnitItem::Defense() const
{
    return EffectiveParameter(BaseDefense(), 1);
}
int32_t TLcfgUnitItem::Spirit() const
{
    return EffectiveParameter(BaseSpirit(), 2);
}
int32_t TLcfgUnitItem::Agility() const
{
    return EffectiveParameter(BaseAgility(), 3);
}

int32_t TLcfgUnitItem::HitRateFactor() const
{
    // Conditions do not multiply: rates of 80 and 50 give 50, and a rate above 100 changes
    // nothing.
    int32_t lowest = 100;
    for (int32_t id = 1; id <= ConditionSlots(); ++id)
        if (const TLcfStatusItem* condition = HasCondition(id) ? Condition(id) : nullptr)
            lowest = std::min(lowest, condition->HitRate);
    return lowest;
}

// ----- conditions -----

int TLcfgUnitItem::ConditionTurns(int32_t condition) const
{
    // Ids start at 1 but the counters at index 0; without this check id 0 would wrap to a huge
    // index.
    if (condition < 1 || condition > ConditionSlots())
        return 0;
    return ConditionTurnsData.At<uint16_t>(static_cast<size_t>(condition - 1));
}

void TLcfgUnitItem::SetConditionTurns(int32_t condition, int turns)
{
    // The larger of the two sizes is the limit, so counters beyond the database's table can still
    // be changed. Other ids are ignored.
    const int tableSize = Context ? static_cast<int>(Context->DataBase->Statuses.Count()) : 0;
    if (condition < 1 || condition > std::max(tableSize, ConditionSlots()))
        return;
    // The counters grow to the whole table at once, as the saved count says
    // how many conditions the save knew.
    if (ConditionSlots() < tableSize)
        ConditionTurnsData.Put<uint16_t>(static_cast<size_t>(tableSize - 1), 0);
    // An entry has 16 bits. Without the clamp a count of 65536 would wrap to 0 and the condition
    // would no longer be held.
    ConditionTurnsData.Put<uint16_t>(static_cast<size_t>(condition - 1),
                                     static_cast<uint16_t>(std::clamp(turns, 0, 0xFFFF)));
    ConditionTurnsCount = ConditionSlots();
}

int32_t TLcfgUnitItem::PriorityOf(int32_t condition) const
{
    const TLcfStatusItem* record = Condition(condition);
    return record ? record->Priority : 0;
}

// Stores the condition, lets priorities decide which ones stay, and in battle then adjusts the
// pose and the pending action. The added condition may itself be gone on return, and one already
// held starts again at 1 turn.
void TLcfgUnitItem::AddCondition(int32_t condition)
{
    if (!Condition(condition))
        return;
    SetConditionTurns(condition, 1);
    if (condition == KnockOutCondition)
        Hp = 0;
    // Taken once before anything is removed, so the outcome does not hang on id order. With a
    // highest priority of 60, a condition of 50 goes and one of 51 stays.
    int32_t highest = 0;
    for (int32_t id = 1; id <= ConditionSlots(); ++id)
        if (HasCondition(id))
            highest = std::max(highest, PriorityOf(id));
    // A much stronger condition pushes weaker ones out, the new one too.
    for (int32_t id = 1; id <= ConditionSlots(); ++id)
        if (HasCondition(id) && PriorityOf(id) <= highest - 10)
            RemoveCondition(id);
    if (!InBattle())
        return;
    Pose = upCondition;
    // A forced attack cancels the charge, and an enemy chooses again. This comes before the CanAct
    // test, so a battler that cannot act ends with akNone whatever was just chosen.
    if ((AttacksEnemies() || AttacksAllies()) && Action.Kind != akAutomatic) {
        Charged = false;
        if (IsEnemy())
            ChooseAction();
    }
    if (!CanAct()) {
        Charged = false;
        Action.Kind = akNone;
    }
    // The new condition may seal the skill already chosen, so it is checked again against the
    // conditions now held.
    if (Action.Kind == akSkill && !CanUseSkill(Action.SkillId)) {
        Charged = false;
        Action.Kind = akNone;
    }
    // Runs last so that the knocked-out pose replaces the upCondition set above.
    if (Hp == 0)
        ResetAfterKnockOut();
}

void TLcfgUnitItem::ResetAfterKnockOut()
{
    Pose = upKnockedOut;
    Modifiers = {};
    DropAttributeShifts();
    Charged = false;
    Gauge = 0;
}

void TLcfgUnitItem::RemoveCondition(int32_t condition)
{
    const TLcfStatusItem* record = Condition(condition);
    // Armour can refuse the removal: for Kind 1 in every scene, for other kinds only in battle.
    // Callers cannot assume that the condition is gone afterwards.
    if (record && ArmourHoldsCondition(condition) && (record->Kind == 1 || InBattle()))
        return;
    // Read before the counter drops to 0, because both queries look at held conditions. The action
    // is reset only when the last forced-attack condition goes.
    const bool wasRestricted = AttacksEnemies() || AttacksAllies();
    SetConditionTurns(condition, 0);
    // A battler at 0 HP comes back with 1; one that has more keeps it.
    if (condition == KnockOutCondition)
        Hp = std::max(Hp, 1);
    if (!InBattle())
        return;
    if (wasRestricted && !AttacksEnemies() && !AttacksAllies())
        Action.Kind = akNone;
    if (IsHero())
        RecomputePose();
}

void TLcfgUnitItem::RecomputePose()
{
    const int32_t top = TopCondition();
    Pose = top == 0 ? upIdle : top == KnockOutCondition ? upKnockedOut : upCondition;
}

int32_t TLcfgUnitItem::TopCondition() const
{
    // 0 means that nothing is held. The first held condition is taken whatever its priority, so
    // even a negative one is reported.
    int32_t top = 0;
    int32_t topPriority = 0;
    for (int32_t id = 1; id <= ConditionSlots(); ++id) {
        if (!HasCondition(id))
            continue;
        const int32_t priority = PriorityOf(id);
        // Ascending ids with >=: on equal priority the higher id wins.
        if (top == 0 || priority >= topPriority) {
            top = id;
            topPriority = priority;
        }
    }
    return top;
}

std::string TLcfgUnitItem::TopConditionName() const
{
    if (const TLcfStatusItem* record = Condition(TopCondition()))
        return record->Name;
    return Context ? Context->DataBase->Vocabulary.Term(0x7E) : std::string();
}

int32_t TLcfgUnitItem::TopConditionColor() const
{
    const TLcfStatusItem* record = Condition(TopCondition());
    return record ? record->Colour : 0;
}

// Each pass picks the strongest condition not yet listed, so slot 0 agrees with TopCondition and
// unused slots at the end stay 0. Ids 2, 4 and 7 with priorities 50, 80 and 50 give 4, 7, 2, 0, 0.
void TLcfgUnitItem::UpdateShownConditions()
{
    ShownConditions = {};
    for (int slot = 0; slot < kShownConditionSlots; ++slot) {
        int32_t best = 0;
        int32_t bestPriority = 0;
        for (int32_t id = 1; id <= ConditionSlots(); ++id) {
            if (!HasCondition(id) ||
                std::find(ShownConditions.begin(), ShownConditions.end(), id) != ShownConditions.end())
                continue;
            if (best == 0 || PriorityOf(id) >= bestPriority) {
                best = id;
                bestPriority = PriorityOf(id);
            }
        }
        ShownConditions[slot] = best;
    }
}

// Zeroes the counters directly instead of calling RemoveCondition, so armour keeps nothing in
// place and Pose and Action stay as they are.
void TLcfgUnitItem::RecoverAll()
{
    for (int32_t id = 1; id <= ConditionSlots(); ++id)
        ConditionTurnsData.Put<uint16_t>(static_cast<size_t>(id - 1), 0);
    Hp = MaxHp();
    Sp = MaxSp();
}

void TLcfgUnitItem::LeaveBattle()
{
    Action.Reset();
    Modifiers = {};
    for (int32_t id = 1; id <= ConditionSlots(); ++id) {
        // Conditions of Kind 0 end with the battle, and so do others that have a chance to release
        // by themselves. The removal goes through RemoveCondition, so armour may still keep one.
        const TLcfStatusItem* record = HasCondition(id) ? Condition(id) : nullptr;
        if (record && (record->Kind == 0 || record->AutoReleaseChance > 0))
            RemoveCondition(id);
    }
    DropAttributeShifts();
    Charged = false;
    QueueState = 0;
}

// The test is a plain function pointer, so the lambdas passed in must not capture anything. Held
// ids without a record are skipped.
bool TLcfgUnitItem::AnyCondition(bool (*test)(const TLcfStatusItem&)) const
{
    for (int32_t id = 1; id <= ConditionSlots(); ++id)
        if (const TLcfStatusItem* record = HasCondition(id) ? Condition(id) : nullptr; record && test(*record))
            return true;
    return false;
}

bool TLcfgUnitItem::CanAct() const
{
    return !AnyCondition([](const TLcfStatusItem& c) { return c.Restriction == srCannotAct; });
}

bool TLcfgUnitItem::AttacksEnemies() const
{
    return AnyCondition([](const TLcfStatusItem& c) { return c.Restriction == srAttackEnemies; });
}

bool TLcfgUnitItem::AttacksAllies() const
{
    return AnyCondition([](const TLcfStatusItem& c) { return c.Restriction == srAttackAllies; });
}

// One and the same condition must meet both tests: a battler stopped only by a condition with a
// release chance of 20 cannot act, yet is not incapacitated.
bool TLcfgUnitItem::IsIncapacitated() const
{
    return AnyCondition(
        [](const TLcfStatusItem& c) { return c.Restriction == srCannotAct && c.AutoReleaseChance == 0; });
}

bool TLcfgUnitItem::Avoids() const
{
    return AnyCondition([](const TLcfStatusItem& c) { return c.AvoidsAttacks; });
}

bool TLcfgUnitItem::Reflects() const
{
    return AnyCondition([](const TLcfStatusItem& c) { return c.ReflectsSkills; });
}

bool TLcfgUnitItem::EquipmentLocked() const
{
    return AnyCondition([](const TLcfStatusItem& c) { return c.LocksEquipment; });
}

// ----- HP and SP -----

int32_t TLcfgUnitItem::HealHp(int32_t amount)
{
    // Healing does not revive: the knock-out condition has to be removed first, which brings HP to
    // 1.
    if (Hp == 0)
        return 0;
    const int32_t before = Hp;
    // The lower limit of 1 keeps a negative amount from emptying HP. At 90 of 100 HP, a heal of 30
    // shows 30 but returns 10.
    Hp = Clamp(int64_t{Hp} + amount, 1, std::max(1, MaxHp()));
    NumberTimer = kHealTimer;
    ShowNumber(amount, kHealColor);
    return Hp - before;
}

// The number shows the full amount, while the return value is the HP really lost. At 30 HP, a hit
// of 50 shows 50 and returns 30, or 29 if mayKill is false and 1 HP remains.
int32_t TLcfgUnitItem::DamageHp(int32_t amount, bool mayKill)
{
    if (Hp == 0)
        return 0;
    const int32_t before = Hp;
    const int32_t left = Clamp(int64_t{Hp} - amount, 0, MaxHp());
    if (left > 0) {
        Hp = left;
        NumberTimer = kHitTimer;
    } else {
        if (mayKill)
            AddCondition(KnockOutCondition);
        // Set again after AddCondition, which returns without touching HP when the database has no
        // knock-out record.
        Hp = mayKill ? 0 : 1;
        NumberTimer = kLethalTimer;
    }
    ShowNumber(amount, 0);
    return before - Hp;
}

// Unlike DamageHp, shows the real loss when mayKill is false: at 30 HP, 50 damage shows 29, but 50
// if it may kill. At 1 HP without mayKill nothing falls and no number starts.
int32_t TLcfgUnitItem::EventDamageHp(int32_t amount, bool mayKill)
{
    if (Hp == 0)
        return 0;
    const int32_t before = Hp;
    const int32_t left = Clamp(int64_t{Hp} - amount, 0, MaxHp());
    if (left > 0)
        Hp = left;
    else if (mayKill) {
        AddCondition(KnockOutCondition);
        Hp = 0;
    } else
        Hp = 1;
    const int32_t decrease = before - Hp;
    if (decrease > 0) {
        NumberTimer = kLethalTimer;
        ShowNumber(mayKill ? amount : decrease, 0);
    }
    return decrease;
}

int32_t TLcfgUnitItem::DamageHpNonLethal(int32_t amount)
{
    // Needed because the lower limit of 1 below would otherwise give HP back to a battler still
    // knocked out.
    if (Hp == 0)
        return 0;
    const int32_t before = Hp;
    Hp = std::max(1, Clamp(int64_t{Hp} - amount, 0, MaxHp()));
    const int32_t decrease = before - Hp;
    if (decrease > 0) {
        NumberTimer = kLethalTimer;
        ShowNumber(decrease, 0);
    }
    return decrease;
}

// Has no knock-out check, unlike the HP methods, so SP changes at 0 HP too.
int32_t TLcfgUnitItem::GainSp(int32_t amount)
{
    const int32_t before = Sp;
    Sp = Clamp(int64_t{Sp} + amount, 0, std::max(0, MaxSp()));
    return Sp - before;
}

int32_t TLcfgUnitItem::LoseSp(int32_t amount)
{
    const int32_t before = Sp;
    Sp = Clamp(int64_t{Sp} - amount, 0, std::max(0, MaxSp()));
    return before - Sp;
}

int32_t TLcfgUnitItem::ChangeModifier(int parameter, int32_t delta)
{
    int32_t base = 0;
    // Parameters 2..5 map to Modifiers 0..3; other values leave before the index is formed.
    switch (parameter) {
    case 2: base = BaseAttack(); break;
    case 3: base = BaseDefense(); break;
    case 4: base = BaseSpirit(); break;
    case 5: base = BaseAgility(); break;
    default: return 0;
    }
    int32_t& modifier = Modifiers[parameter - 2];
    const int32_t before = modifier;
    // With a base of 50 the modifier stays within -25..50, so the sum runs from half to double the
    // base. At 40, a delta of 30 gives 50 and returns 10.
    modifier = Clamp(int64_t{modifier} + delta, -(base / 2), base);
    return modifier - before;
}

// ----- attribute shifts -----

int TLcfgUnitItem::AttributeShift(int32_t attribute) const
{
    // Ids beyond the array's end have not been shifted yet and read as 0.
    if (attribute < 1 || static_cast<size_t>(attribute) > AttributeShifts.Length<uint16_t>())
        return 0;
    return AttributeShifts.At<uint16_t>(static_cast<size_t>(attribute - 1)) - 1;
}

int TLcfgUnitItem::EffectiveAttributeRank(int32_t attribute) const
{
    return AttributeRank(attribute) + AttributeShift(attribute);
}

bool TLcfgUnitItem::WeakenAttribute(int32_t attribute)
{
    const int shift = AttributeShift(attribute);
    // Refusing rank 0 and an existing -1 keeps the shifted rank from falling below 0 and the shift
    // within one step.
    if (AttributeRank(attribute) < 1 || shift < 0)
        return false;
    const int tableSize = Context ? static_cast<int>(Context->DataBase->Attribs.Count()) : 0;
    if (attribute < 1 || attribute > tableSize)
        return false;
    // New entries hold 1, no shift.
    for (size_t i = AttributeShifts.Length<uint16_t>(); i < static_cast<size_t>(tableSize); ++i)
        AttributeShifts.Put<uint16_t>(i, 1);
    // Entries hold shift + 1, so writing the old shift lowers it by one: +1 writes 1, no shift,
    // and 0 writes 0, which reads as -1.
    AttributeShifts.Put<uint16_t>(static_cast<size_t>(attribute - 1), static_cast<uint16_t>(shift));
    return true;
}

bool TLcfgUnitItem::StrengthenAttribute(int32_t attribute)
{
    const int shift = AttributeShift(attribute);
    // The mirror of WeakenAttribute: rank 4 cannot rise, and a shift of +1 is not raised again.
    if (AttributeRank(attribute) > 3 || shift > 0)
        return false;
    const int tableSize = Context ? static_cast<int>(Context->DataBase->Attribs.Count()) : 0;
    if (attribute < 1 || attribute > tableSize)
        return false;
    for (size_t i = AttributeShifts.Length<uint16_t>(); i < static_cast<size_t>(tableSize); ++i)
        AttributeShifts.Put<uint16_t>(i, 1);
    // Raises the shift by one in stored form: -1 writes 1, no shift, and 0 writes 2, which reads
    // as +1.
    AttributeShifts.Put<uint16_t>(static_cast<size_t>(attribute - 1), static_cast<uint16_t>(shift + 2));
    return true;
}

// ----- skills -----

int32_t TLcfgUnitItem::SkillSpCost(const TLcfSkillItem& skill) const
{
    // Halving rounds differently for the two kinds of cost: 7 percent of 250 SP is 17 and halves
    // to 8, while a fixed cost of 7 halves to 4.
    if (skill.CostInPercent) {
        const int32_t cost = static_cast<int32_t>(int64_t{MaxSp()} * skill.PercentCost / 100);
        return HasHalfSpCost() ? cost / 2 : cost;
    }
    return HasHalfSpCost() ? (skill.SpCost + 1) / 2 : skill.SpCost;
}

bool TLcfgUnitItem::CanUseSkill(int32_t skillId) const
{
    if (skillId == 0 || !Context)
        return false;
    const TLcfSkillItem& skill = Context->DataBase->Skills.Lookup(skillId);
    if (SkillSpCost(skill) > Sp)
        return false;
    // Several sealing conditions combine to the lowest limit: with 5 and 3, a skill of influence 3
    // is refused and one of 2 passes.
    int32_t attackLimit = kNoSealLimit;
    int32_t spiritLimit = kNoSealLimit;
    for (int32_t id = 1; id <= ConditionSlots(); ++id) {
        const TLcfStatusItem* record = HasCondition(id) ? Condition(id) : nullptr;
        if (!record)
            continue;
        if (record->LimitsByAttackInfluence)
            attackLimit = std::min(attackLimit, record->AttackInfluenceLimit);
        if (record->LimitsBySpiritInfluence)
            spiritLimit = std::min(spiritLimit, record->SpiritInfluenceLimit);
    }
    if (skill.AttackInfluence >= attackLimit || skill.SpiritInfluence >= spiritLimit)
        return false;
    if (IsHero() && !skill.ChangesAttributes) {
        // Physical attributes of a skill come from the weapon in hand.
        const TLcfAttrib& attributes = Context->DataBase->Attribs;
        for (int32_t id = 1; id <= skill.AttributeCount; ++id) {
            // Attributes unknown to the database or of another Type do not count; the first one of
            // Type 0 that the weapon lacks refuses the skill.
            const TLcfAttribItem* attribute = attributes.Find(id);
            if (skill.HasAttribute(id) && attribute && attribute->Type == 0 && !WeaponHasAttribute(id))
                return false;
        }
    }
    // The scene has the last word: outside menu and battle the skill is refused even though it
    // passed the checks above.
    if (InMenu())
        return SkillUsableInMenu(*Context, skill);
    if (InBattle())
        return SkillUsableInBattle(skill);
    return false;
}

bool TLcfgUnitItem::SkillWouldAffect(const TLcfSkillItem& skill) const
{
    if (skill.Type == stSwitch)
        return true;
    if (skill.Type == stTeleport || skill.Type == stEscape)
        return false;
    if (skill.Scope == scOneEnemy || skill.Scope == scAllEnemies)
        return IsAlive();
    // Has to precede the parameter tests, which would accept a plain healing skill for a
    // knocked-out battler.
    if (Hp == 0)
        return skill.HasCondition(KnockOutCondition);
    // Current values are not compared, so a healing skill counts even at full HP.
    if (skill.AffectsHp || skill.AffectsSp || skill.AffectsAttack || skill.AffectsDefense || skill.AffectsSpirit ||
        skill.AffectsAgility)
        return true;
    for (int32_t id = 1; id <= ConditionSlots(); ++id)
        if (HasCondition(id) && skill.HasCondition(id))
            return true;
    if (skill.ChangesAttributes)
        for (int32_t id = 1; id <= skill.AttributeCount; ++id)
            if (skill.HasAttribute(id))
                return true;
    return false;
}

// ----- presentation -----

void TLcfgUnitItem::ShowNumber(int32_t value, int color)
{
    NumberValue = value;
    NumberColor = color;
}

bool TLcfgUnitItem::NumberShown(int& rise) const
{
    // The timer counts down: from 128 up it is still waiting, 127..1 is visible, and 0 or less is
    // over. rise is not written while hidden, so read it only after true.
    if (NumberTimer <= 0 || NumberTimer >= 128)
        return false;
    rise = static_cast<int>(std::trunc(8 * SineTable[static_cast<size_t>(NumberTimer) & 0xFF]));
    return true;
}

void TLcfgUnitItem::StartFlash(int red, int green, int blue, double level, int frames)
{
    FlashRed = red;
    FlashGreen = green;
    FlashBlue = blue;
    FlashLevel = level;
    FlashFrames = frames;
}

void TLcfgUnitItem::StartShake(int power, int speed, int frames)
{
    ShakePower = power;
    ShakeSpeed = speed;
    ShakeFrames = frames;
}

void TLcfgUnitItem::UpdateEffects()
{
    // From 191 it takes 16 calls to reach 127; the steps from 127 to 3 then give 32 visible
    // frames, and -1 ends the number.
    if (NumberTimer > 0)
        NumberTimer -= 4;
    if (FlashFrames > 0) {
        --FlashFrames;
        // The counter is already one lower, so adding 1 gives the frames that were left. This
        // makes the fade even: level 30 over 3 frames goes 20, 10, 0.
        FlashLevel -= FlashLevel / (FlashFrames + 1);
    }
    // The shake is handled last because this return would skip whatever followed it.
    if (ShakeFrames <= 0) {
        ShakeOffset = 0;
        return;
    }
    // The wave position follows from the frames left: 10 frames at speed 5 give 10 * 7 * 4 = 280,
    // which wraps to 24.
    const int phase = (ShakeFrames * (ShakeSpeed + 2) * 4) % 256;
    const int32_t target = static_cast<int32_t>(
        std::trunc(SineTable[static_cast<size_t>(phase)] * (ShakePower * 2 + 1)));
    // Limits how far the offset moves towards the target in one frame. Power 4 and speed 5 give 5,
    // so at most 6 with the extra 1, which keeps it moving when the division gives 0.
    const int32_t step = ShakePower * ShakeSpeed / 4;
    ShakeOffset = std::max(ShakeOffset - step - 1, std::min(ShakeOffset + step + 1, target));
    --ShakeFrames;
}

int TLcfgUnitItem::HpColor() const
{
    if (Hp == 0)
        return 5;
    // The quarter is rounded down: with 50 maximum HP it is 12, so 12 gets colour 4 and 13 gets 0.
    return Hp <= MaxHp() / 4 ? 4 : 0;
}

int TLcfgUnitItem::SpColor() const
{
    // Without the first test a battler with no SP at all would count as low, as 0 <= 0 holds.
    return MaxSp() > 0 && Sp <= MaxSp() / 4 ? 4 : 0;
}

} // namespace tarnwell
