#pragma once

// The heroes at run time: what the game has changed of each database hero
// (name, title, looks, level and experience, permanent parameter changes,
// skills, equipment, class, battle commands) on top of the database record,
// which stays the source of everything not overridden. One record per
// database hero, in the party or not.

#include "data/LD_System.h"
#include "party/LGD_Unit.h"

#include <array>
#include <cstdint>
#include <string>

namespace tarnwell {

class TLcfGrowthItem;
class TLcfItemItem;
class TLcfSkillItem;
class TLcfMessagePool;
class TLcfPlayerItem;
class TLcfgPartyInfo;
class TLcfgPlayer;

// Equipment slots are those of the database (TEquipSlot); slot 1 holds the
// second weapon of a two-weapon hero.
inline constexpr int EquipmentSlotCount = EquipSlotCount;
inline constexpr int HeroBattleCommandSlots = 7;

inline constexpr int32_t MaxExperience = 9999999;

// The name and title that mean "the database's": a single byte 0x01.
inline const std::string DataBaseText = std::string(1, '\x01');

// What a hero that fights on its own asks of the battle around it when it
// rates its skills and attacks; the battle scene answers from the troop and
// its damage rules.
class THeroSurroundings {
public:
    virtual ~THeroSurroundings() = default;
    virtual int PartySize() const = 0;
    // The member at a party position, or null.
    virtual TLcfgUnitItem* Hero(int position) const = 0;
    // Every troop position, hidden and fallen enemies included.
    virtual int EnemyCount() const = 0;
    virtual TLcfgUnitItem* Enemy(int position) const = 0;
    // A normal attack's damage before variance, criticals and defending.
    virtual int AttackDamage(const TLcfgUnitItem& attacker, const TLcfgUnitItem& target) const = 0;
    // A skill's effect value on the target, with the skill's variance.
    virtual int SkillEffectValue(const TLcfgUnitItem& user, const TLcfSkillItem& skill,
                                 const TLcfgUnitItem& target) const = 0;
};

class TLcfgPlayerItem : public TLcfgUnitItem {
public:
    TLcfgPlayerItem() { Clear(); }

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    // New-game state from the database record; needs the owner attached.
    void Clear() override;
    void AttachOwner(TLcfgPlayer* owner) { FOwner = owner; }

    // The database record of this hero.
    const TLcfPlayerItem& Hero() const;
    // The class whose growth data applies: the class record when the
    // override names one, else the hero record (which the editor fills with
    // the database class's data).
    const TLcfGrowthItem& Growth() const;
    // The class id for equipment rules: the override, or the hero's own.
    int32_t ClassId() const;

    // ----- names and looks -----
    std::string GetName() const override;
    void SetName(const std::string& name);
    std::string GetTitle() const;
    void SetTitle(const std::string& title);
    std::string CharSetName() const;
    int32_t CharSetIndex() const;
    int32_t CharSetTransparency() const;
    void SetCharSet(const std::string& name, int32_t index, int32_t transparency);
    std::string FaceName() const;
    int32_t FaceIndex() const;
    void SetFace(const std::string& name, int32_t index);
    int32_t BattlerSet() const;
    void SetBattlerSet(int32_t set);

    // ----- experience and levels -----
    int32_t ExpForLevel(int level) const;
    int MaxLevel() const;
    void GainExp(int32_t amount, bool show);
    void LoseExp(int32_t amount);
    void LevelUp(int levels, bool show);
    void LevelDown(int levels);
    void ChangeClass(int32_t jobId, bool resetLevel, bool show, int parameterMode, int skillMode);
    void ChangeParameter(int parameter, int32_t delta);
    // The curve value of a parameter at the current level.
    int32_t CurveValue(int parameter) const;

    // ----- skills -----
    void LearnSkill(int32_t skill);
    void ForgetSkill(int32_t skill);
    bool HasSkill(int32_t skill) const;
    int32_t SkillAt(int position) const;
    int SkillCount() const { return SkillCountValue; }

    // ----- equipment -----
    int32_t EquippedItem(int slot) const;
    bool CanEquip(int slot, int32_t item) const;
    void Equip(int slot, int32_t item);
    void Unequip(int slot) { Equip(slot, 0); }
    void SetEquipmentDirect(int slot, int32_t item);
    bool IsEquipped(int32_t item) const;
    // The slot an item's kind calls for when an event equips it, -1 none.
    int SlotForItem(int32_t item) const;
    void ApplyArmourConditions();
    int EquipCandidateCount(int slot) const;
    int32_t EquipCandidate(int slot, int n) const;

    // ----- battle -----
    int32_t BattleCommand(int position) const;
    void ChangeBattleCommand(int32_t command, bool add);
    // Damage and healing over steps; true when the screen should flash.
    bool StepConditionEffects(int32_t steps);
    // How much an automatic hero wants to use a skill, or to attack, in
    // the battle around it (0: not at all). The ratings without a target
    // carry a random fraction below 1 so that near ties go either way.
    double SkillRating(const TLcfSkillItem& skill) const;
    double SkillRatingOn(const TLcfSkillItem& skill, const TLcfgUnitItem& target) const;
    double AttackRating() const;
    double AttackRatingOn(const TLcfgUnitItem& target) const;

