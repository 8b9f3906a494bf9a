#pragma once

// The enemies of the troop being fought: each answers the battler queries
// from its enemy-table record, carries its picture and its fades, and
// chooses its own actions by their conditions and ratings.

#include "battle/BattleAnimation.h"
#include "battle/BattlePlacement.h"
#include "graphics/AuroraSheet.h"
#include "party/LGD_Unit.h"

#include <string>

namespace tarnwell {

class TLcfMonsterItem;
class TRandom;

// What an enemy asks of the fight around it when it chooses an action; the
// battle scene answers from the party.
class TMonsterSurroundings {
public:
    virtual ~TMonsterSurroundings() = default;
    virtual int PartySize() const = 0;
    // The member at a party position, or null.
    virtual TLcfgUnitItem* Hero(int position) const = 0;
    virtual int TurnCount() const = 0;
    virtual int AverageLevel() const = 0;
    virtual int PartyDepletion() const = 0;
    virtual bool SwitchOn(int32_t id) const = 0;
};

// Frames of the fades an enemy goes through.
inline constexpr int BlinkFrames = 20;
inline constexpr int KnockOutFadeFrames = 36;
inline constexpr int DepartureFadeFrames = 20;

class TLcfgMonster;

class TLcfgMonsterItem : public TLcfgUnitItem {
public:
    TLcfgMonsterItem() { TLcfgMonsterItem::Clear(); }

    void AttachOwner(TLcfgMonster* owner) { FOwner = owner; }

    void Clear() override;
    // The enemy becomes the record `enemy` with full HP and SP.
    void SetUpEnemy(int32_t enemy);
    // The enemy turns into `enemy`, keeping its conditions, modifiers,
    // gauge and place; HP never rises by it, SP never falls.
    void Transform(int32_t enemy);
    const TLcfMonsterItem& Record() const;
    // Whether the database has the enemy.
    bool Exists() const;

    std::string GetName() const override;
    int32_t MaxHp() const override;
    int32_t MaxSp() const override;
    int32_t BaseAttack() const override;
    int32_t BaseDefense() const override;
    int32_t BaseSpirit() const override;
    int32_t BaseAgility() const override;
    int AttributeRank(int32_t attribute) const override;
    int ConditionRank(int32_t condition) const override;
    double CriticalChance() const override;
    int32_t HitRate() const override;
    bool IsSameSide(const TLcfgUnitItem& other) const override { return other.IsEnemy(); }
    bool IsHero() const override { return false; }
    bool IsEnemy() const override { return true; }
    void ChooseAction() override;

    // One frame of its effects and fades.
    void Update();
    // The picture for its facing (0 as drawn, 1 mirrored).
    const TAuroraSheet& PictureFor(int facing) const { return facing == 1 ? MirroredPicture : Picture; }

    int32_t EnemyId = 0;
    TAuroraSheet Picture;
    TAuroraSheet MirroredPicture;
    int BlinkTimer = 0;
    int KnockOutFade = 0;
    int DepartureFade = 0;

private:
    void LoadPictures();
    TRandom& Random() const;
    // A party position drawn uniformly until an alive member comes up; -1
    // when nobody is alive.
    int RandomAliveHero() const;
    bool ActionConditionHolds(int condition, int32_t switchId, int a, int b) const;
    bool WorthUsing(int32_t skill) const;
    void TakeAction(int index);

    TLcfgMonster* FOwner = nullptr;
};

// The troop being fought, in troop order (id = position + 1), and the
// battle animation that plays on the enemies' side.
class TLcfgMonster : public TCatalogList<TLcfgMonsterItem> {
public:
    TLcfgMonster() : TCatalogList("Event script referenced a monster that does not exist.") {}

    void Attach(const TGameContext* context, TMonsterSurroundings* surroundings);
    const TGameContext* GameContext() const { return FContext; }
    TMonsterSurroundings* Surroundings() const { return FSurroundings; }

    // What placing the troop depends on besides the troop itself.
    struct TTroopSetup {
        int32_t Troop = 0;
        int Condition = 0; // may be changed (surround and pincer need room)
        int Formation = 0;
        const TLcfGroundItem* Terrain = nullptr;
        bool AutoPlacement = false; // battle setting: the battle places battlers itself
        int PartySize = 0;
        bool FirstStrike = false;
    };
    // Empties the list and fills it from the troop; a troop that does not
    // exist raises the troop table's error.
    void SetUpTroop(TTroopSetup& setup);
    // The enemies' facing after the opening of a battle in that condition.
    void FaceAfterOpening(int condition);
    // One frame of every enemy.
    void Update();
    void ResetTurns();
    // Mean effective agility over the whole troop, hidden members included; at least 1.
    int EnemyAverageAgility() const;
    int AliveCount() const;
    // The enemy at a troop position (0-based); raises the list's error outside.
    TLcfgMonsterItem& At(int position) const;
    int Size() const { return static_cast<int>(Count()); }

    int32_t TroopId = 0;
    // The enemies' side battle animation (target: a troop position, or
    // every enemy, or the whole screen).
    TBattleAnimationPlayer Animation;

private:
    void Place(TLcfgMonsterItem& enemy, int n, int k, const TTroopSetup& setup, int32_t x, int32_t y) const;

    const TGameContext* FContext = nullptr;
    TMonsterSurroundings* FSurroundings = nullptr;
};

} // namespace tarnwell
