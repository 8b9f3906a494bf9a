/*
 * Builds a troop of enemies from the database, places them on the battlefield and picks what each
 * one does on its turn. Attach must come before SetUpTroop, which creates the members, loads their
 * pictures, settles the battle condition and only then places them, since placement needs the
 * picture sizes and the number present. Statistics are read through EnemyId on each query, so a
 * transformed enemy has its new values at once. ChooseAction weighs the record's actions and
 * leaves its choice in Action without carrying it out; positions in the troop count from 0 there,
 * while ids count from 1.
 */
#include "battle/LGD_Monster.h"

#include "battle/BattleFormulas.h"
#include "core/Random.h"
#include "data/DataBaseObj.h"
#include "graphics/AssetPictures.h"
#include "party/SkillUse.h"
#include "world/GameContext.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tarnwell {

namespace {

bool Between(int value, int a, int b)
{
    // Both ends count, and a range with a above b holds for no value.
    return value >= a && value <= b;
}

bool IsTurn(int turn, int interval, int first)
{
    // Interval 0 means the single turn `first`. Otherwise the turn repeats from there: interval 3
    // and first 2 give turns 2, 5, 8 and so on.
    if (interval == 0)
        return turn == first;
    return turn >= first && turn % interval == first % interval;
}

} // namespace

// ----- one enemy -----

void TLcfgMonsterItem::Clear()
{
    TLcfgUnitItem::Clear();
    EnemyId = 0;
    Hp = 0;
    Sp = 0;
    Picture.Release();
    MirroredPicture.Release();
    FlashLevel = 0;
    FlashFrames = 0;
    BlinkTimer = 0;
    KnockOutFade = 0;
    DepartureFade = 0;
    ClassOverride = 0;
    Gauge = 0;
    // Floating enemies bob out of step with each other.
    FrameCounter = Context && Context->Random ? Context->Random->Next(64) : 0;
}

TRandom& TLcfgMonsterItem::Random() const
{
    // Context and its generator must be set before anything here draws a number.
    return *Context->Random;
}

const TLcfMonsterItem& TLcfgMonsterItem::Record() const
{
    // A troop member whose enemy the database lacks stays out of the
    // fight; its queries answer as a blank record.
    static const TLcfMonsterItem Missing;
    const TLcfMonsterItem* record = Context ? Context->DataBase->Monsters.Find(EnemyId) : nullptr;
    return record ? *record : Missing;
}

bool TLcfgMonsterItem::Exists() const
{
    return Context && Context->DataBase->Monsters.Find(EnemyId);
}

void TLcfgMonsterItem::SetUpEnemy(int32_t enemy)
{
    // Clear draws a number for FrameCounter when a generator is attached, so each set-up moves the
    // shared random sequence on. An enemy the database lacks keeps the zero HP and SP and the
    // released pictures left by this call.
    Clear();
    EnemyId = enemy;
    if (!Exists())
        return;
    const TLcfMonsterItem& record = Record();
    Hp = record.MaxHp;
    Sp = record.MaxSp;
    LoadPictures();
}

void TLcfgMonsterItem::Transform(int32_t enemy)
{
    // Only the record, HP, SP and pictures change; the enemy is not placed again and keeps its
    // position.
    const TLcfMonsterItem& record = Context->DataBase->Monsters.Lookup(enemy);
    EnemyId = enemy;
    // HP is capped and not refilled: with a new maximum of 200, 300 HP becomes 200 and 50 stays
    // 50.
    Hp = std::min(Hp, record.MaxHp);
    Sp = std::max(Sp, record.MaxSp);
    LoadPictures();
    StartFlash(31, 31, 31, 31, 20);
}

void TLcfgMonsterItem::LoadPictures()
{
    const TLcfMonsterItem& record = Record();
    Picture.Release();
    Picture.AutoSize = true;
    // The context's shared picture loader goes first; the bare assets serve when there is none.
    // With neither, the sheet stays empty.
    if (Context->Pictures)
        Context->Pictures->LoadSheet(Picture, "Monster", record.Picture);
    else if (Context->Assets)
        TAssetPictures(*Context->Assets, TMissingPicture::Blank).LoadSheet(Picture, "Monster", record.Picture);
    Picture.Transparent = true;
    if (record.Hue != 0)
        Picture.ShiftHue(record.Hue);
    // The copy is taken after the hue shift, so both facings have the same colours.
    MirroredPicture = Picture;
    MirroredPicture.Mirror();
}

