// What the battle looks like: the background, the battlers in depth order,
// rising numbers, the windows and the target arrow; the two sides' battle
// animation players, and the heroes' poses through an attack or a cast.

#include "battle/BattleFormulas.h"
#include "battle/LS_Battle.h"
#include "data/DataBaseObj.h"
#include "graphics/AuroraBoard.h"
#include "graphics/AuroraDraw.h"
#include "graphics/AuroraTables.h"
#include "graphics/GR_System.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "ui/MessageWindow.h"
#include "world/GameContext.h"
#include "world/LGD_Screen.h"
#include "world/LGD_System.h"
#include "world/WorldPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarnwell {

namespace {

// Pose codes of a hero in battle.
enum THeroPose : uint8_t {
    hpRest = 0,
    hpStrike = 1,
    hpStrikeSecond = 2,
    hpCastReturn = 4,
    hpCast = 5,
    hpItem = 6,
    hpKnockedOut = 7,
    hpHit = 8,
    hpCondition = 9,
    hpDefend = 10,
    hpRow = 11,
    hpApproach = 12,
    hpStrikeReturn = 13,
    hpVictory = 14,
    hpBackToRest = 15,
    hpEscape = 16,
    hpNothing = 17,
};

// A pose without its own animation lasts this many counts (30 frames).
constexpr int PoseLength = 60;
// Frames the enemies' side waits with the enemy-attack sound when it has no animation.
constexpr int AttackPauseCounts = 20;

// Flight times of a projectile by its speed, in pose counts.
constexpr int FlightTimes[] = {40, 80, 120};

// Where a shooting weapon sends its projectiles.
enum TRangedTarget : int { rtTarget = 0, rtMiddle = 1, rtEveryEnemy = 2, rtInTurn = 3 };

// After-images of a moving hero, oldest first.
constexpr int AfterImageOpacities[TrailLength] = {64, 128, 192};

// The battler data of the weapon in a hero's hand for its set, or null.
const TLcfCBADataItem* HandData(const TLcfDataBase& dataBase, const TLcfgPlayerItem& hero, int hand)
{
    const TLcfItemItem* weapon = dataBase.Items.Find(hero.EquippedItem(hand));
    return weapon ? weapon->BattlerAnimationData.Find(hero.BattlerSet()) : nullptr;
}

// One battler in the depth-sorted drawing list.
struct TOrder {
    int Index;
    int Key;
    bool Hero;
};

} // namespace

// ----- animation players -----

bool TLcfBattleScene::AnimationRunning() const
{
    return HeroAnimation.Running || Troop.Animation.Running;
}

void TLcfBattleScene::PlayAnimation(bool heroSide, int32_t animation, int target)
{
    TBattleAnimationPlayer& player = heroSide ? HeroAnimation : Troop.Animation;
    player.Stop();
    player.Target = target;
    if (animation > 0) {
        const TLcfAnimationItem* record = Game.DataBase->Animations.Find(animation);
        if (!record) {
            // A database that names an animation it does not have: the
            // action still happens, without the picture.
            if (FMissingAnimations.insert(animation).second)
                std::fprintf(stderr, "tarnwell: battle animation %d does not exist; nothing is shown for it\n",
                             animation);
            if (heroSide)
                return;
            animation = 0;
        }
        player.Animation = record;
    }
    player.AnimationId = animation;
    player.Graphic.Setup(player.Animation, false, target == atScreen);
    player.Running = animation > 0 || !heroSide;
}

// The battlers of a side an animation frame reaches: its target, or all of
// them.
std::vector<TLcfgUnitItem*> TLcfBattleScene::AnimationTargets(bool heroSide, int target) const
{
    std::vector<TLcfgUnitItem*> battlers;
    if (heroSide) {
        for (int i = 0; i < Party.MemberCount(); ++i)
            if (target == atWholeSide || target == i)
                battlers.push_back(Party.Member(i));
    } else {
        for (TLcfgMonsterItem& enemy : Troop)
            if ((target == atWholeSide && enemy.Present) || target == enemy.Id() - 1)
                battlers.push_back(&enemy);
    }
    return battlers;
}

