/*
 * Keeps each hero's lasting state as differences from the database: names and looks fall back to
 * the hero's record, and parameters are a level curve plus stored changes and worn gear. Growth
 * picks the record behind curves, skills and ranks, either the hero's own or that of a class, so a
 * class change reaches nearly everything computed here. Experience drives the level, and the level
 * drives curves and skills learnt. Equipping trades items with the party's inventory, reached
 * through the owning list. That list must attach a hero before clearing it, because the starting
 * values come from the database.
 */
#include "party/LGD_Player.h"

#include "data/DataBaseObj.h"
#include "party/LGD_PartyInfo.h"
#include "ui/MessagePool.h"
#include "world/GameContext.h"
#include "world/LGD_System.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarnwell {

namespace {

// Written whatever they hold; Clear puts the real new-game values in.
constexpr int32_t AlwaysWritten = 2147483647;

// No editor goes near this many levels; a script asking for two billion
// level-ups must not loop that often to find the experience it means.
constexpr int kLevelLoopLimit = 1 << 17;

// Passed to Vocabulary.Term for the wording of the messages about levels gained and skills learnt.
constexpr uint32_t kTermLevel = 0x7B;
constexpr uint32_t kTermLevelUp = 0x24;
constexpr uint32_t kTermSkillLearned = 0x25;

// Relies on the item types from shield to accessory standing in one unbroken run.
bool IsArmour(const TLcfItemItem& item)
{
    return item.Type >= itShield && item.Type <= itAccessory;
}

} // namespace

// ----- persistence -----

void TLcfgPlayerItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    // Each call handles the one field with this id. A default often stands for "as in the
    // database": DataBaseText for name and title, -1 for the class, 0 for the battler.
    switch (id) {
    case 0x01: field.DefineText("name", Name, false, DataBaseText.c_str()); break;
    case 0x02: field.DefineText("title", Title, false, DataBaseText.c_str()); break;
    case 0x0B: field.DefineText("spriteName", SpriteName, true); break;
    case 0x0C: field.DefineInteger("spriteIndex", SpriteIndex, 0); break;
    case 0x0D: field.DefineInteger("spriteTransparency", SpriteTransparency, 0); break;
    case 0x15: field.DefineText("faceName", FaceSpriteName, true); break;
    case 0x16: field.DefineInteger("faceIndex", FaceSpriteIndex, 0); break;
    case 0x1F: field.DefineInteger("level", Level, AlwaysWritten); break;
    case 0x20: field.DefineInteger("experience", Experience, AlwaysWritten); break;
    case 0x21: field.DefineInteger("maxHpChange", ParameterChanges[paMaxHp], AlwaysWritten); break;
    case 0x22: field.DefineInteger("maxSpChange", ParameterChanges[paMaxSp], AlwaysWritten); break;
    case 0x29: field.DefineInteger("attackChange", ParameterChanges[paAttack], 0); break;
    case 0x2A: field.DefineInteger("defenseChange", ParameterChanges[paDefense], 0); break;
    case 0x2B: field.DefineInteger("spiritChange", ParameterChanges[paSpirit], 0); break;
    case 0x2C: field.DefineInteger("agilityChange", ParameterChanges[paAgility], 0); break;
    case 0x33: field.DefineInteger("skillCount", SkillCountValue, AlwaysWritten); break;
    // Reading takes the array as it comes; writing has to say how many entries count. The
    // conditions below work the same way.
    case 0x34:
        if (reading)
            field.DefineArray<uint16_t>("skills", Skills);
        else
            field.DefineArray<uint16_t>("skills", Skills, SkillCountValue);
        break;
    case 0x3D: field.DefineBlock("equipment", Equipment); break;
    case 0x47: field.DefineInteger("hp", Hp, AlwaysWritten); break;
    case 0x48: field.DefineInteger("sp", Sp, AlwaysWritten); break;
    case 0x50: field.DefineBlock("battleCommands", BattleCommands); break;
    case 0x51: field.DefineInteger("conditionCount", ConditionTurnsCount, 0); break;
    case 0x52:
        if (reading)
            field.DefineArray<uint16_t>("conditions", ConditionTurnsData);
        else
            field.DefineArray<uint16_t>("conditions", ConditionTurnsData, ConditionTurnsCount);
        break;
    case 0x53: field.DefineFlag("customCommands", CustomCommands, false); break;
    case 0x5A: field.DefineInteger("classOverride", ClassOverride, -1); break;
    case 0x5B: field.DefineInteger("row", Row, 0); break;
    case 0x5C: field.DefineFlag("twoWeapons", TwoWeapons, false); break;
    case 0x5D: field.DefineFlag("lockEquipment", LockEquipment, false); break;
    case 0x5E: field.DefineFlag("autoBattle", AutoBattle, false); break;
    case 0x5F: field.DefineFlag("strongDefense", StrongDefense, false); break;
    case 0x60: field.DefineInteger("battlerSetOverride", BattlerSetOverride, 0); break;
    }
}

