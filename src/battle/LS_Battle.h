#pragma once

// The battle scene (scene number 2): the party against one troop in active
// time. Every battler's gauge fills each frame in proportion to its agility;
// a hero whose gauge is full waits for a command, an enemy whose gauge
// overflows chooses and queues its action at once, and queued actions are
// carried out one at a time while the gauges keep running. The troop's
// battle event pages are tested around every action.
//
// Whatever has to wait (messages, the choice of a target, an animation)
// runs in nested frame loops inside the per-frame update; the end of a
// battle unwinds them all by raising ELcfBattleEnd, which the update
// catches.

#include "battle/BattleBackground.h"
#include "battle/BattleFormulas.h"
#include "battle/BattleWindows.h"
#include "battle/LGD_BattleMyCharacter.h"
#include "battle/LGD_Monster.h"
#include "data/LD_BattleCMD.h"
#include "data/LD_MonGroup.h"
#include "party/LGD_Player.h"
#include "scene/LS_Base.h"
#include "script/LGD_Scripter.h"
#include "ui/ItemWindow.h"
#include "ui/SkillWindow.h"
#include "world/LGD_ScriptState.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tarnwell {

class TLcfMessagePool;
class TLcfMessageWindow;
class TLcfWindowHost;
class TLcfgPartyInfo;
class TLcfgPlayer;
class TLcfgPlayerItem;
class TLcfItemItem;
class TLcfSkillItem;
class TLcfWindow;
struct TBattleSetup;
struct TScriptContext;

// Raised by EndBattle to unwind every nested frame loop of the battle.
class ELcfBattleEnd {};

// How a battle ended.
enum TBattleResult : int { brVictory = 0, brEscape = 1, brDefeat = 2, brAborted = 3 };

// When the troop's pages are asked to start.
enum TBattleEventTiming : int { btBeforeAction = 1, btAfterAction = 2, btPartyCommand = 3 };

// What the battle scene works with besides the display.
struct TBattleParts {
    TGameContext& Game;
    TLcfWindowHost& Windows;
    TScriptContext& Script;
    TLcfMessageWindow& Message;
    TLcfMessagePool& Pool;
    TLcfgPlayer& Heroes;
    TLcfgPartyInfo& Party;
    // The map interpreter's state: a lost battle may call a common event.
    TLcfgScriptState& MapScript;
};

class TLcfBattleScene : public TLcfScene, private TMonsterSurroundings, private THeroSurroundings {
public:
    TLcfBattleScene(const TSceneContext& scene, const TBattleParts& parts);
    ~TLcfBattleScene() override;

    void Reset() override;
    void Update() override;
    void Draw() override;

    // Ends the fight: writes the result, returns to the field (or the game
    // over scene, or ends a battle test) and raises ELcfBattleEnd.
    [[noreturn]] void EndBattle(int result);
    // A battle animation on the enemies' side (a troop position, -1 every
    // enemy, -2 the whole screen).
    void PlayEnemySideAnimation(int32_t animation, int target) { PlayAnimation(false, animation, target); }
    const TLcfgPlayer& HeroList() const { return Heroes; }
    // One battler runs from the fight (the force-flee command).
    void Flee(TLcfgUnitItem& battler);
    // Changes the backdrop while the battle runs.
    void ChangeBackdrop(const std::string& name);

    // ----- the running battle's set-up, taken from the system state's as
    // it begins; the starter fills in the result target and the test flag -----
    int32_t TroopId = 0;
    std::string BackdropName;
    bool CanEscape = true;
    bool CanLose = false;
    bool FirstStrike = false;
    bool StartedByEvent = false;
    // Receives the result for the event command that started the battle.
    std::function<void(int)> ResultTarget;
    int Formation = 0;
    int BattleCondition = 0;
    int32_t TerrainId = 0;
    // A battle test: the program ends after the battle.
    bool TestBattle = false;
    // Runs the debug scene inside the battle until it hands back (F9 held
    // in test play); unset where no debug scene exists.
    std::function<void()> RunDebugScene;
    bool ScreenWasBlack = false;

    // ----- state the battle interpreter and the dump read -----
    TLcfgMonster Troop;
    TLcfgBattleScripter& Interpreter() { return FInterpreter; }
    const TLcfgScriptState& InterpreterState() const { return FInterpreterState; }
    int Phase = 0;
    int BattleState = 0; // 0 fighting, 1 defeat running, 2 victory running, 3 ended
    int EscapeChance = 0;
    std::vector<TLcfgUnitItem*> ActionQueue;
    std::array<int, 5> ReadyQueue{};
    bool AutoBattle = false;
    int LastTargetType = 0;
    int LastTargetIndex = 0;
    int32_t LastCommandedHero = 0;
    bool EventsDue = false;
    // The last result, kept after the battle for the dump (-1 none yet).
    int LastResult = -1;
    // What the last victory gave.
    struct TRewards {
        int Experience = 0;
        int Money = 0;
        std::vector<int32_t> Items;
    } LastRewards;
    bool Started() const { return FStarted; }