void TLcfBattleScene::StepAnimations()
{
    for (const bool heroSide : {true, false}) {
        TBattleAnimationPlayer& player = heroSide ? HeroAnimation : Troop.Animation;
        if (!player.Running)
            continue;
        ++player.Counter;
        if (player.AnimationId == 0) {
            // The enemies attack without an animation: their attack sound and a short pause.
            if (player.Counter == 1)
                PlaySystemSound(ssEnemyAttack);
            if (player.Counter >= AttackPauseCounts)
                player.Running = false;
            continue;
        }
        const int frames = player.Graphic.FrameCount();
        const int length = player.Target == atScreen ? player.Graphic.TimingLength() : frames;
        if (player.Counter >= 2 * length) {
            player.Running = false;
            continue;
        }
        const int f = player.Frame();
        if (Game.Screen) {
            // Only the frames that flash the screen set it: an attack's
            // animation must not put out a flash that a battle event began.
            if (const TAnimationFlash screen = player.Graphic.ScreenFlash(f); screen.Level > 0)
                Game.Screen->FlashScreen(screen.Red, screen.Green, screen.Blue, screen.Level, 0, fmOnce);
            if (player.Graphic.ShakeKind(f) == asScreen)
                Game.Screen->ShakeScreen(3, 4, 30, smOnce);
        }
        const TAnimationFlash own = player.Graphic.TargetFlash(f);
        for (TLcfgUnitItem* battler : AnimationTargets(heroSide, player.Target)) {
            if (own.Level > 0)
                battler->StartFlash(own.Red, own.Green, own.Blue, own.Level, 0);
            if (player.Graphic.ShakeKind(f) == asTarget)
                battler->StartShake(3, 4, 30);
        }
        if (player.Counter % 2 == 1)
            player.Graphic.PlayFrameSounds(f);
    }
}

void TLcfBattleScene::DrawAnimation(bool heroSide)
{
    TBattleAnimationPlayer& player = heroSide ? HeroAnimation : Troop.Animation;
    if (!player.Running || player.AnimationId <= 0 || player.Target < atWholeSide || !player.Animation)
        return;
    const int f = player.Frame();
    const bool large = player.Animation->Large;
    if (player.Animation->Scope == 1) {
        player.Graphic.DrawFrame(Screen(), 160, 80, f, large);
        return;
    }
    for (TLcfgUnitItem* battler : AnimationTargets(heroSide, player.Target)) {
        const int h = heroSide ? 48 : static_cast<TLcfgMonsterItem*>(battler)->Picture.Height();
        const int lift = player.Animation->Position == 0 ? -h / 2 : player.Animation->Position == 2 ? h / 2 : 0;
        player.Graphic.DrawFrame(Screen(), battler->PositionX, battler->PositionY + lift, f, large);
    }
}

// ----- hero poses -----

void TLcfBattleScene::LoadBattleGraphics(const TLcfgPlayerItem& hero, THeroBattleGraphics& graphics)
{
    const std::optional<TAssetPictures> pictures = WorldPictures(&Game);
    if (!pictures) {
        graphics.Release();
        return;
    }
    // Only a hero who fights with two weapons holds one in the second hand.
    const int32_t second = hero.TwoWeapons ? hero.EquippedItem(esShield) : 0;
    graphics.Load(*pictures, *Game.DataBase, hero.BattlerSet(), {hero.EquippedItem(esWeapon), second});
    graphics.PoseAnimation().SetPictures(*pictures);
    graphics.PoseAnimation().SetSoundPlayer([this](const TLcfSound& sound) { Game.System->PlaySound(sound); });
}

// The battler-set pose a hero's pose code shows now.
int TLcfBattleScene::ShownPose(const TLcfgPlayerItem& hero) const
{
    int castPose = 0;
    if (const TLcfSkillItem* skill = Game.DataBase->Skills.Find(hero.Action.SkillId))
        if (const TLcfCBADataItem* data = skill->BattlerAnimationData.Find(hero.BattlerSet()))
            castPose = data->Pose;
    int conditionPose = 0;
    if (const TLcfStatusItem* condition = Game.DataBase->Statuses.Find(hero.TopCondition()))
        conditionPose = condition->BattlerPose;
    return BattlerPoseFor(hero.Pose, hero.Facing, castPose, conditionPose);
}

// The battle animation the hero's pose is shown as, 0 for its picture: the
// set's pose may be one, and so may a weapon's strike.
int32_t TLcfBattleScene::PoseAnimationOf(const TLcfgPlayerItem& hero) const
{
    const int pose = ShownPose(hero);
    const TLcfAnimation2Item* set = Game.DataBase->BattlerAnimations.Find(hero.BattlerSet());
    if (const TLcfBattleMyCharacterItem* entry = set && pose >= 0 ? set->Poses.Find(pose + 1) : nullptr;
        entry && entry->ShownAsAnimation != 0)
        return entry->Animation;
    if (hero.Pose == hpStrike || hero.Pose == hpStrikeSecond)
        if (const TLcfCBADataItem* data = HandData(*Game.DataBase, hero, hero.Pose == hpStrikeSecond ? 1 : 0);
            data && data->ShownAsAnimation == 1)
            return data->Animation;
    return 0;
}