// Puts the hero into its new-game state. Without a context, or with an id the database lacks, it
// stays a blank hero of level 1 with no HP.
void TLcfgPlayerItem::Clear()
{
    TLcfgUnitItem::Clear();
    Level = 1;
    Experience = 0;
    ParameterChanges = {};
    SkillCountValue = 0;
    Skills.Clear();
    Hp = Sp = 0;
    BattleCommands.fill(-1);
    ClassChanged = false;
    AutomaticThisBattle = false;
    LastCommand = 0;
    ComboCommand = 0;
    ComboCount = 1;
    if (!Context || !Context->DataBase->Players.Find(Id()))
        return;
    const TLcfPlayerItem& hero = Hero();
    // The level comes first, since experience, the curves and the skills below are all taken at
    // this level.
    Level = std::max(1, hero.InitialLevel);
    Experience = ExpForLevel(Level);
    Hp = CurveValue(paMaxHp);
    Sp = CurveValue(paMaxSp);
    // Set before the equipment, because CanEquip asks TwoWeapons what the shield slot may hold.
    TwoWeapons = hero.TwoWeapons;
    LockEquipment = hero.LockEquipment;
    AutoBattle = hero.AutoBattle;
    StrongDefense = hero.StrongDefense;
    for (const TLcfLearningItem& entry : hero.Skills)
        if (entry.Level <= Level)
            LearnSkill(entry.Skill);
    for (int slot = 0; slot < EquipmentSlotCount; ++slot) {
        const int32_t item = hero.InitialEquipment[slot];
        if (item == 0 || !CanEquip(slot, item))
            continue;
        // Written straight into the slot: starting gear does not come out of the party's
        // inventory. Pieces the hero may not wear were passed over above.
        Equipment[slot] = static_cast<uint16_t>(item);
        const TLcfItemItem& record = Context->DataBase->Items.Lookup(item);
        if (IsArmour(record) && record.ConditionMode == 1)
            AfflictArmourConditions(record, InBattle());
    }
}

// ----- the database records -----

const TLcfPlayerItem& TLcfgPlayerItem::Hero() const
{
    // Looked up on each call and not stored, so the hero must have been attached and its id must
    // exist in the database.
    return Context->DataBase->Players.Lookup(Id());
}

const TLcfGrowthItem& TLcfgPlayerItem::Growth() const
{
    // Both -1, no override, and 0, no class, use the hero's own record; only a positive id leads
    // to a class.
    if (ClassOverride > 0)
        return Context->DataBase->Jobs.Lookup(ClassOverride);
    return Hero();
}

// Here -1 and 0 differ: -1 gives the class the database sets for the hero, while 0 stays 0 and
// means none.
int32_t TLcfgPlayerItem::ClassId() const
{
    return ClassOverride < 0 ? Hero().Job : ClassOverride;
}

// Null until the list has taken the hero in, and also when the list has no party, so callers test
// it.
TLcfgPartyInfo* TLcfgPlayerItem::Inventory() const
{
    return FOwner ? FOwner->PartyInfo() : nullptr;
}

// Null when there is nowhere to show messages; callers then carry on in silence.
TLcfMessagePool* TLcfgPlayerItem::Messages() const
{
    return FOwner ? FOwner->Pool() : nullptr;
}

// ----- names and looks -----

std::string TLcfgPlayerItem::GetName() const
{
    return Name == DataBaseText ? Hero().Name : Name;
}

void TLcfgPlayerItem::SetName(const std::string& name)
{
    // The database's own name is stored as "the database's", so a later
    // rename in the database still shows through.
    Name = name == Hero().Name ? DataBaseText : name;
}

std::string TLcfgPlayerItem::GetTitle() const
{
    return Title == DataBaseText ? Hero().Title : Title;
}

void TLcfgPlayerItem::SetTitle(const std::string& title)
{
    Title = title == Hero().Title ? DataBaseText : title;
}

std::string TLcfgPlayerItem::CharSetName() const
{
    // An empty sprite name is the sign for "the database's look". The index and the transparency
    // test the name as well, so all three switch together.
    return SpriteName.empty() ? Hero().CharSet : SpriteName;
}

int32_t TLcfgPlayerItem::CharSetIndex() const
{
    return SpriteName.empty() ? Hero().CharIndex : SpriteIndex;
}

int32_t TLcfgPlayerItem::CharSetTransparency() const
{
    if (SpriteName.empty())
        return Hero().Translucent ? 3 : 0;
    return SpriteTransparency;
}

void TLcfgPlayerItem::SetCharSet(const std::string& name, int32_t index, int32_t transparency)
{
    const TLcfPlayerItem& hero = Hero();
    // The look is stored only when one of its three parts differs from the record. Choosing the
    // record's own look again clears the stored one, so later changes in the database show.
    const bool same = name == hero.CharSet && index == hero.CharIndex && transparency == (hero.Translucent ? 3 : 0);
    SpriteName = same ? std::string() : name;
    SpriteIndex = same ? 0 : index;
    SpriteTransparency = same ? 0 : transparency;
}

std::string TLcfgPlayerItem::FaceName() const
{
    return FaceSpriteName.empty() ? Hero().FaceSet : FaceSpriteName;
}

int32_t TLcfgPlayerItem::FaceIndex() const
{
    return FaceSpriteName.empty() ? Hero().FaceIndex : FaceSpriteIndex;
}

void TLcfgPlayerItem::SetFace(const std::string& name, int32_t index)
{
    // The same rule as for the sprite: name and index are both stored or both left to the
    // database.
    const bool same = name == Hero().FaceSet && index == Hero().FaceIndex;
    FaceSpriteName = same ? std::string() : name;
    FaceSpriteIndex = same ? 0 : index;
}

int32_t TLcfgPlayerItem::BattlerSet() const
{
    return BattlerSetOverride == 0 ? Hero().BattlerAnimation : BattlerSetOverride;
}

void TLcfgPlayerItem::SetBattlerSet(int32_t set)
{
    // 0 stands for the database's own battler, so picking that one again removes the override.
    BattlerSetOverride = set == Hero().BattlerAnimation ? 0 : set;
}

// ----- experience and levels -----