std::string TLcfgMonsterItem::GetName() const
{
    return Record().Name;
}
int32_t TLcfgMonsterItem::MaxHp() const
{
    return Record().MaxHp;
}
int32_t TLcfgMonsterItem::MaxSp() const
{
    return Record().MaxSp;
}
int32_t TLcfgMonsterItem::BaseAttack() const
{
    return Record().Attack;
}
int32_t TLcfgMonsterItem::BaseDefense() const
{
    return Record().Defense;
}
int32_t TLcfgMonsterItem::BaseSpirit() const
{
    return Record().Spirit;
}
int32_t TLcfgMonsterItem::BaseAgility() const
{
    return Record().Agility;
}

int TLcfgMonsterItem::AttributeRank(int32_t attribute) const
{
    // Looked up directly rather than through Record, so that a missing enemy gets the fixed rank 2
    // and not a blank record's answer.
    const TLcfMonsterItem* record = Context->DataBase->Monsters.Find(EnemyId);
    return record ? record->AttributeRank(attribute) : 2;
}

int TLcfgMonsterItem::ConditionRank(int32_t condition) const
{
    const TLcfMonsterItem* record = Context->DataBase->Monsters.Find(EnemyId);
    return record ? record->ConditionRank(condition) : 1;
}

double TLcfgMonsterItem::CriticalChance() const
{
    const TLcfMonsterItem& record = Record();
    // The record holds the chance as one in so many: 30 gives 100 / 30, about 3.3 percent. The
    // test for above 0 also guards the division.
    return record.CriticalHits && record.CriticalChance > 0 ? 100.0 / record.CriticalChance : 0;
}

int32_t TLcfgMonsterItem::HitRate() const
{
    return Record().MissesOften ? 70 : 90;
}

void TLcfgMonsterItem::Update()
{
    UpdateEffects();
    // These timers count down and rest at 0, while FrameCounter only counts up.
    for (int* timer : {&BlinkTimer, &KnockOutFade, &DepartureFade})
        if (*timer > 0)
            --*timer;
    ++FrameCounter;
}

int TLcfgMonsterItem::RandomAliveHero() const
{
    const TMonsterSurroundings* around = FOwner ? FOwner->Surroundings() : nullptr;
    if (!around)
        return -1;
    const int size = around->PartySize();
    // The draw below repeats until it hits a living hero, so it would never end without one. This
    // pass makes sure there is one.
    bool anyAlive = false;
    for (int i = 0; i < size; ++i)
        if (const TLcfgUnitItem* hero = around->Hero(i); hero && hero->IsAlive())
            anyAlive = true;
    // Nobody to aim at: the battle is about to end in defeat.
    if (!anyAlive)
        return -1;
    // Drawing again after a miss gives every living hero the same chance, at the cost of a varying
    // number of random draws.
    for (;;) {
        const int position = Random().Next(size);
        if (const TLcfgUnitItem* hero = around->Hero(position); hero && hero->IsAlive())
            return position;
    }
}

bool TLcfgMonsterItem::ActionConditionHolds(int condition, int32_t switchId, int a, int b) const
{
    // FOwner must be set. Conditions that ask about the party, switches or turns fail when there
    // are no surroundings.
    const TMonsterSurroundings* around = FOwner->Surroundings();
    switch (condition) {
    case macAlways: return true;
    case macSwitch: return around && around->SwitchOn(switchId);
    case macTurn: return around && IsTurn(around->TurnCount(), a, b);
    case macAliveEnemies: return Between(FOwner->AliveCount(), a, b);
    // The percentage is cut to a whole number: 199 of 200 HP is 99, so a range starting at 100
    // needs full HP.
    case macHpPercent: return MaxHp() > 0 && Between(Hp * 100 / MaxHp(), a, b);
    case macSpPercent:
        // Without SP the percentage is taken as full: an enemy with no SP
        // is never "low on SP".
        return Between(MaxSp() > 0 ? Sp * 100 / MaxSp() : 100, a, b);
    case macPartyLevel: return around && Between(around->AverageLevel(), a, b);
    case macPartyDepletion: return around && Between(around->PartyDepletion(), a, b);
    default: return true;
    }
}