// One count of the pose's animation: a new pose, facing or animation starts
// it again; at its end a strike or defence holds its last frame and any
// other pose plays it again.
void TLcfBattleScene::StepPoseAnimation(TLcfgPlayerItem& hero)
{
    const int position = PositionOf(hero);
    if (position < 0 || position >= static_cast<int>(HeroGraphics.size()))
        return;
    THeroStage& stage = StageOf(hero);
    TLcfAnimationGraphic& graphic = HeroGraphics[static_cast<size_t>(position)].PoseAnimation();
    const int32_t animation = PoseAnimationOf(hero);
    if (animation != stage.PoseAnimation || hero.Pose != stage.PoseAnimationPose ||
        hero.Facing != stage.PoseAnimationFacing) {
        stage.PoseAnimation = animation;
        stage.PoseAnimationPose = hero.Pose;
        stage.PoseAnimationFacing = hero.Facing;
        stage.PoseAnimationCounter = 0;
        graphic.Setup(animation > 0 ? Game.DataBase->Animations.Find(animation) : nullptr, hero.Facing == 1);
    }
    const int length = 2 * graphic.FrameCount();
    if (length == 0)
        return;
    if (++stage.PoseAnimationCounter >= length) {
        const bool holds = hero.Pose == hpStrike || hero.Pose == hpStrikeSecond || hero.Pose == hpKnockedOut ||
                           hero.Pose == hpDefend;
        stage.PoseAnimationCounter = holds ? length - 1 : 0;
    }
    if (stage.PoseAnimationCounter % 2 == 1)
        graphic.PlayFrameSounds(stage.PoseAnimationCounter / 2);
}

// A pose has run its course: its animation is within two counts of its end,
// or, shown as a picture, it has lasted 60 counts.
bool TLcfBattleScene::PoseOver(const TLcfgPlayerItem& hero)
{
    const THeroStage& stage = StageOf(hero);
    const int position = PositionOf(hero);
    const int frames = position >= 0 && position < static_cast<int>(HeroGraphics.size())
                           ? HeroGraphics[static_cast<size_t>(position)].PoseAnimation().FrameCount()
                           : 0;
    if (stage.PoseAnimation > 0 && frames > 0)
        return stage.PoseAnimationCounter >= 2 * frames - 2;
    return stage.PoseCounter >= PoseLength;
}

void TLcfBattleScene::StartActionPose(TLcfgPlayerItem& hero)
{
    THeroStage& stage = StageOf(hero);
    hero.Pose = hpApproach;
    stage.PoseCounter = 0;
    stage.StrikeCounter = 0;
    stage.Casting = hero.Action.Kind == akSkill || (hero.Action.Kind == akItem && hero.ActingKind == 1);
    stage.Movement = 0;
    stage.AfterImages = false;
    stage.Trail.fill({hero.HomeX, hero.HomeY});
    stage.Combo = 1;
    if (hero.LastCommand > 0 && hero.LastCommand == hero.ComboCommand)
        if (const TLcfBattleCMDItem* command = Game.DataBase->Battle.Commands.Find(hero.ComboCommand);
            command && command->Type >= 0 && command->Type <= 2)
            stage.Combo = std::max(1, static_cast<int>(hero.ComboCount));
    if (stage.Casting) {
        SetUpHand(hero, 0);
        if (const TLcfSkillItem* skill = Game.DataBase->Skills.Find(hero.Action.SkillId))
            if (const TLcfCBADataItem* data = skill->BattlerAnimationData.Find(hero.BattlerSet())) {
                stage.Movement = data->Movement > 2 && skill->Scope != scOneEnemy ? 0 : data->Movement;
                stage.AfterImages = data->AfterImage != 0;
            }
    } else {
        const bool firstHandArmed = hero.EquippedItem(esWeapon) > 0;
        const bool secondHandArmed = hero.TwoWeapons && hero.EquippedItem(esShield) > 0;
        SetUpHand(hero, firstHandArmed || !secondHandArmed ? 0 : 1);
        // Unarmed, the hero strikes where it stands.
        if (const TLcfCBADataItem* data = HandData(*Game.DataBase, hero, stage.Hand)) {
            stage.Movement = data->Movement;
            stage.AfterImages = data->AfterImage != 0;
        }
    }
    if (stage.Movement > 2 && hero.Action.TargetType != ttOneEnemy)
        stage.Movement = 0;
    const TLcfgMonsterItem* enemy = hero.Action.TargetType == ttOneEnemy && hero.Action.TargetIndex < Troop.Size()
                                        ? &Troop.At(hero.Action.TargetIndex)
                                        : nullptr;
    if (enemy)
        hero.Facing = enemy->PositionX < hero.HomeX ? 0 : 1;
    stage.ApproachX = hero.HomeX + (hero.Facing == 0 ? -24 : 24);
    stage.ApproachY = hero.HomeY;
    if (enemy && stage.Movement == 3) {
        const int half = enemy->Picture.Width() / 2;
        stage.ApproachX = enemy->PositionX < hero.HomeX ? enemy->PositionX + half : enemy->PositionX - half;
        stage.ApproachY = enemy->PositionY;
    }
}