int32_t TLcfgPlayerItem::ExpForLevel(int level) const
{
    // Returns the total experience at which a level begins, not the step from the level before.
    // Level 1 and anything below begin at 0.
    if (level < 2)
        return 0;
    const TLcfGrowthItem& growth = Growth();
    const double step = static_cast<double>(growth.ExpBase) + growth.ExpCorrection;
    double total = 0;
    const int last = std::min(level - 1, kLevelLoopLimit);
    for (int k = 1; k <= last; ++k) {
        // Each step is larger than the last by ExpIncrease. With a base of 30, no correction and
        // an increase of 30, the steps are 60 and 90, so level 3 begins at 150.
        total += step + static_cast<double>(k) * growth.ExpIncrease;
        // Stops as soon as the limit is passed, which also keeps the total within what the cast
        // below can hold.
        if (total > MaxExperience)
            return MaxExperience;
    }
    return static_cast<int32_t>(std::trunc(total));
}

int TLcfgPlayerItem::MaxLevel() const
{
    // The hero's own record sets the limit, even while a class supplies the curves.
    return std::max(1, Hero().MaxLevel);
}

int32_t TLcfgPlayerItem::CurveValue(int parameter) const
{
    const TLcfGrowthItem& growth = Growth();
    // Older files store 50 levels while heroes may reach 99: past the last
    // stored level a hero keeps that level's values.
    const int stored = growth.CurveLevelCount();
    // With 50 stored levels, a hero of level 70 reads entry 50.
    return growth.Curve(parameter, std::min(Level, stored));
}

// Learns what falls due after fromLevel up to and including toLevel: from 4 to 7 takes the entries
// of levels 5, 6 and 7.
void TLcfgPlayerItem::LearnUpTo(int fromLevel, int toLevel, bool levelOne, bool show)
{
    for (const TLcfLearningItem& entry : Growth().Skills) {
        // A range that starts at level 1 leaves out the entries of level 1 itself; levelOne adds
        // them for a hero who has just taken a class.
        const bool due = (entry.Level > fromLevel && entry.Level <= toLevel) || (levelOne && entry.Level == 1);
        if (!due || HasSkill(entry.Skill))
            continue;
        LearnSkill(entry.Skill);
        if (show && Messages())
            if (const TLcfSkillItem* skill = Context->DataBase->Skills.Find(entry.Skill))
                Messages()->Add(skill->Name + Context->DataBase->Vocabulary.Term(kTermSkillLearned));
    }
}

// Only ever lowers. It follows each change of level or of a stored parameter, so that HP and SP do
// not stay above a maximum that has dropped.
void TLcfgPlayerItem::LowerToMaxima()
{
    Hp = std::min(Hp, MaxHp());
    Sp = std::min(Sp, MaxSp());
}

void TLcfgPlayerItem::GainExp(int32_t amount, bool show)
{
    const int oldLevel = Level;
    // Added in 64 bits, so a large amount stops at the limit instead of wrapping to a negative
    // total.
    Experience = static_cast<int32_t>(std::clamp<int64_t>(int64_t{Experience} + amount, 0, MaxExperience));
    // One gain can carry the hero over several levels. The level stops at its maximum while
    // experience may still grow.
    while (Level < MaxLevel() && Experience >= ExpForLevel(Level + 1))
        ++Level;
    // ClassChanged lets ChangeClass come through here even when the level does not rise, as for a
    // hero who starts again at level 1.
    if (Level > oldLevel || ClassChanged) {
        const TLcfVocabulary& terms = Context->DataBase->Vocabulary;
        // Folds the test for a message pool into show, so the calls below need not repeat it.
        show = show && Messages();
        if (show) {
            // Two spaces after the name; 0x01 is the message window's
            // 3-pixel space.
            Messages()->Add(GetName() + "  " + terms.Term(kTermLevel) + "\x01" + std::to_string(Level) + "\x01" +
                            terms.Term(kTermLevelUp));
        }
        LearnUpTo(oldLevel, Level, ClassChanged && ClassOverride > 0, show);
        // An empty message closes the group. A rise from 3 to 6 gives one line about level 6, then
        // the skills, then this.
        if (show)
            Messages()->Add(std::string());
    }
    LowerToMaxima();
}

void TLcfgPlayerItem::LoseExp(int32_t amount)
{
    Experience = static_cast<int32_t>(std::clamp<int64_t>(int64_t{Experience} - amount, 0, MaxExperience));
    // Falls while the total is below where the current level begins: if level 3 begins at 150,
    // then 149 means level 2. Skills already learnt are kept.
    while (Level > 1 && Experience < ExpForLevel(Level))
        --Level;
    LowerToMaxima();
}

void TLcfgPlayerItem::LevelUp(int levels, bool show)
{
    // Goes through experience, so the hero lands on the exact start of the target level: with
    // level 3 beginning at 150, a hero at 100 moves to 150, not further. GainExp still holds the
    // level to its maximum.
    const int target = static_cast<int>(std::clamp<int64_t>(int64_t{Level} + levels, 1, kLevelLoopLimit));
    GainExp(ExpForLevel(target) - Experience, show);
}

void TLcfgPlayerItem::LevelDown(int levels)
{
    // The target may go down to 0, which needs no experience, just as level 1; the hero ends at
    // level 1. What was earned towards the next level is lost.
    const int target = static_cast<int>(std::clamp<int64_t>(int64_t{Level} - levels, 0, kLevelLoopLimit));
    LoseExp(Experience - ExpForLevel(target));
}

void TLcfgPlayerItem::ChangeParameter(int parameter, int32_t delta)
{
    if (parameter < 0 || parameter >= ParameterCount)
        return;
    // The limit is for the stored change, not for the resulting value, which the parameter's own
    // method clamps again.
    const int64_t limit = parameter == paMaxHp ? 9999 : 999;
    int32_t& change = ParameterChanges[parameter];
    change = static_cast<int32_t>(std::clamp<int64_t>(int64_t{change} + delta, -limit, limit));
    LowerToMaxima();
}