// A chosen skill that would do nothing is dropped from the draw.
bool TLcfgMonsterItem::WorthUsing(int32_t skillId) const
{
    const TLcfSkillItem& skill = Context->DataBase->Skills.Lookup(skillId);
    if (!IsNormalSkill(skill))
        return true;
    switch (skill.Scope) {
    case scUser: return SkillWouldAffect(skill);
    case scOneAlly:
    case scAllAllies:
        // The whole troop is searched, this enemy included; one member the skill would affect is
        // enough.
        for (const TLcfgMonsterItem& ally : *FOwner)
            if (ally.SkillWouldAffect(skill))
                return true;
        return false;
    default: return true;
    }
}

void TLcfgMonsterItem::ChooseAction()
{
    // If the enemy cannot act, or no action is drawn, Action stays as this reset leaves it.
    Action.Reset();
    if (!CanAct())
        return;
    // A forced or charged attack bypasses the record's actions. This test comes first, so it wins
    // over attacking allies.
    if (AttacksEnemies() || Charged) {
        Action.Kind = akBasic;
        Action.Subkind = baAttack;
        Action.TargetType = ttOneHero;
        // RandomAliveHero answers -1 when nobody can be aimed at; the index then becomes 0.
        Action.TargetIndex = std::max(0, RandomAliveHero());
        return;
    }
    if (AttacksAllies()) {
        Action.Kind = akBasic;
        Action.Subkind = baAttack;
        Action.TargetType = ttOneEnemy;
        Action.TargetIndex = Random().Next(FOwner->Size());
        return;
    }
    const TLcfMonsterAct& actions = Record().Actions;
    std::vector<int> weights;
    for (const TLcfMonsterActItem& act : actions) {
        // A weight is pushed even for an action that is ruled out, because weights[i] must belong
        // to action i when the draw is turned back into an action.
        int w = 0;
        if (ActionConditionHolds(act.Condition, act.ConditionSwitch, act.ConditionA, act.ConditionB))
            w = act.Kind == makSkill && !CanUseSkill(act.Skill) ? 0 : act.Rating;
        weights.push_back(w);
    }
    FocusWeights(weights);
    size_t index = 0;
    for (const TLcfMonsterActItem& act : actions) {
        // Usefulness is tested only after FocusWeights, so a skill dropped here has already
        // counted there, and the other weights are not worked out again.
        if (weights[index] > 0 && act.Kind == makSkill && !WorthUsing(act.Skill))
            weights[index] = 0;
        ++index;
    }
    const int chosen = DrawWeighted(weights, Random());
    if (chosen >= 0)
        TakeAction(chosen);
}

void TLcfgMonsterItem::TakeAction(int index)
{
    const TLcfMonsterActItem& act = *Record().Actions.Items(static_cast<size_t>(index));
    // The record's codes go into Action untranslated, beside the ak and ba codes ChooseAction
    // writes, so the two numberings must agree.
    Action.Kind = act.Kind;
    if (act.Kind == makBasic) {
        Action.Subkind = act.BasicAction;
        if (act.BasicAction == mbaAttack || act.BasicAction == mbaDoubleAttack) {
            Action.TargetType = ttOneHero;
            Action.TargetIndex = std::max(0, RandomAliveHero());
        } else if (act.BasicAction == mbaSelfDestruct) {
            Action.TargetType = ttAllHeroes;
        }
    } else if (act.Kind == makSkill) {
        Action.SkillId = act.Skill;
        const TLcfSkillItem& skill = Context->DataBase->Skills.Lookup(act.Skill);
        if (IsNormalSkill(skill)) {
            // Scopes are seen from the enemy's side: the skill's "enemy" is a hero, and its "ally"
            // is a member of this troop.
            switch (skill.Scope) {
            case scOneEnemy:
                Action.TargetType = ttOneHero;
                Action.TargetIndex = std::max(0, RandomAliveHero());
                break;
            case scAllEnemies: Action.TargetType = ttAllHeroes; break;
            case scUser:
                Action.TargetType = ttOneEnemy;
                // Ids start at 1 and target positions at 0, so the member with id 3 targets
                // position 2.
                Action.TargetIndex = Id() - 1;
                break;
            case scOneAlly: {
                Action.TargetType = ttOneEnemy;
                Action.TargetIndex = 0;
                // Random tries spread the skill over the allies it would affect, and the limit
                // keeps the loop finite. With one fitting ally among eight, all 100 tries miss
                // about twice in a million; position 0 is then the target.
                for (int tries = 0; tries < 100; ++tries) {
                    const int position = Random().Next(FOwner->Size());
                    if (FOwner->At(position).SkillWouldAffect(skill)) {
                        Action.TargetIndex = position;
                        break;
                    }
                }
                break;
            }
            default: Action.TargetType = ttAllEnemies; break;
            }
        }
    } else if (act.Kind == makTransform) {
        Action.TransformTarget = act.TransformInto;
    }
    // Switch changes go with an action of any kind and are only noted in Action here.
    if (act.TurnsSwitchOn)
        Action.SwitchOn = act.SwitchOn;
    if (act.TurnsSwitchOff)
        Action.SwitchOff = act.SwitchOff;
}