// The strikes due with the weapon in a hand and how it shoots; a cast takes
// no weapon's repeats and no flight: one landing per combo count.
void TLcfBattleScene::SetUpHand(TLcfgPlayerItem& hero, int hand)
{
    THeroStage& stage = StageOf(hero);
    stage.Hand = hand;
    stage.Ranged = false;
    stage.Projectiles.clear();
    if (stage.Casting) {
        stage.TotalStrikes = stage.Combo;
        return;
    }
    const TLcfCBADataItem* data = HandData(*Game.DataBase, hero, hand);
    const int repeat = data ? data->Repeat : 0;
    stage.TotalStrikes = stage.Combo * (repeat + 1) * (hero.HasDualAttack() ? 2 : 1);
    if (!data || !data->Ranged)
        return;
    const TLcfItemItem& weapon = *Game.DataBase->Items.Find(hero.EquippedItem(hand));
    stage.Ranged = true;
    stage.FlightTime = FlightTimes[std::clamp(static_cast<int>(data->ProjectileSpeed), 0, 2)];
    stage.Trajectory = weapon.RangedTrajectory == 1 ? 1 : 0;
    stage.TargetMode = std::clamp(static_cast<int>(weapon.RangedTarget), 0, 3);
    // The middle and every enemy at once need a weapon that hits them all.
    if ((stage.TargetMode == rtMiddle || stage.TargetMode == rtEveryEnemy) && !weapon.AttacksAll)
        stage.TargetMode = rtTarget;
    if (stage.TargetMode == rtInTurn)
        stage.TotalStrikes *= std::max(1, Troop.Size());
}

// A step of the walk between home and the approach point: `c` of 25 counts
// from home, with a hop for the jumping style.
void TLcfBattleScene::WalkTo(TLcfgPlayerItem& hero, int c)
{
    const THeroStage& stage = StageOf(hero);
    hero.PositionX = hero.HomeX + (stage.ApproachX - hero.HomeX) * c / 25;
    hero.PositionY = hero.HomeY + (stage.ApproachY - hero.HomeY) * c / 25;
    if (stage.Movement == 2)
        hero.PositionY -= static_cast<int>(16 * SineTable[(c * 128 / 25) & 0xFF]);
}

// The strikes begin: the cast pose, or the first armed hand's strike; a
// weapon that shoots lands when its projectile arrives.
void TLcfBattleScene::BeginStrikes(TLcfgPlayerItem& hero)
{
    THeroStage& stage = StageOf(hero);
    stage.PoseCounter = 0;
    if (stage.Casting) {
        hero.Pose = hpCast;
        return;
    }
    hero.Pose = stage.Hand == 0 ? hpStrike : hpStrikeSecond;
    if (!stage.Ranged)
        StrikeLands(hero);
}

// The strike pose of a hand is over: the second hand's turn, the walk home
// or back to rest.
void TLcfBattleScene::StrikesEnded(TLcfgPlayerItem& hero)
{
    THeroStage& stage = StageOf(hero);
    const bool secondHand = hero.Pose == hpStrike && hero.TwoWeapons && hero.EquippedItem(esWeapon) > 0 &&
                            hero.EquippedItem(esShield) > 0;
    if (!secondHand) {
        EndStrikes(hero);
        return;
    }
    SetUpHand(hero, 1);
    stage.StrikeCounter = 0;
    BeginStrikes(hero);
}

// The pose after the last strike or cast: back to rest where the hero
// stands, or the walk home.
void TLcfBattleScene::EndStrikes(TLcfgPlayerItem& hero)
{
    THeroStage& stage = StageOf(hero);
    stage.Hand = 0;
    if (stage.Movement == 0) {
        hero.Pose = hpBackToRest;
        return;
    }
    hero.Pose = hero.Pose == hpCast && stage.Movement != 3 ? hpCastReturn : hpStrikeReturn;
    stage.PoseCounter = 25;
}

void TLcfBattleScene::StrikeLands(TLcfgPlayerItem& hero)
{
    THeroStage& stage = StageOf(hero);
    if (stage.Casting) {
        SkillEffect(hero, hero.Action.SkillId);
    } else {
        int32_t animation = 0;
        const TLcfItemItem* weapon = Game.DataBase->Items.Find(hero.EquippedItem(stage.Hand));
        if (weapon)
            animation = weapon->Animation;
        else if (stage.Hand == 0)
            animation = hero.Hero().UnarmedAnimation;
        const int type = hero.Action.TargetType;
        const bool heroSide = type == ttOneHero || type == ttAllHeroes;
        if (animation > 0)
            PlayAnimation(heroSide, animation, type == ttOneHero || type == ttOneEnemy ? hero.Action.TargetIndex : -1);
        RetargetIfDown(hero);
        for (TLcfgUnitItem* target : Targets(hero, type, hero.Action.TargetIndex))
            if (target->IsAlive())
                ResolveStrike(hero, *target);
    }
    RunBattleEvents(&hero, btAfterAction);
}