// Switches the class by going down to level 1 and, unless the level is reset, climbing back with
// the new record. Old values are saved first; then parameterMode decides what becomes of the
// parameters and skillMode what becomes of the skills.
void TLcfgPlayerItem::ChangeClass(int32_t jobId, bool resetLevel, bool show, int parameterMode, int skillMode)
{
    const int32_t oldOverride = ClassOverride;
    const int oldLevel = Level;
    const TCatalogArray oldSkills = Skills;
    const int32_t oldSkillCount = SkillCountValue;
    const int32_t oldHp = Hp;
    const int32_t oldSp = Sp;
    // Has to be taken before the override changes, since each of these reads the current class,
    // level and gear.
    const std::array<int32_t, ParameterCount> before{MaxHp(), MaxSp(), Attack(), Defense(), Spirit(), Agility()};

    ClassOverride = jobId;
    // Stays set through the climb below, where GainExp looks at it, and is cleared at the very
    // end.
    ClassChanged = oldOverride != jobId;
    // Id 0 means no class, so the hero's own record supplies the values. The cast gives both
    // branches the same type.
    const TLcfGrowthItem& source = jobId == 0 ? static_cast<const TLcfGrowthItem&>(Hero())
                                              : Context->DataBase->Jobs.Lookup(jobId);
    TwoWeapons = source.TwoWeapons;
    LockEquipment = source.LockEquipment;
    AutoBattle = source.AutoBattle;
    StrongDefense = source.StrongDefense;
    BattlerSetOverride = source.BattlerAnimation;
    for (int slot = 0; slot < HeroBattleCommandSlots; ++slot)
        BattleCommands[slot] = source.BattleCommand(slot);
    // Makes BattleCommand read the entries just copied.
    CustomCommands = true;

    if (ClassChanged) {
        for (int slot = 0; slot < EquipmentSlotCount; ++slot)
            Unequip(slot);
        // Emptied so that the climb fills the list from the new record alone; the old one waits in
        // oldSkills.
        Skills.Clear();
        SkillCountValue = 0;
    }
    // Takes a hero of level 99 or lower to level 1.
    LevelDown(98);
    const bool learnShown = show && skillMode > 0 && ClassChanged;
    // From level 1 this climbs back to the old level: a hero of level 12 gains 11. At level 1 it
    // gains nothing, but still learns through ClassChanged.
    if (!resetLevel)
        LevelUp(oldLevel - 1, learnShown);
    else if (skillMode > 0 && ClassChanged) {
        for (const TLcfLearningItem& entry : Context->DataBase->Jobs.Lookup(jobId).Skills) {
            if (entry.Level != 1 || HasSkill(entry.Skill))
                continue;
            LearnSkill(entry.Skill);
            if (show && Messages())
                if (const TLcfSkillItem* skill = Context->DataBase->Skills.Find(entry.Skill))
                    Messages()->Add(skill->Name + Context->DataBase->Vocabulary.Term(kTermSkillLearned));
        }
    }

    // Mode 0 puts the old list back, whatever the climb taught. Mode 2 adds the old skills to the
    // new ones, and LearnSkill skips those in both. Other modes leave the list as the climb made
    // it.
    if (skillMode == 0) {
        Skills = oldSkills;
        SkillCountValue = oldSkillCount;
    } else if (skillMode == 2) {
        for (int32_t i = 0; i < oldSkillCount; ++i)
            LearnSkill(oldSkills.At<uint16_t>(static_cast<size_t>(i)));
    }

    // Reads the parameters anew on each call, so it sees the new class and the changes already
    // made by the loop below.
    const auto now = [this](int parameter) {
        const std::array<int32_t, ParameterCount> values{MaxHp(), MaxSp(), Attack(), Defense(), Spirit(), Agility()};
        return values[parameter];
    };
    switch (parameterMode) {
    case 0:
    case 1:
        // ChangeParameter adds to what is stored, so it gets the distance to the goal. In mode 1,
        // an attack of 81 aims at 40; if it now reads 60, the change is -20.
        for (int p = 0; p < ParameterCount; ++p)
            ChangeParameter(p, (parameterMode == 0 ? before[p] : before[p] / 2) - now(p));
        break;
    case 2: {
        // Cleared first because ChangeParameter adds. The hero then keeps its level but has the
        // class's level 1 values: 20 at level 1 and 65 now store -45.
        ParameterChanges = {};
        const TLcfJobItem& job = Context->DataBase->Jobs.Lookup(jobId);
        const int stored = job.CurveLevelCount();
        for (int p = 0; p < ParameterCount; ++p)
            ChangeParameter(p, job.Curve(p, 1) - job.Curve(p, std::min(Level, stored)));
        break;
    }
    case 3: ParameterChanges = {}; break;
    }
    // The way down to level 1 may have cut HP and SP, so the saved values are put back, held
    // within the new maxima.
    Hp = std::clamp(oldHp, 1, std::max(1, MaxHp()));
    Sp = std::clamp(oldSp, 0, std::max(0, MaxSp()));
    ClassChanged = false;
}

// ----- skills -----

void TLcfgPlayerItem::LearnSkill(int32_t skill)
{
    // The list stays sorted and free of duplicates. Ids must fit the 16-bit entries; 0 means no
    // skill.
    if (skill <= 0 || skill > 0xFFFF || HasSkill(skill))
        return;
    int32_t at = 0;
    while (at < SkillCountValue && SkillAt(at) < skill)
        ++at;
    // Moves from the end downwards so nothing is overwritten unread. Learning 5 with 3 and 8 known
    // shifts 8 up and leaves position 1 free. The count rises only afterwards.
    for (int32_t i = SkillCountValue; i > at; --i)
        Skills.Put<uint16_t>(static_cast<size_t>(i), static_cast<uint16_t>(SkillAt(i - 1)));
    Skills.Put<uint16_t>(static_cast<size_t>(at), static_cast<uint16_t>(skill));
    ++SkillCountValue;
}