    // The party's members in battle.
    int PartySize() const override;
    TLcfgPlayerItem* Member(int position) const;
    TLcfgUnitItem* Hero(int position) const override;
    int EnemyCount() const override { return Troop.Size(); }
    TLcfgUnitItem* Enemy(int position) const override { return &Troop.At(position); }
    int PositionOf(const TLcfgUnitItem& hero) const;
    int TurnCount() const override;
    int AverageLevel() const override;
    int PartyDepletion() const override;
    bool SwitchOn(int32_t id) const override;
    bool AnimationRunning() const;
    // Troop pages whose conditions hold now (for the timing's subject).
    bool PageConditionsHold(const TLcfBattleEventPageItem& page) const;

private:
    // ----- flow -----
    void TakeSetup(const TBattleSetup& setup);
    void StartBattle();
    void LoadBackdrop();
    void ClearScreenFlash();
    void SlideWindows(int direction);
    void PrepareForBattle();
    void PlaceHero(TLcfgPlayerItem& hero, int position, int count);
    void OpenPartyCommand();
    void WaitFrames(int minimum, int maximum);
    void RunFrame();
    void IdleUpdate();
    void WindowLogic();
    void FillGauges();
    void ShowEnemyList();
    void ChooseHero();
    void OpenHeroCommand(int position);
    void HeroCommand();
    std::vector<const TLcfBattleCMDItem*> HeroCommands(const TLcfgPlayerItem& hero);
    bool AcceptCommand(TLcfgPlayerItem& hero, int index);
    void QueueHeroAction(int position);
    void QueueEnemyAction(TLcfgMonsterItem& enemy);
    void ExecuteNextAction();
    bool PartyEscapePossible() const;
    void TryEscape(TLcfgPlayerItem& hero);
    void CheckBattleEnd();
    void RunBattleEvents(TLcfgUnitItem* subject, int timing);
    bool StartPages(TLcfgUnitItem* subject, int timing);
    void Victory();
    void Defeat();
    void ShowMessagePool();
    void ShowBattleMessage(const std::string& text, int minimum, int maximum);
    void ReturnToField(int result);
    void PlaySystemSound(int kind);

    // ----- target and list choices (their own frame loops) -----
    bool ChooseEnemyTarget(TLcfgPlayerItem& hero);
    bool ChooseHeroTarget(TLcfgPlayerItem& hero);
    bool ChooseSkillTarget(TLcfgPlayerItem& hero, const TLcfSkillItem& skill);
    bool ChooseSkill(TLcfgPlayerItem& hero, int32_t command);
    bool ChooseItem(TLcfgPlayerItem& hero);
    bool ChooseItemTarget(TLcfgPlayerItem& hero, const TLcfItemItem& item);
    bool ChooseFromList(TLcfWindow& list, const std::function<bool()>& pick);

    // ----- actions and damage -----
    bool ExecuteAction(TLcfgUnitItem& battler);
    void ProcessConditionTurns(TLcfgUnitItem& battler);
    void BasicAction(TLcfgUnitItem& battler);
    void NormalAttack(TLcfgUnitItem& battler);
    void UseItem(TLcfgUnitItem& battler);
    void CastSkill(TLcfgUnitItem& battler, bool fromItem);
    void SkillEffect(TLcfgUnitItem& user, int32_t skillId);
    void SelfDestruct(TLcfgMonsterItem& enemy);
    std::vector<TLcfgUnitItem*> Targets(const TLcfgUnitItem& actor, int targetType, int targetIndex) const;
    bool RetargetIfDown(TLcfgUnitItem& battler);
    bool ResolveStrike(TLcfgUnitItem& attacker, TLcfgUnitItem& target);
    int AttackDamage(const TLcfgUnitItem& attacker, const TLcfgUnitItem& target) const override;
    int SkillEffectValue(const TLcfgUnitItem& user, const TLcfSkillItem& skill,
                         const TLcfgUnitItem& target) const override;
    TAttributeRates RatesAgainst(const TLcfgUnitItem& target, const std::function<bool(int32_t)>& carries) const;
    TEvasionInput EvasionOf(const TLcfgUnitItem& attacker, const TLcfgUnitItem& target) const;
    bool ApplyDamage(TLcfgUnitItem& target, int damage, int releaseFactor, int chance);
    bool HealWithChance(TLcfgUnitItem& target, int amount, int chance);
    bool ChangeWithChance(TLcfgUnitItem& target, int parameter, int amount, int chance);
    bool AbsorbHp(TLcfgUnitItem& user, TLcfgUnitItem& target, int amount, int chance);
    bool AbsorbSp(TLcfgUnitItem& user, TLcfgUnitItem& target, int amount, int chance);
    bool InflictCondition(TLcfgUnitItem& target, int32_t condition, int chance);
    bool CureCondition(TLcfgUnitItem& target, int32_t condition, int chance);
    bool ApplySkill(TLcfgUnitItem& user, TLcfgUnitItem& target, const TLcfSkillItem& skill);
    bool ApplyMedicine(TLcfgUnitItem& user, TLcfgUnitItem& target, int32_t itemId);
    void KnockedOut(TLcfgUnitItem& target);
    bool Defending(const TLcfgUnitItem& battler) const;