// ----- the troop -----

void TLcfgMonster::Attach(const TGameContext* context, TMonsterSurroundings* surroundings)
{
    // Both are kept as plain pointers and must outlive their use by the troop. The surroundings
    // may be null, but SetUpTroop needs the context.
    FContext = context;
    FSurroundings = surroundings;
}

void TLcfgMonster::SetUpTroop(TTroopSetup& setup)
{
    Clear();
    Animation.Stop();
    const TLcfMonGroupItem& troop = FContext->DataBase->MonGroups.Lookup(setup.Troop);
    TroopId = setup.Troop;
    // With random appearance the first visible member always stays, so the draw cannot empty the
    // troop. Each later one stays with 9 chances in 15, or 60 percent.
    bool firstVisible = true;
    for (const TLcfMonGroupMonsterItem& member : troop.Members) {
        TLcfgMonsterItem& enemy = Append();
        // The context must be attached before SetUpEnemy, because Exists finds no enemy without
        // one.
        enemy.Attach(FContext);
        enemy.AttachOwner(this);
        enemy.SetUpEnemy(member.Monster);
        enemy.Present = !member.Hidden && enemy.Exists();
        if (!enemy.Exists())
            std::fprintf(stderr, "tarnwell: troop %d names enemy %d, which does not exist; it stays out of the fight\n",
                         setup.Troop, member.Monster);
        if (enemy.Present && troop.RandomAppearance) {
            if (!firstVisible)
                enemy.Present = FContext->Random->Next(15) < 9;
            firstVisible = false;
        }
    }
    // Counted only after every random draw is done, since the total decides both the condition and
    // each member's place.
    int present = 0;
    for (const TLcfgMonsterItem& enemy : *this)
        present += enemy.Present ? 1 : 0;
    // A condition that cannot be staged falls back to a simpler one, and the change is written
    // into the caller's setup. A pincer with one enemy present, for example, becomes a back
    // attack, and facing, place and gauge below follow that.
    if (setup.Condition == bcSurround && !(setup.AutoPlacement && setup.PartySize >= 2))
        setup.Condition = bcInitiative;
    if (setup.Condition == bcPincer && !(setup.AutoPlacement && present >= 2))
        setup.Condition = bcBackAttack;

    // k counts the members present and index counts all of them, which keeps each enemy matched to
    // its own troop record.
    int k = 0;
    size_t index = 0;
    for (TLcfgMonsterItem& enemy : *this) {
        const TLcfMonGroupMonsterItem& member = *troop.Members.Items(index++);
        // A hidden member is placed as if the whole troop stood, and leaves
        // the others' places alone.
        const int n = enemy.Present ? present : Size();
        Place(enemy, n, k, setup, member.X, member.Y);
        // Saved before k moves on, so that the first visible enemy of a pincer faces 1 and the
        // second 0.
        const int visibleIndex = k;
        if (enemy.Present)
            ++k;
        switch (setup.Condition) {
        case bcInitiative:
        case bcBackAttack:
        case bcSurround: enemy.Facing = 1; break;
        case bcPincer: enemy.Facing = (visibleIndex + 1) % 2; break;
        default: enemy.Facing = 0;
        }
        // The side that surprised the other has the advantage: enemies start empty under
        // initiative or surround and full under back attack or pincer. Otherwise they start half
        // full, or empty with FirstStrike.
        if (!enemy.Present)
            enemy.Gauge = 0;
        else if (setup.Condition == bcInitiative || setup.Condition == bcSurround)
            enemy.Gauge = 0;
        else if (setup.Condition == bcBackAttack || setup.Condition == bcPincer)
            enemy.Gauge = GaugeMax;
        else
            enemy.Gauge = setup.FirstStrike ? 0 : GaugeMax / 2;
    }
}