void TLcfgPlayerItem::ForgetSkill(int32_t skill)
{
    for (int32_t at = 0; at < SkillCountValue; ++at) {
        if (SkillAt(at) != skill)
            continue;
        for (int32_t i = at; i + 1 < SkillCountValue; ++i)
            Skills.Put<uint16_t>(static_cast<size_t>(i), static_cast<uint16_t>(SkillAt(i + 1)));
        --SkillCountValue;
        // Two bytes for each skill id.
        Skills.Bytes.resize(static_cast<size_t>(SkillCountValue) * 2);
        return;
    }
}

bool TLcfgPlayerItem::HasSkill(int32_t skill) const
{
    for (int32_t i = 0; i < SkillCountValue; ++i)
        if (SkillAt(i) == skill)
            return true;
    return false;
}

int32_t TLcfgPlayerItem::SkillAt(int position) const
{
    if (position < 0 || position >= SkillCountValue)
        return 0;
    return Skills.At<uint16_t>(static_cast<size_t>(position));
}

// ----- equipment -----

int32_t TLcfgPlayerItem::EquippedItem(int slot) const
{
    return slot >= 0 && slot < EquipmentSlotCount ? Equipment[slot] : 0;
}

const TLcfItemItem* TLcfgPlayerItem::EquippedRecord(int slot) const
{
    // Null both for an empty slot and for an item the database lacks, so one test covers the two.
    const int32_t item = EquippedItem(slot);
    return item ? Context->DataBase->Items.Find(item) : nullptr;
}

// The class list keeps its first entry for heroes without a class, hence the + 1: class 0 asks for
// entry 1 and class 3 for entry 4. Hero ids are used as they are.
bool TLcfgPlayerItem::MayWear(const TLcfItemItem& item) const
{
    // Entries past what the editor stored allow.
    if (Context->DataBase->System.EquipmentByClass)
        return item.Jobs.Entry(ClassId() + 1, item.JobCount, 1) != 0;
    return item.Heroes.Entry(Id(), item.HeroCount, 1) != 0;
}

bool TLcfgPlayerItem::CanEquip(int slot, int32_t item) const
{
    // Item 0 stands for taking the piece off, which this allows in any slot.
    if (item == 0)
        return true;
    const TLcfItemItem* record = Context->DataBase->Items.Find(item);
    if (!record || !MayWear(*record))
        return false;
    switch (slot) {
    case esWeapon: return record->Type == itWeapon;
    // With two weapons the second hand takes weapons only, and a shield is refused.
    case esShield: return record->Type == (TwoWeapons ? itWeapon : itShield);
    case esArmour: return record->Type == itArmour;
    case esHelmet: return record->Type == itHelmet;
    case esAccessory: return record->Type == itAccessory;
    default: return true;
    }
}

// Unless anyKind is set, only conditions of kind 1 are inflicted. Putting armour on sets anyKind
// during a battle only.
void TLcfgPlayerItem::AfflictArmourConditions(const TLcfItemItem& armour, bool anyKind)
{
    for (int32_t id = 1; id <= armour.ConditionCount; ++id) {
        const TLcfStatusItem* condition = Condition(id);
        if (armour.HasCondition(id) && condition && (anyKind || condition->Kind == 1))
            AddCondition(id);
    }
}

void TLcfgPlayerItem::RemoveArmourConditions(const TLcfItemItem& armour)
{
    for (int32_t id = 1; id <= armour.ConditionCount; ++id)
        if (armour.HasCondition(id))
            RemoveCondition(id);
}

void TLcfgPlayerItem::Equip(int slot, int32_t item)
{
    if (slot < 0 || slot >= EquipmentSlotCount)
        return;
    // Nothing is traded when the item is refused or is already in the slot.
    if (CanEquip(slot, item) && item != Equipment[slot]) {
        if (slot <= esShield) {
            // A cursed two-handed weapon keeps the other hand out of use.
            const TLcfItemItem* other = EquippedRecord(1 - slot);
            if (other && other->TwoHanded == 1 && other->Cursed)
                return;
        }
        // Fetched before the slot is overwritten; afterwards the record of the old piece could no
        // longer be reached through it.
        const TLcfItemItem* old = EquippedRecord(slot);
        TLcfgPartyInfo* inventory = Inventory();
        if (inventory && Equipment[slot] != 0)
            inventory->AddItem(Equipment[slot], 1);
        Equipment[slot] = static_cast<uint16_t>(item);
        if (inventory && item != 0)
            inventory->RemoveItem(item, 1);
        // The old piece's conditions go before the new one's are added, so removing them cannot
        // undo what the new piece inflicts.
        if (old && IsArmour(*old) && old->ConditionMode == 1)
            RemoveArmourConditions(*old);
        const TLcfItemItem* now = EquippedRecord(slot);
        if (now && IsArmour(*now) && now->ConditionMode == 1)
            AfflictArmourConditions(*now, InBattle());
    }
    ApplyTwoHandRule(slot, true);
}

void TLcfgPlayerItem::ApplyTwoHandRule(int slot, bool returnToInventory)
{
    // Only the two hands matter, and only when both hold something.
    if (slot > esShield || Equipment[0] == 0 || Equipment[1] == 0)
        return;
    const TLcfItemItem* first = EquippedRecord(0);
    const TLcfItemItem* second = EquippedRecord(1);
    if (!(first && first->TwoHanded == 1) && !(second && second->TwoHanded == 1))
        return;
    // The hand just changed keeps its item and the other is emptied: a two-handed sword put into
    // slot 0 frees slot 1, and a shield put into slot 1 frees slot 0.
    const int freed = 1 - slot;
    if (returnToInventory)
        Unequip(freed);
    else
        Equipment[freed] = 0;
}