    // ----- presentation -----
    void PlayAnimation(bool heroSide, int32_t animation, int target);
    void StepAnimations();
    std::vector<TLcfgUnitItem*> AnimationTargets(bool heroSide, int target) const;
    void DrawAnimation(bool heroSide);
    void LoadBattleGraphics(const TLcfgPlayerItem& hero, THeroBattleGraphics& graphics);
    int ShownPose(const TLcfgPlayerItem& hero) const;
    int32_t PoseAnimationOf(const TLcfgPlayerItem& hero) const;
    void StepPoseAnimation(TLcfgPlayerItem& hero);
    bool PoseOver(const TLcfgPlayerItem& hero);
    void StartActionPose(TLcfgPlayerItem& hero);
    void UpdatePose(TLcfgPlayerItem& hero);
    void WalkTo(TLcfgPlayerItem& hero, int counts);
    void SetUpHand(TLcfgPlayerItem& hero, int hand);
    void BeginStrikes(TLcfgPlayerItem& hero);
    void StrikesEnded(TLcfgPlayerItem& hero);
    bool RangedStep(TLcfgPlayerItem& hero);
    void RangedStrike(TLcfgPlayerItem& hero);
    void PlaceProjectiles(TLcfgPlayerItem& hero, int counts);
    void EndStrikes(TLcfgPlayerItem& hero);
    void StrikeLands(TLcfgPlayerItem& hero);
    void DrawBattlers();
    void DrawEnemy(const TLcfgMonsterItem& enemy);
    void DrawHero(const TLcfgPlayerItem& hero, int position);
    void DrawAfterImages(const TLcfgPlayerItem& hero, THeroStage& stage, TAuroraSheet& sheet, const TRect& cell);
    void DrawNumbers();
    void DrawWindows();
    void DrawTimers();
    void ApplyBattlerColours(TAuroraSheet& sheet, const TLcfgUnitItem& battler) const;
    void ApplyToneOnly(TAuroraSheet& sheet) const;
    int ScreenShakeX() const;
    int ScreenShakeY() const;

    int Layout() const;

    TGameContext& Game;
    TLcfWindowHost& Windows;
    TLcfMessageWindow& Message;
    TLcfMessagePool& Pool;
    TLcfgPlayer& Heroes;
    TLcfgPartyInfo& Party;
    TLcfgScriptState& MapScript;
    TLcfgScriptState FInterpreterState;
    TLcfgBattleScripter FInterpreter;

    TBattleBackground Background;
    // Where a rising number is written before it is drawn.
    TAuroraSheet NumberSheet;
    TLcfBattleStatusWindow StatusWindow;
    TLcfBattleStatusWindow TargetStatusWindow;
    TLcfBattleCommandWindow PartyCommandWindow;
    TLcfBattleCommandWindow HeroCommandWindow;
    TLcfBattleCommandWindow EnemyWindow;
    TLcfSkillWindow SkillWindow;
    TLcfItemWindow ItemWindow;
    TLcfBattleMessageWindow BattleMessage;

    bool FStarted = false;
    int CurrentHero = -1;
    int ItemTop = 0;
    int ItemIndex = 0;
    int Countdown = 0;
    bool DefeatPending = false;
    bool VictoryPending = false;
    bool FInWindowLogic = false;
    int FCommandFlashFrames = 0;
    // The troop's event is carrying out commands (not waiting) this frame.
    bool FEventRunning = false;
    bool FEndingBattle = false;
    int FTargetArrow = -1; // troop position under the arrow, -1 none

    std::array<THeroStage, 8> Stages{};
    // The members' battle pictures, by party position.
    std::array<THeroBattleGraphics, 4> HeroGraphics;
    THeroStage& StageOf(const TLcfgPlayerItem& hero);

    // The commands of an older database, which has no command table.
    TLcfBattleCMD FClassicCommands;

    // The heroes' side battle animation.
    TBattleAnimationPlayer HeroAnimation;
    // Animations that do not exist, reported once each.
    std::set<int32_t> FMissingAnimations;
};

} // namespace tarnwell