void TLcfgMonster::Place(TLcfgMonsterItem& enemy, int n, int k, const TTroopSetup& setup, int32_t x, int32_t y) const
{
    const TLcfMonGroupItem& troop = FContext->DataBase->MonGroups.Lookup(setup.Troop);
    const int w = enemy.Picture.Width();
    const int h = enemy.Picture.Height();
    // Surround and pincer use computed places even if the troop has its own coordinates.
    if (troop.AutoAlignment || setup.Condition == bcSurround || setup.Condition == bcPincer) {
        const TPlacementBand band = TPlacementBand::Of(setup.Terrain, setup.Formation);
        const double p = PlacementFraction(n, k);
        const int d = PlacementSlant(band, p);
        const int half = w / 2;
        // Every second enemy is set 48 pixels further in, which staggers the row.
        const int o = n >= 2 && k % 2 == 1 ? 48 : 0;
        switch (setup.Condition) {
        // This mirrors the default place on a 320 pixel width: with d 10, o 48 and half 32, the
        // default x is 90 and this one 230.
        case bcBackAttack: x = 320 - d - o - half; break;
        case bcSurround: x = k % 2 == 0 ? 144 : 176; break;
        case bcPincer: x = k % 2 == 1 ? d + half + 16 : 304 - d - half; break;
        default: x = d + o + half;
        }
        const double q = setup.Condition == bcPincer && setup.Terrain ? PlacementHeightFraction(n, k) : p;
        y = PlacementHeight(band, q) - h / 2;
    } else if (setup.Condition == bcBackAttack) {
        x = 320 - x;
    }
    enemy.PositionX = x;
    // Keeps a picture centred on y between 0 and 230: a height of 80 allows 40 to 190. For a
    // height of 240 the upper limit would be 110, below the lower one of 120; std::clamp needs
    // them in order, so max raises it to 120.
    enemy.PositionY = std::clamp(y, h / 2, std::max(h / 2, 230 - h / 2));
    enemy.HomeX = enemy.PositionX;
    enemy.HomeY = enemy.PositionY;
}

void TLcfgMonster::FaceAfterOpening(int condition)
{
    // Only present enemies are counted, as in SetUpTroop, so the alternation of a pincer matches
    // the one set there while the same members are present. Surrounding enemies, which all faced 1
    // until now, start to alternate.
    int k = 0;
    for (TLcfgMonsterItem& enemy : *this) {
        if (!enemy.Present)
            continue;
        switch (condition) {
        case bcInitiative: enemy.Facing = 0; break;
        case bcSurround:
        case bcPincer: enemy.Facing = (k + 1) % 2; break;
        case bcBackAttack: enemy.Facing = 1; break;
        default: enemy.Facing = 0;
        }
        ++k;
    }
}

void TLcfgMonster::Update()
{
    for (TLcfgMonsterItem& enemy : *this)
        enemy.Update();
}

void TLcfgMonster::ResetTurns()
{
    for (TLcfgMonsterItem& enemy : *this)
        enemy.TurnsTaken = 0;
}

int TLcfgMonster::EnemyAverageAgility() const
{
    // Hidden and fallen members count too, as long as the database has them. The average is cut to
    // a whole number, 10 and 15 giving 12, and is never below 1.
    int sum = 0;
    int count = 0;
    for (const TLcfgMonsterItem& enemy : *this)
        if (enemy.Exists()) {
            sum += enemy.Agility();
            ++count;
        }
    return count > 0 ? std::max(1, sum / count) : 1;
}

int TLcfgMonster::AliveCount() const
{
    int alive = 0;
    for (const TLcfgMonsterItem& enemy : *this)
        alive += enemy.IsAlive() ? 1 : 0;
    return alive;
}

TLcfgMonsterItem& TLcfgMonster::At(int position) const
{
    // Turns a position counted from 0 into the list's id counted from 1.
    return Lookup(position + 1);
}

} // namespace tarnwell