void TLcfBattleScene::UpdatePose(TLcfgPlayerItem& hero)
{
    hero.UpdateEffects();
    THeroStage& stage = StageOf(hero);
    stage.PoseCounter += 2;
    StepPoseAnimation(hero);
    if (BattleState == 2) {
        if (hero.TopCondition() != KnockOutCondition)
            hero.Pose = hpVictory;
        return;
    }
    if (hero.ShownRow != hero.Row) {
        const bool turned = hero.Facing == 1 && BattleCondition != bcBackAttack && BattleCondition != bcPincer;
        const int step = (hero.ShownRow == 1) != turned ? 24 : -24;
        hero.PositionX += step;
        hero.HomeX += step;
        hero.Row = hero.ShownRow;
    }
    switch (hero.Pose) {
    case hpItem:
    case hpHit:
        if (PoseOver(hero)) {
            stage.PoseCounter = 0;
            hero.Pose = hpBackToRest;
        }
        return;
    case hpRow: hero.Pose = hpBackToRest; return;
    case hpCondition:
    case hpDefend:
        if (hero.QueueState == 2)
            hero.QueueState = 0;
        return;
    case hpBackToRest:
    case hpNothing:
        hero.QueueState = 0;
        hero.Pose = hero.TopCondition() ? hpCondition : Defending(hero) ? hpDefend : hpRest;
        return;
    case hpEscape:
        if (CanEscape)
            hero.PositionX += hero.Facing == 0 ? 6 : -6;
        return;
    case hpApproach:
        if (stage.Movement == 0 || stage.PoseCounter >= 26) {
            hero.PositionX = stage.Movement == 0 ? hero.HomeX : stage.ApproachX;
            hero.PositionY = stage.Movement == 0 ? hero.HomeY : stage.ApproachY;
            BeginStrikes(hero);
        } else {
            WalkTo(hero, stage.PoseCounter);
        }
        return;
    case hpCastReturn:
    case hpStrikeReturn:
        if (stage.PoseCounter > 50) {
            hero.PositionX = hero.HomeX;
            hero.PositionY = hero.HomeY;
            stage.PoseCounter = 0;
            hero.Pose = hpBackToRest;
        } else {
            WalkTo(hero, 50 - stage.PoseCounter);
        }
        return;
    case hpStrike:
    case hpStrikeSecond:
    case hpCast: break;
    default: return;
    }
    if (stage.Ranged) {
        if (RangedStep(hero))
            StrikesEnded(hero);
        return;
    }
    // A strike or a cast: each landing waits for the pose and the enemies' animation.
    if (!PoseOver(hero) || Troop.Animation.Running || HeroAnimation.Running)
        return;
    stage.PoseCounter = 0;
    stage.PoseAnimationCounter = 0;
    ++stage.StrikeCounter;
    if (stage.Casting) {
        StrikeLands(hero);
        if (stage.StrikeCounter >= stage.TotalStrikes)
            EndStrikes(hero);
        return;
    }
    if (stage.StrikeCounter < stage.TotalStrikes) {
        StrikeLands(hero);
        return;
    }
    StrikesEnded(hero);
}

// One frame of a shooting weapon's strike pose; answers whether the pose is
// over.
bool TLcfBattleScene::RangedStep(TLcfgPlayerItem& hero)
{
    THeroStage& stage = StageOf(hero);
    if (stage.TargetMode == rtInTurn && Troop.Size() > 0 && stage.StrikeCounter < stage.TotalStrikes) {
        const int index = stage.StrikeCounter % Troop.Size();
        hero.Action.TargetType = ttOneEnemy;
        hero.Action.TargetIndex = index;
        if (!Troop.At(index).IsAlive()) {
            ++stage.StrikeCounter;
            return false;
        }
    }
    if (stage.StrikeCounter >= stage.TotalStrikes && stage.PoseCounter < 3) {
        stage.Projectiles.clear();
        return true;
    }
    if (hero.AttacksAllies()) {
        // It shoots at its own side from where it stands.
        stage.PoseCounter = 0;
        if (stage.StrikeCounter < stage.TotalStrikes)
            RangedStrike(hero);
        return false;
    }
    const int c = stage.PoseCounter;
    const int flight = stage.FlightTime;
    if (c < flight) {
        PlaceProjectiles(hero, c);
        if (stage.Trajectory == 1 && c == flight / 2 && stage.StrikeCounter < stage.TotalStrikes)
            RangedStrike(hero);
        return false;
    }
    stage.PoseCounter = 0;
    stage.Projectiles.clear();
    if (stage.Trajectory == 0 && stage.StrikeCounter < stage.TotalStrikes)
        RangedStrike(hero);
    return false;
}