// Sets the slot without asking whether the hero may wear the item, and without touching the
// inventory or armour conditions. A piece pushed out by a two-handed weapon is not returned
// either.
void TLcfgPlayerItem::SetEquipmentDirect(int slot, int32_t item)
{
    if (slot < 0 || slot >= EquipmentSlotCount)
        return;
    Equipment[slot] = static_cast<uint16_t>(std::clamp(item, 0, 0xFFFF));
    ApplyTwoHandRule(slot, false);
}

bool TLcfgPlayerItem::IsEquipped(int32_t item) const
{
    // Empty slots hold 0, so item 0 has to be ruled out first.
    return item != 0 && std::find(Equipment.begin(), Equipment.end(), item) != Equipment.end();
}

int TLcfgPlayerItem::SlotForItem(int32_t item) const
{
    const TLcfItemItem* record = Context->DataBase->Items.Find(item);
    if (!record)
        return -1;
    switch (record->Type) {
    case itWeapon: {
        // A second weapon goes to the free hand when neither is two-handed.
        const TLcfItemItem* held = EquippedRecord(esWeapon);
        if (TwoWeapons && held && Equipment[esShield] == 0 && held->TwoHanded != 1 && record->TwoHanded != 1)
            return esShield;
        return esWeapon;
    }
    case itShield: return esShield;
    case itArmour: return esArmour;
    case itHelmet: return esHelmet;
    case itAccessory: return esAccessory;
    default: return -1;
    }
}

// Looks at worn armour that inflicts conditions, which is ConditionMode 1. The type is tested too,
// because the shield slot may hold a second weapon.
bool TLcfgPlayerItem::ArmourHoldsCondition(int32_t condition) const
{
    for (int slot = esShield; slot < EquipmentSlotCount; ++slot) {
        const TLcfItemItem* armour = EquippedRecord(slot);
        if (armour && IsArmour(*armour) && armour->ConditionMode == 1 && armour->HasCondition(condition))
            return true;
    }
    return false;
}

// Unlike putting a piece on, this inflicts conditions of every kind, in battle or out of it.
void TLcfgPlayerItem::ApplyArmourConditions()
{
    for (int slot = esShield; slot < EquipmentSlotCount; ++slot) {
        const TLcfItemItem* armour = EquippedRecord(slot);
        if (armour && IsArmour(*armour) && armour->ConditionMode == 1)
            AfflictArmourConditions(*armour, true);
    }
    RecomputePose();
}

int TLcfgPlayerItem::EquipCandidateCount(int slot) const
{
    // Starts at 1 for the closing entry 0, which takes the piece off. With two fitting items,
    // candidates 0 and 1 are items, candidate 2 is 0, and the count is 3.
    int count = 1;
    while (EquipCandidate(slot, count - 1) != 0)
        ++count;
    return count;
}

int32_t TLcfgPlayerItem::EquipCandidate(int slot, int n) const
{
    const TLcfgPartyInfo* inventory = Inventory();
    if (!inventory)
        return 0;
    for (int i = 0; i < inventory->ItemEntryCount(); ++i) {
        const int32_t item = inventory->ItemIdAt(i);
        // n is counted down only for items that fit, since the tests before it cut the rest off.
        // Candidates therefore follow the inventory's order by id.
        if (item != 0 && CanEquip(slot, item) && n-- == 0)
            return item;
    }
    return 0;
}

// ----- parameters -----

int32_t TLcfgPlayerItem::EquipmentBonus(int32_t TLcfItemItem::*bonus) const
{
    // The member pointer chooses which bonus is summed, so one loop serves all four parameters.
    // Both hands count.
    int32_t sum = 0;
    for (int slot = 0; slot < EquipmentSlotCount; ++slot)
        if (const TLcfItemItem* item = EquippedRecord(slot))
            sum += item->*bonus;
    return sum;
}

int32_t TLcfgPlayerItem::BaseParameter(int parameter, int32_t TLcfItemItem::*bonus) const
{
    // Summed in 64 bits and clamped once at the end: a curve value of 60, a change of -20 and gear
    // worth 15 make 55.
    const int64_t value = int64_t{CurveValue(parameter)} + ParameterChanges[parameter] + EquipmentBonus(bonus);
    return static_cast<int32_t>(std::clamp<int64_t>(value, 1, 999));
}

// Gear has no part in the maxima of HP and SP. HP never goes below 1, while SP may be 0, so
// dividing by MaxSp needs a test.
int32_t TLcfgPlayerItem::MaxHp() const
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{CurveValue(paMaxHp)} + ParameterChanges[paMaxHp], 1, 9999));
}

int32_t TLcfgPlayerItem::MaxSp() const
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{CurveValue(paMaxSp)} + ParameterChanges[paMaxSp], 0, 999));
}

int32_t TLcfgPlayerItem::BaseAttack() const
{
    return BaseParameter(paAttack, &TLcfItemItem::AttackBonus);
}
int32_t TLcfgPlayerItem::BaseDefense() const
{
    return BaseParameter(paDefense, &TLcfItemItem::DefenseBonus);
}
int32_t TLcfgPlayerItem::BaseSpirit() const
{
    return BaseParameter(paSpirit, &TLcfItemItem::SpiritBonus);
}
int32_t TLcfgPlayerItem::BaseAgility() const
{
    return BaseParameter(paAgility, &TLcfItemItem::AgilityBonus);
}