    // ----- the battler queries -----
    int32_t MaxHp() const override;
    int32_t MaxSp() const override;
    int32_t BaseAttack() const override;
    int32_t BaseDefense() const override;
    int32_t BaseSpirit() const override;
    int32_t BaseAgility() const override;
    int AttributeRank(int32_t attribute) const override;
    int ConditionRank(int32_t condition) const override;
    bool WeaponHasAttribute(int32_t attribute) const override;
    int32_t WeaponConditionChance(int32_t condition) const override;
    int32_t ConditionResistance(int32_t condition) const override;
    double CriticalChance() const override;
    int32_t HitRate() const override;
    bool HasStrongDefense() const override { return StrongDefense; }
    bool HasPreemptive() const override;
    bool HasDualAttack() const override;
    bool HasAttackAll() const override;
    bool IgnoresEvasion() const override;
    bool PreventsCritical() const override;
    bool RaisesEvasion() const override;
    bool HasHalfSpCost() const override;
    bool IgnoresTerrainDamage() const override;
    int32_t WeaponSpCost() const override;
    bool IsSameSide(const TLcfgUnitItem& other) const override { return other.IsHero(); }
    bool IsHero() const override { return true; }
    bool IsEnemy() const override { return false; }
    bool CanUseItem(int32_t item) const override;
    void ChooseAction() override;
    void RecoverAll() override;

    // The class the editor's item sets are read with (entry class + 1).
    bool MayWear(const TLcfItemItem& item) const;

    std::string Name = DataBaseText;
    std::string Title = DataBaseText;
    std::string SpriteName;
    int32_t SpriteIndex = 0;
    int32_t SpriteTransparency = 0;
    std::string FaceSpriteName;
    int32_t FaceSpriteIndex = 0;
    int32_t Level = 1;
    int32_t Experience = 0;
    // Max HP, max SP, attack, defense, spirit, agility.
    std::array<int32_t, 6> ParameterChanges{};
    std::array<uint16_t, EquipmentSlotCount> Equipment{};
    bool TwoWeapons = false;
    bool LockEquipment = false;
    bool AutoBattle = false;
    bool StrongDefense = false;
    int32_t BattlerSetOverride = 0;
    bool CustomCommands = false;
    std::array<int32_t, HeroBattleCommandSlots> BattleCommands{};
    bool ClassChanged = false;
    bool AutomaticThisBattle = false;
    int32_t LastCommand = 0;
    int32_t ComboCommand = 0;
    int32_t ComboCount = 1;

protected:
    bool ArmourHoldsCondition(int32_t condition) const override;

private:
    const TLcfItemItem* EquippedRecord(int slot) const;
    bool AnyWeapon(bool TLcfItemItem::*property) const;
    bool AnyArmour(bool TLcfItemItem::*property) const;
    int32_t EquipmentBonus(int32_t TLcfItemItem::*bonus) const;
    int32_t BaseParameter(int parameter, int32_t TLcfItemItem::*bonus) const;
    void AfflictArmourConditions(const TLcfItemItem& armour, bool anyKind);
    void RemoveArmourConditions(const TLcfItemItem& armour);
    void LearnUpTo(int fromLevel, int toLevel, bool levelOne, bool show);
    void LowerToMaxima();
    void ApplyTwoHandRule(int slot, bool returnToInventory);
    TLcfgPartyInfo* Inventory() const;
    TLcfMessagePool* Messages() const;
    const THeroSurroundings* Surroundings() const;
    // ChooseAction's parts.
    void AttackAtRandom(bool ownSide);
    void AimSkill(const TLcfSkillItem& skill);
    void AimAttack();
    bool IsFirstAliveEnemy(const TLcfgUnitItem& target) const;
    double RandomFraction() const;

    TLcfgPlayer* FOwner = nullptr;
    int32_t SkillCountValue = 0;
    TCatalogArray Skills;
};

// Every hero's run-time record, one per database hero.
class TLcfgPlayer : public TCatalogList<TLcfgPlayerItem> {
public:
    TLcfgPlayer() : TCatalogList("Event script referenced a hero that does not exist.") {}

    // The game's objects; the party's inventory takes and gives equipment,
    // the message pool shows level-ups.
    void Attach(const TGameContext* context, TLcfgPartyInfo* party, TLcfMessagePool* pool);
    const TGameContext* GameContext() const { return FContext; }
    TLcfgPartyInfo* PartyInfo() const { return FParty; }
    TLcfMessagePool* Pool() const { return FPool; }
    // The battle being fought, which automatic heroes look at; null outside.
    void AttachBattle(const THeroSurroundings* battle) { FBattle = battle; }
    const THeroSurroundings* Battle() const { return FBattle; }

    // New game: one cleared record per database hero.
    void Reset();
    // After loading: every record attached, and records made for heroes the
    // save does not know (a database that grew keeps working).
    void LoadFromStream(TStreamReader& stream) override;

private:
    void AttachItem(TLcfgPlayerItem& hero);

    const TGameContext* FContext = nullptr;
    TLcfgPartyInfo* FParty = nullptr;
    TLcfMessagePool* FPool = nullptr;
    const THeroSurroundings* FBattle = nullptr;
};

} // namespace tarnwell