void TLcfBattleScene::RangedStrike(TLcfgPlayerItem& hero)
{
    ++StageOf(hero).StrikeCounter;
    StrikeLands(hero);
}

// Where the projectiles fly after `c` counts: one to each living enemy, to
// the middle of the enemies, or to the target.
void TLcfBattleScene::PlaceProjectiles(TLcfgPlayerItem& hero, int c)
{
    THeroStage& stage = StageOf(hero);
    stage.Projectiles.clear();
    const TPoint from{hero.PositionX, hero.PositionY};
    const auto fly = [&](TPoint to) {
        stage.Projectiles.push_back(ProjectilePosition(from, to, c, stage.FlightTime, stage.Trajectory == 1));
    };
    if (stage.TargetMode == rtEveryEnemy) {
        for (const TLcfgMonsterItem& enemy : Troop)
            if (enemy.IsAlive() && static_cast<int>(stage.Projectiles.size()) < MaxProjectiles)
                fly({enemy.PositionX, enemy.PositionY});
        return;
    }
    const bool oneEnemy = hero.Action.TargetType == ttOneEnemy && hero.Action.TargetIndex < Troop.Size();
    if (oneEnemy && stage.TargetMode != rtMiddle) {
        const TLcfgMonsterItem& enemy = Troop.At(hero.Action.TargetIndex);
        fly({enemy.PositionX, enemy.PositionY});
        return;
    }
    int count = 0;
    TPoint sum;
    for (const TLcfgMonsterItem& enemy : Troop)
        if (enemy.Present) {
            ++count;
            sum.X += enemy.PositionX;
            sum.Y += enemy.PositionY;
        }
    if (count > 0)
        fly({sum.X / count, sum.Y / count});
}

// ----- drawing -----

void TLcfBattleScene::Draw()
{
    TAuroraBoard& board = Screen();
    board.Clear();
    Background.Draw(board, Game.Screen);
    DrawBattlers();
    DrawAnimation(false);
    DrawAnimation(true);
    DrawNumbers();
    if (Game.Screen)
        Game.Screen->DrawWeather(board);
    DrawWindows();
    DrawTimers();
    if (Game.DataBase->System.ShowFrame == 1 && Game.System->HasGraphic())
        Game.System->Graphic().DrawFrameOverlay(board);
}

// Layouts 1 and 2: the party command and status windows move 8 pixels a
// frame for 9 frames, left as the fight begins and right on the way back.
void TLcfBattleScene::SlideWindows(int direction)
{
    constexpr int SlideFrames = 9;
    constexpr int SlideStep = 8;
    for (int frame = 0; frame < SlideFrames; ++frame) {
        PartyCommandWindow.MoveTo(PartyCommandWindow.X() + direction * SlideStep);
        StatusWindow.MoveTo(StatusWindow.X() + direction * SlideStep);
        RunFrame();
    }
}

void TLcfBattleScene::ClearScreenFlash()
{
    if (Game.Screen)
        Game.Screen->FlashScreen(0, 0, 0, 0, 0, fmOnce);
}

// The battle's own flash on the first colour control, the screen's tone
// (not its flash, which colours the background) on the second.
void TLcfBattleScene::ApplyBattlerColours(TAuroraSheet& sheet, const TLcfgUnitItem& battler) const
{
    sheet.ColorControl1.SetFlash(battler.FlashRed, battler.FlashGreen, battler.FlashBlue,
                                 static_cast<int>(std::nearbyint(battler.FlashLevel)));
    ApplyToneOnly(sheet);
}

void TLcfBattleScene::ApplyToneOnly(TAuroraSheet& sheet) const
{
    const TScreenTone tone = Game.Screen ? Game.Screen->Tone() : TScreenTone{};
    sheet.ColorControl2.SetTone(tone.Red, tone.Green, tone.Blue, tone.Saturation);
}

int TLcfBattleScene::ScreenShakeX() const
{
    return Game.Screen ? Game.Screen->ShakeX : 0;
}

int TLcfBattleScene::ScreenShakeY() const
{
    return Game.Screen ? Game.Screen->ShakeY : 0;
}

// A timer set to run in battles shows in the lower corners, above the
// party's window.
void TLcfBattleScene::DrawTimers()
{
    if (!Game.System->HasGraphic())
        return;
    for (int which = 0; which < 2; ++which)
        if (const TPartyTimer& timer = Party.Timer(which); timer.Visible && timer.RunsInBattle)
            Game.System->Graphic().DrawTimer(Screen(), which == 0 ? 4 : 276, 140, timer.Frames);
}