int TLcfgPlayerItem::AttributeRank(int32_t attribute) const
{
    int rank = Growth().AttributeRank(attribute, 2);
    for (int slot = esShield; slot < EquipmentSlotCount; ++slot) {
        const TLcfItemItem* item = EquippedRecord(slot);
        if (item && item->Type != itWeapon && item->HasAttribute(attribute)) {
            // Several pieces with the same attribute still raise the rank by only one step. A rank
            // of 4 stays 4 through the clamp.
            ++rank;
            break;
        }
    }
    return std::clamp(rank, 0, 4);
}

int TLcfgPlayerItem::ConditionRank(int32_t condition) const
{
    return Growth().ConditionRank(condition, 2);
}

bool TLcfgPlayerItem::WeaponHasAttribute(int32_t attribute) const
{
    // Both hands are searched, as the shield slot can hold a second weapon; the type test leaves a
    // shield out.
    for (int slot = esWeapon; slot <= esShield; ++slot) {
        const TLcfItemItem* item = EquippedRecord(slot);
        if (item && item->Type == itWeapon && item->HasAttribute(attribute))
            return true;
    }
    return false;
}

int32_t TLcfgPlayerItem::WeaponConditionChance(int32_t condition) const
{
    int32_t chance = 0;
    for (int slot = esWeapon; slot <= esShield; ++slot) {
        const TLcfItemItem* item = EquippedRecord(slot);
        // Two weapons do not add up: chances of 30 and 50 give 50.
        if (item && item->Type == itWeapon && item->HasCondition(condition))
            chance = std::max(chance, item->ConditionChance);
    }
    return chance;
}

int32_t TLcfgPlayerItem::ConditionResistance(int32_t condition) const
{
    int32_t chance = 0;
    for (int slot = 0; slot < EquipmentSlotCount; ++slot) {
        const TLcfItemItem* item = EquippedRecord(slot);
        // ConditionMode 0 marks armour that protects, where mode 1 marks armour that inflicts. The
        // best single piece counts.
        if (item && IsArmour(*item) && item->ConditionMode == 0 && item->HasCondition(condition))
            chance = std::max(chance, item->ConditionChance);
    }
    return chance;
}

double TLcfgPlayerItem::CriticalChance() const
{
    const TLcfPlayerItem& hero = Hero();
    // The record says one hit in so many, which becomes a percentage: 30 gives about 3.3. A 0
    // there is tested so that it is not divided by.
    double chance = hero.CriticalHits && hero.CriticalChance != 0 ? 100.0 / hero.CriticalChance : 0.0;
    int32_t bonus = 0;
    for (int slot = esWeapon; slot <= esShield; ++slot)
        if (const TLcfItemItem* item = EquippedRecord(slot); item && item->Type == itWeapon)
            bonus = std::max(bonus, item->CriticalBonus);
    return chance + bonus;
}

int32_t TLcfgPlayerItem::HitRate() const
{
    // -1 marks bare hands, which hit at 90. A weapon whose rate is 0 keeps its 0.
    int32_t rate = -1;
    for (int slot = esWeapon; slot <= esShield; ++slot)
        if (const TLcfItemItem* item = EquippedRecord(slot); item && item->Type == itWeapon)
            rate = std::max(rate, item->HitRate);
    return rate < 0 ? 90 : rate;
}

// The shared test behind the weapon properties below: one weapon that has the property is enough.
// AnyArmour does the same for armour.
bool TLcfgPlayerItem::AnyWeapon(bool TLcfItemItem::*property) const
{
    for (int slot = 0; slot < EquipmentSlotCount; ++slot)
        if (const TLcfItemItem* item = EquippedRecord(slot); item && item->Type == itWeapon && item->*property)
            return true;
    return false;
}

bool TLcfgPlayerItem::AnyArmour(bool TLcfItemItem::*property) const
{
    for (int slot = 0; slot < EquipmentSlotCount; ++slot)
        if (const TLcfItemItem* item = EquippedRecord(slot); item && IsArmour(*item) && item->*property)
            return true;
    return false;
}

bool TLcfgPlayerItem::HasPreemptive() const
{
    return AnyWeapon(&TLcfItemItem::Preemptive);
}
bool TLcfgPlayerItem::HasDualAttack() const
{
    return AnyWeapon(&TLcfItemItem::AttacksTwice);
}
bool TLcfgPlayerItem::HasAttackAll() const
{
    return AnyWeapon(&TLcfItemItem::AttacksAll);
}
bool TLcfgPlayerItem::IgnoresEvasion() const
{
    return AnyWeapon(&TLcfItemItem::IgnoresEvasion);
}
bool TLcfgPlayerItem::PreventsCritical() const
{
    return AnyArmour(&TLcfItemItem::PreventsCritical);
}
bool TLcfgPlayerItem::RaisesEvasion() const
{
    return AnyArmour(&TLcfItemItem::RaisesEvasion);
}
bool TLcfgPlayerItem::HasHalfSpCost() const
{
    return AnyArmour(&TLcfItemItem::HalvesSpCost);
}
bool TLcfgPlayerItem::IgnoresTerrainDamage() const
{
    return AnyArmour(&TLcfItemItem::NoTerrainDamage);
}

int32_t TLcfgPlayerItem::WeaponSpCost() const
{
    int32_t cost = 0;
    // Costs add up over both hands, unlike the hit rate and the critical bonus, where the better
    // weapon counts.
    for (int slot = esWeapon; slot <= esShield; ++slot)
        if (const TLcfItemItem* item = EquippedRecord(slot); item && item->Type == itWeapon)
            cost += item->SpCost;
    return cost;
}