void TLcfBattleScene::DrawBattlers()
{
    std::vector<TOrder> order;
    for (const TLcfgMonsterItem& enemy : Troop)
        if (enemy.IsAlive() || enemy.KnockOutFade > 0 || enemy.DepartureFade > 0)
            order.push_back({enemy.Id() - 1,
                             enemy.PositionY + enemy.Picture.Height() / 2 + (enemy.DepartureFade > 0 ? 1000 : 0),
                             false});
    for (int i = 0; i < Party.MemberCount(); ++i)
        order.push_back({i, Party.Member(i)->PositionY + 24, true});
    const auto number = [&](const TOrder& o) { return o.Hero ? Party.Member(o.Index)->Id() : o.Index; };
    std::stable_sort(order.begin(), order.end(), [&](const TOrder& a, const TOrder& b) {
        return a.Key != b.Key ? a.Key < b.Key : number(a) > number(b);
    });
    for (const TOrder& o : order) {
        if (o.Hero)
            DrawHero(*Party.Member(o.Index), o.Index);
        else
            DrawEnemy(Troop.At(o.Index));
    }
}

void TLcfBattleScene::DrawEnemy(const TLcfgMonsterItem& enemy)
{
    if (enemy.BlinkTimer % 10 > 4)
        return;
    const TAuroraSheet& picture = enemy.PictureFor(enemy.Facing);
    if (picture.Width() == 0)
        return;
    int opacity = 255;
    if (enemy.KnockOutFade > 0)
        opacity = 7 * enemy.KnockOutFade;
    else if (enemy.DepartureFade > 0)
        opacity = 12 * enemy.DepartureFade;
    if (enemy.Record().Translucent)
        opacity = opacity * 160 / 255;
    const double zoom = enemy.DepartureFade > 0 ? (20.0 - enemy.DepartureFade) / 20 + 1 : 1;
    const int bob = enemy.Record().Floating ? static_cast<int>(4 * SineTable[enemy.FrameCounter & 0xFF]) : 0;
    // The sheet is shared by every frame's drawing; only its opacity changes.
    TAuroraSheet& sheet = const_cast<TAuroraSheet&>(picture);
    sheet.Opacity = opacity;
    ApplyBattlerColours(sheet, enemy);
    Screen().DrawZoom(ScreenShakeX() + enemy.PositionX + enemy.ShakeOffset, ScreenShakeY() + enemy.PositionY + bob,
                      sheet, sheet.BoundsRect(), sheet.Width() / 2, sheet.Height() / 2, zoom);
    sheet.Opacity = 255;
}

void TLcfBattleScene::DrawHero(const TLcfgPlayerItem& hero, int position)
{
    if (position >= static_cast<int>(HeroGraphics.size()))
        return;
    THeroBattleGraphics& graphics = HeroGraphics[static_cast<size_t>(position)];
    THeroStage& stage = Stages[static_cast<size_t>(position)];
    const int x = ScreenShakeX() + hero.PositionX + hero.ShakeOffset;
    const int y = ScreenShakeY() + hero.PositionY;
    TLcfAnimationGraphic& animation = graphics.PoseAnimation();
    const bool animated = stage.PoseAnimation > 0 && animation.Animation();
    TAuroraSheet* sheet = animated ? nullptr : graphics.Pose(ShownPose(hero), hero.Facing);
    if (!animated && !sheet)
        return;
    const int cell = BattlerCellFor(hero.Pose, stage.PoseCounter);
    const TRect heroCell = TRect::Sized(cell * BattlerCellSize, 0, BattlerCellSize, BattlerCellSize);
    if (sheet) {
        ApplyBattlerColours(*sheet, hero);
        DrawAfterImages(hero, stage, *sheet, heroCell);
    }
    const auto drawHero = [&] {
        if (sheet)
            Screen().Draw(x - BattlerCellSize / 2, y - BattlerCellSize / 2, *sheet, heroCell);
        else
            animation.DrawFrameFlashed(Screen(), x, y, stage.PoseAnimationCounter / 2, hero.FlashRed, hero.FlashGreen,
                                       hero.FlashBlue, hero.FlashLevel, animation.Animation()->Large);
    };

    const bool striking = hero.Pose == hpStrike || hero.Pose == hpStrikeSecond;
    const int hand = hero.Pose == hpStrikeSecond ? 1 : 0;
    TAuroraSheet* weapon = nullptr;
    if (const TLcfCBADataItem* data = striking ? HandData(*Game.DataBase, hero, hand) : nullptr;
        data && data->WeaponSprite >= 0 && data->ShownAsAnimation == 0)
        weapon = graphics.Weapon(hand, hero.Facing);
    const TRect weaponCell = TRect::Sized(cell * WeaponCellSize, 0, WeaponCellSize, WeaponCellSize);
    const auto drawWeapon = [&] {
        ApplyToneOnly(*weapon);
        Screen().Draw(x - WeaponCellSize / 2, y - WeaponCellSize / 2, *weapon, weaponCell);
    };
    if (weapon && !WeaponInFront(hero.Pose, hero.Facing))
        drawWeapon();
    drawHero();
    if (weapon && WeaponInFront(hero.Pose, hero.Facing))
        drawWeapon();

    TAuroraSheet* projectile = striking && stage.Ranged ? graphics.Projectile(hand, hero.Facing) : nullptr;
    if (!projectile || stage.PoseCounter <= 1)
        return;
    ApplyToneOnly(*projectile);
    for (const TPoint& at : stage.Projectiles)
        Screen().Draw(ScreenShakeX() + at.X - WeaponCellSize / 2, ScreenShakeY() + at.Y - WeaponCellSize / 2,
                      *projectile, weaponCell);
}

// The trail of a hero who moves with after-images: fainter copies where it
// was a moment ago (where it moved both across and up or down since), then
// the trail takes the hero's place now.
void TLcfBattleScene::DrawAfterImages(const TLcfgPlayerItem& hero, THeroStage& stage, TAuroraSheet& sheet,
                                      const TRect& cell)
{
    if (stage.Movement == 0 || !stage.AfterImages)
        return;
    const TPoint now{hero.PositionX, hero.PositionY};
    for (int i = 0; i < TrailLength; ++i) {
        const TPoint& at = stage.Trail[static_cast<size_t>(i)];
        const TPoint& newer = i + 1 < TrailLength ? stage.Trail[static_cast<size_t>(i + 1)] : now;
        if (at.X == newer.X || at.Y == newer.Y)
            continue;
        sheet.Opacity = AfterImageOpacities[i];
        Screen().Draw(ScreenShakeX() + at.X + hero.ShakeOffset - BattlerCellSize / 2,
                      ScreenShakeY() + at.Y - BattlerCellSize / 2, sheet, cell);
    }
    sheet.Opacity = 255;
    std::shift_left(stage.Trail.begin(), stage.Trail.end(), 1);
    stage.Trail.back() = now;
}

void TLcfBattleScene::DrawNumbers()
{
    TLcfSystemGraphic& graphic = Game.System->Graphic();
    const auto draw = [&](const TLcfgUnitItem& battler) {
        int rise = 0;
        if (!battler.NumberShown(rise))
            return;
        // The number in the system font and its colour, 42 x 16 above the battler's foot.
        if (NumberSheet.Width() == 0) {
            NumberSheet.SetSize(48, 16);
            NumberSheet.Transparent = true;
        }
        NumberSheet.Palette = graphic.SystemSheet().Palette;
        NumberSheet.UpdateColorTable();
        NumberSheet.Clear();
        graphic.DrawText(NumberSheet, 0, 0, std::to_string(battler.NumberValue), battler.NumberColor);
        Screen().Draw(battler.PositionX - 18, battler.PositionY - rise, NumberSheet, TRect::Sized(0, 0, 42, 16));
    };
    for (const TLcfgMonsterItem& enemy : Troop)
        draw(enemy);
    for (int i = 0; i < Party.MemberCount(); ++i)
        draw(*Party.Member(i));
}

void TLcfBattleScene::DrawWindows()
{
    std::vector<TBattleStatusRow> rows;
    for (int i = 0; i < Party.MemberCount(); ++i) {
        const TLcfgPlayerItem& hero = *Party.Member(i);
        rows.push_back({hero.GetName(), hero.TopConditionName(), static_cast<int>(hero.TopConditionColor()), hero.Hp,
                        hero.MaxHp(), hero.Sp, hero.MaxSp(), hero.HpColor(), hero.SpColor(), hero.Gauge,
                        hero.FaceName(), hero.FaceIndex()});
    }
    if (StatusWindow.IsOpen())
        StatusWindow.SetRows(std::move(rows));
    StatusWindow.Draw();
    PartyCommandWindow.Draw();
    SkillWindow.Draw();
    ItemWindow.Draw();
    TargetStatusWindow.Draw();
    EnemyWindow.Draw();
    HeroCommandWindow.Draw();
    BattleMessage.Draw();
    Message.Draw();
    if (FTargetArrow >= 0 && FTargetArrow < Troop.Size()) {
        const TLcfgMonsterItem& enemy = Troop.At(FTargetArrow);
        Game.System->Graphic().DrawMarker(Screen(), enemy.PositionX + enemy.Picture.Width() / 2, enemy.PositionY,
                                          Game.System->FrameCount);
    }
}

} // namespace tarnwell