bool TLcfgPlayerItem::CanUseItem(int32_t item) const
{
    if (item == 0)
        return false;
    const TLcfItemItem& record = Context->DataBase->Items.Lookup(item);
    // Medicine may be used by any hero; other types ask the same permission as wearing. The
    // scene's rules then have the last word, through the inventory.
    if (record.Type != itMedicine && !MayWear(record))
        return false;
    const TLcfgPartyInfo* inventory = Inventory();
    return inventory && inventory->IsItemUsableNow(item);
}

void TLcfgPlayerItem::RecoverAll()
{
    TLcfgUnitItem::RecoverAll();
    // Comes after the general recovery, so conditions from armour still worn are in force again.
    ApplyArmourConditions();
}

// ----- battle commands and steps -----

int32_t TLcfgPlayerItem::BattleCommand(int position) const
{
    // -1 means no command at this position. Until the hero has commands of its own, they come from
    // the class or the hero's record.
    if (position < 0 || position > 5)
        return -1;
    return CustomCommands ? BattleCommands[position] : Growth().BattleCommand(position);
}

void TLcfgPlayerItem::ChangeBattleCommand(int32_t command, bool add)
{
    if (command > static_cast<int32_t>(Context->DataBase->Battle.Commands.Count()))
        return;
    // The first change copies the record's commands, so the edit below works on a full set that
    // belongs to this hero.
    if (!CustomCommands) {
        for (int slot = 0; slot < HeroBattleCommandSlots; ++slot)
            BattleCommands[slot] = Hero().BattleCommand(slot);
        CustomCommands = true;
    }
    if (add) {
        for (int slot = 0; slot <= 5; ++slot) {
            if (BattleCommands[slot] == command)
                return;
            // The new command takes the first place below 1, and a 0 moves in behind it: 1, 2, 0
            // with 5 added becomes 1, 2, 5, 0. A command already there, or six in use, changes
            // nothing.
            if (BattleCommands[slot] < 1) {
                BattleCommands[slot] = command;
                BattleCommands[slot + 1] = 0;
                return;
            }
        }
        return;
    }
    // Removing command 0 clears the whole set and leaves a single 0 at the front.
    if (command == 0) {
        BattleCommands.fill(-1);
        BattleCommands[0] = 0;
        return;
    }
    for (int slot = 0; slot <= 5; ++slot) {
        if (BattleCommands[slot] != command)
            continue;
        // Closes the gap and frees the last place: 1, 2, 5, 0, -1, -1 without 2 becomes 1, 5, 0,
        // -1, -1, -1.
        for (int i = slot; i < 5; ++i)
            BattleCommands[i] = BattleCommands[i + 1];
        BattleCommands[5] = -1;
        return;
    }
}

// Applies what the hero's conditions do as the party walks. The result is true when some condition
// took HP or SP, but not when it only restored them.
bool TLcfgPlayerItem::StepConditionEffects(int32_t steps)
{
    bool flash = false;
    for (int32_t id = 1; id <= ConditionSlots(); ++id) {
        const TLcfStatusItem* condition = HasCondition(id) ? Condition(id) : nullptr;
        if (!condition)
            continue;
        // An interval of 3 acts at steps 3, 6, 9 and so on. The test for more than 0 comes first
        // because the remainder cannot be taken with 0. Effects other than 0 and 1 leave HP alone.
        if (condition->HpStepInterval > 0 && steps % condition->HpStepInterval == 0) {
            if (condition->HpEffect == 0) {
                DamageHp(condition->HpPointsPerInterval, false);
                flash = true;
            } else if (condition->HpEffect == 1)
                HealHp(condition->HpPointsPerInterval);
        }
        if (condition->SpStepInterval > 0 && steps % condition->SpStepInterval == 0) {
            if (condition->SpEffect == 0) {
                LoseSp(condition->SpPointsPerInterval);
                flash = true;
            } else if (condition->SpEffect == 1)
                GainSp(condition->SpPointsPerInterval);
        }
    }
    return flash;
}

// ----- the list of heroes -----

void TLcfgPlayer::Attach(const TGameContext* context, TLcfgPartyInfo* party, TLcfMessagePool* pool)
{
    FContext = context;
    FParty = party;
    FPool = pool;
    // Heroes already in the list hold their own link to the context, so they have to be given the
    // new one as well.
    for (TLcfgPlayerItem& hero : *this)
        AttachItem(hero);
}

// Needed for every hero that comes into the list: the context gives it the database, the owner its
// inventory and messages.
void TLcfgPlayer::AttachItem(TLcfgPlayerItem& hero)
{
    hero.Attach(FContext);
    hero.AttachOwner(this);
}

void TLcfgPlayer::Reset()
{
    SetCount(FContext ? FContext->DataBase->Players.Count() : 0);
    for (TLcfgPlayerItem& hero : *this) {
        // Attached before Clear, which without a context would leave a blank hero instead of the
        // database's starting one.
        AttachItem(hero);
        hero.Clear();
    }
}

void TLcfgPlayer::LoadFromStream(TStreamReader& stream)
{
    TCatalog::LoadFromStream(stream);
    // Loading may have created heroes that have no link yet, so all are attached once the stream
    // has been read.
    for (TLcfgPlayerItem& hero : *this)
        AttachItem(hero);
    if (!FContext)
        return;
    // Heroes the database has but the loaded data lacks are added in their new-game state, so that
    // looking them up later succeeds. The loop walks the database's list, so adding to this one
    // does not disturb it.
    for (const TLcfPlayerItem& record : FContext->DataBase->Players) {
        if (Find(record.Id()))
            continue;
        TLcfgPlayerItem& hero = Add(record.Id());
        AttachItem(hero);
        hero.Clear();
    }
}

} // namespace tarnwell
