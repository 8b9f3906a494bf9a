/*
 * Runs one battle from its set-up to the return to the field. Update starts it on the first call
 * and then steps Phase: 0 is the party command, 1 fills gauges and picks a hero, 2 takes that
 * hero's command, 4 leaves by escape. IdleUpdate does the work of every frame and is also called
 * by the nested loops that wait, so the fight stays alive behind messages and choices. Ready
 * heroes pass from ReadyQueue through a command into ActionQueue, which enemies join directly, and
 * ExecuteNextAction works on its head. EndBattle finishes by throwing ELcfBattleEnd, which unwinds
 * those loops to Update.
 */
#include "battle/LS_Battle.h"

#include "battle/BattleFormulas.h"
#include "core/Random.h"
#include "data/DataBaseObj.h"
#include "graphics/AssetPictures.h"
#include "graphics/AuroraDraw.h"
#include "media/MultiInput.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "platform/KeyCodes.h"
#include "ui/MessagePool.h"
#include "ui/MessageWindow.h"
#include "world/FieldControl.h"
#include "world/GameContext.h"
#include "world/LGD_Map.h"
#include "world/LGD_Screen.h"
#include "world/LGD_System.h"
#include "world/WorldPictures.h"

#include <algorithm>

namespace tarnwell {

namespace {

// Terms of the battle (chunk ids of the terms table).
enum TBattleTerm : uint32_t {
    btmInitiative = 0x02,
    btmEscapeFailed = 0x04,
    btmVictory = 0x05,
    btmDefeat = 0x06,
    btmExperience = 0x07,
    btmMoneyBefore = 0x08,
    btmMoneyAfter = 0x09,
    btmItemWon = 0x0A,
    btmCurrency = 0x5F,
    btmFight = 0x65,
    btmAuto = 0x66,
    btmEscape = 0x67,
    btmAttack = 0x68,
    btmDefend = 0x69,
    btmItem = 0x6A,
    btmSkill = 0x6B,
    btmRow = 0x77,
    btmHp = 0x81,
    btmSp = 0x82,
};

// Battle command types of the command table.
enum TBattleCommandType : int { bctAttack = 0, bctDefend = 3, bctItem = 4, bctEscape = 5 };

} // namespace

TLcfBattleScene::TLcfBattleScene(const TSceneContext& scene, const TBattleParts& parts)
    : TLcfScene(scene), Game(parts.Game), Windows(parts.Windows), Message(parts.Message), Pool(parts.Pool),
      Heroes(parts.Heroes), Party(parts.Party), MapScript(parts.MapScript),
      FInterpreter(parts.Script, FInterpreterState), StatusWindow(parts.Windows), TargetStatusWindow(parts.Windows),
      PartyCommandWindow(parts.Windows), HeroCommandWindow(parts.Windows), EnemyWindow(parts.Windows),
      SkillWindow(parts.Windows), ItemWindow(parts.Windows), BattleMessage(parts.Windows)
{
    // The troop asks this scene about the party through TMonsterSurroundings when its enemies
    // choose their actions.
    Troop.Attach(&Game, this);
    Heroes.AttachBattle(this);
    Background.Attach(&Game);
    // A slot holds a party position, or -1 when empty. Filled slots stay together at the front, in
    // the order the heroes became ready.
    ReadyQueue.fill(-1);
    for (TBattleAnimationPlayer* player : {&HeroAnimation, &Troop.Animation}) {
        player->Graphic.SetPictures(WorldPictures(&Game));
        player->Graphic.SetSoundPlayer([this](const TLcfSound& sound) { Game.System->PlaySound(sound); });
    }
}

TLcfBattleScene::~TLcfBattleScene()
{
    // The hero list is handed in from outside the scene, so it must not keep a pointer to a scene
    // that is going away.
    Heroes.AttachBattle(nullptr);
}

int TLcfBattleScene::Layout() const
{
    // The rest of the scene tells only 0, 1 and 2 apart, so a stored value outside that range goes
    // to the nearest end: 5 reads as 2.
    return std::clamp(static_cast<int>(Game.DataBase->Battle.Layout), 0, 2);
}

// ----- the party as the enemies and the events see it -----

int TLcfBattleScene::PartySize() const
{
    return Party.MemberCount();
}

TLcfgPlayerItem* TLcfBattleScene::Member(int position) const
{
    // Any position outside the party gives null, so an empty ReadyQueue slot (-1) can be passed in
    // unchecked.
    return position >= 0 && position < Party.MemberCount() ? Party.Member(position) : nullptr;
}

TLcfgUnitItem* TLcfBattleScene::Hero(int position) const
{
    return Member(position);
}

int TLcfBattleScene::PositionOf(const TLcfgUnitItem& hero) const
{
    // Compares addresses, so only the very object held by the party matches; anything else gives
    // -1.
    for (int i = 0; i < Party.MemberCount(); ++i)
        if (Party.Member(i) == &hero)
            return i;
    return -1;
}

int TLcfBattleScene::TurnCount() const
{
    return Party.TurnCount;
}

int TLcfBattleScene::AverageLevel() const
{
    return Party.AverageLevel();
}

int TLcfBattleScene::PartyDepletion() const
{
    return Party.MemberCount() > 0 ? Party.PartyDepletion() : 0;
}

bool TLcfBattleScene::SwitchOn(int32_t id) const
{
    return Game.System->Switch(id) != 0;
}

THeroStage& TLcfBattleScene::StageOf(const TLcfgPlayerItem& hero)
{
    const int position = PositionOf(hero);
    // A hero outside the party has position -1 and lands on stage 0, so the index stays valid for
    // any hero.
    return Stages[static_cast<size_t>(std::clamp(position, 0, static_cast<int>(Stages.size()) - 1))];
}

void TLcfBattleScene::PlaySystemSound(int kind)
{
    Game.System->PlaySound(Game.System->SystemSound(static_cast<TSystemSound>(kind)));
}

// ----- reset and set-up -----

void TLcfBattleScene::Reset()
{
    // The fields filled by TakeSetup are left alone here, as is ResultTarget: EndBattle still
    // reads StartedByEvent and CanLose after calling this, and ReturnToField reads ScreenWasBlack.
    TLcfScene::Reset();
    ReadyQueue.fill(-1);
    // With this cleared, the next Update starts a new battle from the setup held by the system.
    FStarted = false;
    Phase = 0;
    Background.Release();
    for (TLcfWindow* window :
         std::initializer_list<TLcfWindow*>{&StatusWindow, &TargetStatusWindow, &PartyCommandWindow, &HeroCommandWindow,
                                            &EnemyWindow, &SkillWindow, &ItemWindow, &BattleMessage})
        window->Release();
    CurrentHero = -1;
    ItemTop = 0;
    ItemIndex = 0;
    EscapeChance = 0;
    ActionQueue.clear();
    BattleState = 0;
    Countdown = 0;
    DefeatPending = false;
    VictoryPending = false;
    AutoBattle = false;
    LastTargetType = 0;
    LastTargetIndex = 0;
    LastCommandedHero = 0;
    HeroAnimation.Stop();
    FTargetArrow = -1;
    Stages = {};
    Troop.Clear();
    Troop.Animation.Stop();
    FInterpreter.Clear();
    FEventRunning = false;
}

void TLcfBattleScene::LoadBackdrop()
{
    Background.Load(Game.DataBase->Grounds.Find(TerrainId), BackdropName);
}

void TLcfBattleScene::ChangeBackdrop(const std::string& name)
{
    BackdropName = name;
    // Dropping the terrain also affects PlaceHero, which looks it up by this id when placement is
    // automatic.
    TerrainId = 0;
    LoadBackdrop();
}

void TLcfBattleScene::TakeSetup(const TBattleSetup& setup)
{
    TroopId = setup.TroopId;
    Formation = setup.Formation;
    BattleCondition = setup.SpecialCondition;
    BackdropName = setup.Backdrop;
    TerrainId = setup.TerrainId;
    CanEscape = setup.EscapeAllowed;
    CanLose = !setup.DefeatEndsGame;
    StartedByEvent = setup.StartedByEvent;
    FirstStrike = setup.FirstStrike;
    ScreenWasBlack = setup.StartedBlack;
    // Only an event's battle reports its result back.
    if (!StartedByEvent)
        ResultTarget = nullptr;
}

void TLcfBattleScene::StartBattle()
{
    // Must come before TakeSetup and before FStarted is raised, since it clears that flag.
    Reset();
    TakeSetup(Game.System->Battle);
    const int32_t troop = TroopId;
    FStarted = true;
    LastResult = -1;
    LastRewards = {};
    // Lookups first, so a bad id stops the battle before anything is shown.
    Game.DataBase->MonGroups.Lookup(troop);
    const TLcfGroundItem* terrain = TerrainId > 0 ? &Game.DataBase->Grounds.Lookup(TerrainId) : nullptr;
    LoadBackdrop();
    // Decided on the condition asked for, before SetUpTroop may change it. A cleared first strike
    // also takes away the full gauges and the certain escape that come with it.
    if (BattleCondition == bcBackAttack || BattleCondition == bcPincer)
        FirstStrike = false;

    TLcfgMonster::TTroopSetup setup;
    setup.Troop = troop;
    setup.Condition = BattleCondition;
    setup.Formation = Formation;
    setup.Terrain = terrain;
    setup.AutoPlacement = Game.DataBase->Battle.AutoPlacement != 0;
    setup.PartySize = Party.MemberCount();
    setup.FirstStrike = FirstStrike;
    Troop.SetUpTroop(setup);
    // The troop may have turned a surround or pincer into another condition for lack of room. Hero
    // places, gauges, messages and facings below all have to follow the condition really used.
    BattleCondition = setup.Condition;

    PrepareForBattle();
    Party.ResetTurns();
    for (int i = 0; i < Party.MemberCount(); ++i)
        Party.Member(i)->TurnsTaken = 0;
    Troop.ResetTurns();
    ClearScreenFlash();

    // An empty party has no average agility, so 1 stands in for it.
    EscapeChance = StartingEscapeChance(Troop.EnemyAverageAgility(), Party.MemberCount() ? Party.AverageAgility() : 1);
    ShowWithTransition(Game.System->Transition(stBattleStartShow));

    // The advantage text appears for initiative, surround, or a first strike in a normal battle.
    // Other special conditions get the same pause without text, and a plain battle starts without
    // one.
    if (BattleCondition == bcInitiative || BattleCondition == bcSurround ||
        (FirstStrike && BattleCondition == bcNormal)) {
        BattleMessage.Show(0, 0, 320, 32);
        BattleMessage.SetLine(0, Game.DataBase->Vocabulary.Term(btmInitiative));
        WaitFrames(30, 90);
    } else if (BattleCondition > 0) {
        WaitFrames(30, 90);
    }
    BattleMessage.Release();

    for (int i = 0; i < Party.MemberCount(); ++i) {
        TLcfgPlayerItem& hero = *Party.Member(i);
        // PrepareForBattle left the heroes of a back attack or pincer at facing 0 for the opening;
        // they turn only now. In a surround or pincer, positions 0 and 2 face 0 while 1 and 3 face
        // 1.
        if (BattleCondition == bcBackAttack)
            hero.Facing = 1;
        else if (BattleCondition == bcSurround || BattleCondition == bcPincer)
            hero.Facing = i % 2;
        else
            hero.Facing = 0;
    }
    Troop.FaceAfterOpening(BattleCondition);
    OpenPartyCommand();
}

void TLcfBattleScene::PrepareForBattle()
{
    const int count = Party.MemberCount();
    bool frontStands = false;
    // Looks for at least one hero in row 0 who can still fight. If there is none, the second loop
    // moves the whole party to row 0: with the only front hero knocked out and three behind, all
    // four end up in front.
    for (int i = 0; i < count; ++i)
        if (Party.Member(i)->Row == 0 && !Party.Member(i)->IsIncapacitated())
            frontStands = true;
    for (int i = 0; i < count; ++i) {
        TLcfgPlayerItem& hero = *Party.Member(i);
        if (!frontStands)
            hero.Row = 0;
        hero.QueueState = 0;
        hero.Pose = 18;
        hero.NumberTimer = 0;
        hero.ShownRow = hero.Row;
        // Reset has switched AutoBattle off, so at the start the hero's own setting decides; the
        // party command sets this again.
        hero.AutomaticThisBattle = AutoBattle || hero.AutoBattle;
        PlaceHero(hero, i, count);
        if (i < static_cast<int>(HeroGraphics.size()))
            LoadBattleGraphics(hero, HeroGraphics[static_cast<size_t>(i)]);
        hero.Facing = BattleCondition == bcSurround ? i % 2 : 0;
        // An incapacitated hero is placed and drawn like the others but keeps the gauge it came
        // with.
        if (hero.IsIncapacitated())
            continue;
        // Initiative and surround start full, back attack and pincer empty, anything else at half,
        // or full with a first strike or a preemptive hero. Full is not yet ready: FillGauges
        // queues a hero only once the gauge goes beyond GaugeMax, which takes a further filling
        // step.
        switch (BattleCondition) {
        case bcInitiative:
        case bcSurround: hero.Gauge = GaugeMax; break;
        case bcBackAttack:
        case bcPincer: hero.Gauge = 0; break;
        default: hero.Gauge = FirstStrike || hero.HasPreemptive() ? GaugeMax : GaugeMax / 2;
        }
    }
}

void TLcfBattleScene::PlaceHero(TLcfgPlayerItem& hero, int position, int count)
{
    // Row 0 stands 24 pixels away from the place of the other row. The shift is subtracted from x,
    // except on the left side of a surround, where it is added.
    const int r = hero.Row == 0 ? 24 : 0;
    int x = 0;
    int y = 0;
    if (Game.DataBase->Battle.AutoPlacement) {
        const TLcfGroundItem* terrain = Game.DataBase->Grounds.Find(TerrainId);
        const TPlacementBand band = TPlacementBand::Of(terrain, Formation);
        const double p = PlacementFraction(count, position);
        const int d = PlacementSlant(band, p);
        switch (BattleCondition) {
        case bcBackAttack: x = d + 48 - r; break;
        // Odd positions go to the left and even ones to the right, and row 0 moves towards the
        // middle on both sides. With d = 10, row 0 gives 58 and 262, the other row 34 and 286.
        case bcSurround: x = position % 2 == 1 ? d + 24 + r : 296 - r - d; break;
        // Caught between two groups, the party stands in one column near the middle, at 148 or 172
        // depending on the row; the slant is not used.
        case bcPincer: x = 172 - r; break;
        default: x = 296 - r - d;
        }
        // In a surround the two sides are separate columns, so the height has its own fraction
        // instead of the one used for the slant.
        const double q = BattleCondition == bcSurround ? PlacementHeightFraction(count, position) : p;
        y = PlacementHeight(band, q) - 24;
    } else {
        const TLcfPlayerItem& record = hero.Hero();
        // A back attack counts the database place from the other edge. For BattleX 220 in row 0, x
        // is 196 normally and 320 - 24 - 220 = 76 in a back attack.
        x = BattleCondition == bcBackAttack ? 320 - r - record.BattleX : record.BattleX - r;
        y = record.BattleY;
    }
    // Keeps the hero off the left edge: a computed x of 10 becomes 24. The home place below is
    // taken after this limit, so both agree.
    hero.PositionX = std::max(24, x);
    hero.PositionY = y;
    hero.HomeX = hero.PositionX;
    hero.HomeY = hero.PositionY;
}

// ----- frame loops -----

void TLcfBattleScene::RunFrame()
{
    // One whole frame for loops that hold up Update. It does not run the Phase switch, so no
    // queued action is started from here, but IdleUpdate may throw ELcfBattleEnd straight through
    // the waiting caller.
    Input.Update();
    IdleUpdate();
    DrawFrame();
}

void TLcfBattleScene::WaitFrames(int minimum, int maximum)
{
    for (int frame = 0; frame < maximum; ++frame) {
        RunFrame();
        // With 30 and 90 the decision or shift key ends the wait after frame 30 at the earliest,
        // and frame 90 ends it regardless. With equal limits, as in 30 and 30, no key can shorten
        // it.
        if (frame + 1 >= minimum && (Input.Pressed(ibDecision) || Input.Pressed(ibShift)))
            break;
    }
    // A held cancel key stretches the wait beyond its maximum until it is released.
    while (Input.Pressed(ibCancel))
        RunFrame();
    Input.Flush();
}

void TLcfBattleScene::Update()
{
    // EndBattle throws from any depth, including waits inside StartBattle or a nested target
    // choice, so both the start and the phase step lie inside this block.
    try {
        if (!FStarted)
            StartBattle();
        IdleUpdate();
        switch (Phase) {
        case 0:
            if (Input.Triggered(ibDecision)) {
                // The index follows the order of entries in OpenPartyCommand: 0 fight, 1 auto, 2
                // escape.
                const int choice = PartyCommandWindow.Index();
                if (choice == 2) {
                    // No chance is drawn for this escape: once it is possible it succeeds, and
                    // phase 4 ends the battle on the next Update.
                    if (PartyEscapePossible()) {
                        PlaySystemSound(ssDecision);
                        for (int i = 0; i < Party.MemberCount(); ++i)
                            Party.Member(i)->Action.Kind = akNone;
                        PlaySystemSound(ssEscape);
                        Phase = 4;
                    } else {
                        PlaySystemSound(ssBuzzer);
                    }
                    break;
                }
                PlaySystemSound(ssDecision);
                // Choosing to fight by hand also takes back an earlier automatic choice, except
                // for heroes set to fight on their own.
                AutoBattle = choice == 1;
                for (int i = 0; i < Party.MemberCount(); ++i) {
                    TLcfgPlayerItem& hero = *Party.Member(i);
                    hero.AutomaticThisBattle = AutoBattle || hero.AutoBattle;
                }
                CurrentHero = -1;
                PartyCommandWindow.SetSelectable(false);
                if (Layout() != 0)
                    SlideWindows(-1);
                Phase = 1;
            } else if (Layout() == 0) {
                // Layout 0 does not wait at the party command: a frame without a decision already
                // moves on, leaving the automatic settings as they are.
                CurrentHero = -1;
                Phase = 1;
            }
            if (Phase == 1 && Layout() == 0)
                ShowEnemyList();
            break;
        case 1:
            if (Layout() != 0 && Input.Triggered(ibCancel) && CurrentHero < 0) {
                PlaySystemSound(ssCancel);
                // Back in phase 0 neither gauges nor queued actions advance, so the fight stands
                // still until the party command is answered.
                SlideWindows(1);
                OpenPartyCommand();
                break;
            }
            ExecuteNextAction();
            break;
        // Queued actions go on being carried out while a hero's commands are open.
        case 2: ExecuteNextAction(); break;
        case 4:
            // Reached from the party command and from a hero's successful attempt alike. Queued
            // actions are no longer run in this phase, and EndBattle throws, so nothing follows
            // it.
            for (int i = 0; i < Party.MemberCount(); ++i)
                Party.Member(i)->Action.Kind = akNone;
            PlaySystemSound(ssEscape);
            WaitFrames(30, 30);
            EndBattle(brEscape);
        }
    } catch (const ELcfBattleEnd&) {
        // The battle is over; its loops have unwound.
    }
}

void TLcfBattleScene::IdleUpdate()
{
    if (Game.Screen)
        Game.Screen->UpdateEffects();
    for (int i = 0; i < Party.MemberCount(); ++i)
        UpdatePose(*Party.Member(i));
    Troop.Update();
    StepAnimations();
    // Victory and Defeat change BattleState before they wait, so the frames they run through
    // RunFrame skip this block and cannot start the ending a second time.
    if (BattleState == 0) {
        // The two endings share one countdown, which works because CheckBattleEnd sets a new one
        // only while neither is pending. Set to 60, it lets the fight show for another 60 frames
        // before the ending starts.
        if (DefeatPending && --Countdown <= 0) {
            DefeatPending = false;
            Defeat();
        }
        if (VictoryPending && --Countdown <= 0) {
            VictoryPending = false;
            Victory();
        }
        CheckBattleEnd();
        // While an event holds the battle or a message is open, gauges stand still and no command
        // can be given.
        if (!FEventRunning && !Message.IsOpen() && !BattleMessage.IsOpen())
            WindowLogic();
    }
    if (!FEventRunning) {
        Message.Update();
        BattleMessage.Update();
    }
    if (FInterpreter.IsRunning()) {
        // A command that waits (a message, a wait) lets the battle's windows go on.
        FInterpreter.RunBattle([this] { FEventRunning = false; });
        if (!FInterpreter.IsRunning())
            FEventRunning = false;
        // An event that ends the game leaves directly, without EndBattle, so no result is reported
        // and nothing is counted.
        if (Game.System->SceneNumber == snGameOver)
            throw ELcfBattleEnd();
    } else if (EventsDue && !AnimationRunning()) {
        // The request is raised when the party command opens, when an action is queued and when an
        // enemy has finished its own. It waits here until no event runs and the animations are
        // over.
        EventsDue = false;
        StartPages(nullptr, 0);
    }
    Background.Scroll();
    for (int which = 0; which < 2; ++which) {
        const TPartyTimer& timer = Party.Timer(which);
        // TickTimers is called for the first timer that runs in battle, and the break keeps it to
        // one call a frame even when both do.
        if (timer.Running && timer.RunsInBattle) {
            Party.TickTimers();
            if (Party.TimerSeconds(which) == 0)
                EndBattle(brAborted);
            break;
        }
    }
    // The test player's look at switches and variables, in the middle of
    // the fight.
    if (Game.TestPlay && RunDebugScene && Display.InputState().KeyDown(platform::vk::F9))
        RunDebugScene();
}

// The windows' own logic: gauges, the choice of a hero and its command.
// Nested choices (targets, skills, items) run IdleUpdate themselves, and
// must not choose again from inside.
void TLcfBattleScene::WindowLogic()
{
    // Calls that come from a nested choice return here, before FillGauges, so this frame work adds
    // nothing to the gauges while a target, skill or item is being picked.
    if (FInWindowLogic)
        return;
    FInWindowLogic = true;
    // The flag is lowered by a destructor because ELcfBattleEnd can pass through here. Reset does
    // not touch it, so a flag left standing would keep the windows dead in the next battle.
    struct TGuard {
        bool& Flag;
        ~TGuard() { Flag = false; }
    } guard{FInWindowLogic};
    FillGauges();
    if (Phase == 1)
        ChooseHero();
    else if (Phase == 2)
        HeroCommand();
    StatusWindow.Update();
    PartyCommandWindow.Update();
    HeroCommandWindow.Update();
}

void TLcfBattleScene::FillGauges()
{
    const int count = Party.MemberCount();
    bool anyStands = false;
    // HP is checked besides the conditions because a hero can be without HP and carry no condition
    // for it. With nobody standing, no gauge moves on either side.
    for (int i = 0; i < count; ++i)
        anyStands = anyStands || (!Party.Member(i)->IsIncapacitated() && Party.Member(i)->Hp > 0);
    if (!anyStands || FEventRunning)
        return;
    // Every gauge step is measured against the agility of all battlers present, on both sides. An
    // enemy that has fled is no longer present and drops out of the sum.
    int total = 0;
    for (int i = 0; i < count; ++i)
        if (Party.Member(i)->Present)
            total += Party.Member(i)->Agility();
    for (const TLcfgMonsterItem& enemy : Troop)
        if (enemy.Present)
            total += enemy.Agility();
    // In wait mode the gauges stop while a hero's commands are open.
    const bool filling = Phase != 0 && (!Game.System->BattleWaitMode || Phase == 1);
    for (int i = 0; i < count; ++i) {
        TLcfgPlayerItem& hero = *Party.Member(i);
        if (!hero.CanAct() || hero.Hp <= 0)
            continue;
        // QueueState is 1 from the moment an action is queued, and the gauge rests while it is
        // set.
        if (hero.QueueState == 0 && filling)
            hero.Gauge += GaugeStep(hero.Agility(), total);
        if (hero.Gauge > GaugeMax) {
            // Cut back to exactly GaugeMax, the gauge passes it again with the next step. A hero
            // who could not join now, because of a running animation, is therefore tried again
            // later without extra bookkeeping; the first search prevents a double entry.
            hero.Gauge = GaugeMax;
            if (!HeroAnimation.Running && std::find(ReadyQueue.begin(), ReadyQueue.end(), i) == ReadyQueue.end())
                if (auto slot = std::find(ReadyQueue.begin(), ReadyQueue.end(), -1); slot != ReadyQueue.end())
                    *slot = i;
        }
    }
    if (!HeroAnimation.Running) {
        for (TLcfgMonsterItem& enemy : Troop) {
            if (!enemy.IsAlive())
                continue;
            if (enemy.Gauge > GaugeMax) {
                // An enemy has no ready queue: it pays its gauge and chooses an action at once.
                // The break lets one enemy act per frame, and those after it in the list get no
                // step in that frame.
                enemy.Gauge = 0;
                enemy.QueueState = 1;
                QueueEnemyAction(enemy);
                break;
            }
            if (filling && enemy.QueueState == 0)
                enemy.Gauge += GaugeStep(enemy.Agility(), total);
        }
    }
    if (Phase == 1) {
        // Takes out one hero who can no longer act and closes the gap. If hero 0 drops out of the
        // queue 2, 0, 1, it becomes 2, 1 and an empty slot; a second such hero is removed on the
        // next frame.
        for (size_t k = 0; k < ReadyQueue.size(); ++k) {
            const TLcfgPlayerItem* hero = Member(ReadyQueue[k]);
            if (ReadyQueue[k] >= 0 && (!hero || !hero->CanAct() || hero->Hp <= 0)) {
                std::move(ReadyQueue.begin() + static_cast<long>(k) + 1, ReadyQueue.end(),
                          ReadyQueue.begin() + static_cast<long>(k));
                ReadyQueue.back() = -1;
                break;
            }
        }
    }
}

// ----- the party command and the heroes' commands -----

bool TLcfBattleScene::PartyEscapePossible() const
{
    // Open only before the first turn is counted and only with an advantage. It both enables the
    // menu entry and is asked again when the entry is chosen.
    return CanEscape && Party.TurnCount == 0 &&
           (FirstStrike || BattleCondition == bcInitiative || BattleCondition == bcSurround);
}

void TLcfBattleScene::OpenPartyCommand()
{
    EventsDue = true;
    // The events of this moment run before the windows are rebuilt, so the status and command
    // windows show what the events have left.
    RunBattleEvents(nullptr, btPartyCommand);
    BattleMessage.Release();
    HeroCommandWindow.Release();
    std::vector<TBattleStatusRow> rows;
    const TLcfVocabulary& terms = Game.DataBase->Vocabulary;
    StatusWindow.HpLabel = terms.Term(btmHp);
    StatusWindow.SpLabel = terms.Term(btmSp);
    StatusWindow.Show(Layout() == 0 ? 104 : 76, Layout(), Windows.SmallBattleWindows(), {});
    EnemyWindow.Release();
    // Takes its place and height from the status window, which therefore has to be shown first.
    PartyCommandWindow.Show(
        0, StatusWindow.Y(), Layout() == 0 ? 104 : 76, StatusWindow.Height(),
        {{terms.Term(btmFight)}, {terms.Term(btmAuto)}, {terms.Term(btmEscape), PartyEscapePossible()}});
    PartyCommandWindow.SetSelectable(true);
    CurrentHero = -1;
    Phase = 0;
}

// Layout 0 keeps the names of the enemies still standing in the lower left.
void TLcfBattleScene::ShowEnemyList()
{
    PartyCommandWindow.Release();
    std::vector<TLcfBattleCommandWindow::TEntry> names;
    for (const TLcfgMonsterItem& enemy : Troop)
        if (enemy.IsAlive())
            names.push_back({enemy.GetName()});
    // Small windows start 16 pixels lower and are 16 shorter, so the lower edge stays at 240: 160
    // + 80 or 176 + 64.
    const int small = Windows.SmallBattleWindows() ? 16 : 0;
    EnemyWindow.Show(0, 160 + small, 104, 80 - small, std::move(names));
}

void TLcfBattleScene::ChooseHero()
{
    if (CurrentHero >= 0)
        return;
    const int first = ReadyQueue[0];
    // Ready heroes always fill the queue from the front, so an empty first slot means that nobody
    // is ready.
    TLcfgPlayerItem* hero = Member(first);
    if (!hero)
        return;
    if (Layout() != 0) {
        // Heroes who act on their own are taken at once; the others wait
        // for the player to pick them in the status window.
        for (const int position : ReadyQueue) {
            // The whole queue is searched, so a hero acting on its own need not wait behind one
            // the player has not yet picked.
            TLcfgPlayerItem* queued = Member(position);
            if (queued && queued->IsAlive() &&
                (queued->AutomaticThisBattle || queued->AttacksEnemies() || queued->AttacksAllies())) {
                OpenHeroCommand(position);
                return;
            }
        }
        if (!StatusWindow.Selectable()) {
            StatusWindow.SetIndex(first);
            StatusWindow.SetSelectable(true);
        }
        if (Input.Triggered(ibDecision)) {
            TLcfgPlayerItem* picked = Member(StatusWindow.Index());
            // The status window lets the player point at any hero, so the pick counts only with a
            // full gauge and a place in the queue.
            if (picked && picked->Gauge >= GaugeMax &&
                std::find(ReadyQueue.begin(), ReadyQueue.end(), StatusWindow.Index()) != ReadyQueue.end()) {
                PlaySystemSound(ssDecision);
                OpenHeroCommand(StatusWindow.Index());
            }
        }
        return;
    }
    // Layout 0 offers no pick: heroes get their commands in the order they became ready.
    OpenHeroCommand(first);
}

void TLcfBattleScene::OpenHeroCommand(int position)
{
    // The position must belong to a member; the callers have checked this before they get here.
    TLcfgPlayerItem& hero = *Member(position);
    CurrentHero = position;
    StatusWindow.SetSelectable(false);
    PartyCommandWindow.SetSelectable(false);
    if (Layout() == 0) {
        StatusWindow.SetIndex(position);
        StatusWindow.SetCursorVisible(true);
    }
    std::vector<TLcfBattleCommandWindow::TEntry> entries;
    for (const TLcfBattleCMDItem* command : HeroCommands(hero)) {
        // AcceptCommand refuses under the same condition, so the two tests must be changed
        // together.
        const bool escapeRefused = command->Type == bctEscape && !(CanEscape && BattleCondition != bcPincer);
        entries.push_back({command->Name, !escapeRefused});
    }
    // Changing rows is no command of the table. AcceptCommand recognises it by being the last
    // entry, so nothing may be added after it.
    entries.push_back({Game.DataBase->Vocabulary.Term(btmRow)});
    const int x = Layout() == 2 ? 0 : Layout() == 1 ? 244 : 28;
    // Small windows move 12 pixels down and lose 12 in height, which keeps the lower edge: 172 +
    // 68 = 240, or 92 + 68 = 160 in layout 2.
    const int y = (Layout() == 2 ? 80 : 160) + (Windows.SmallBattleWindows() ? 12 : 0);
    HeroCommandWindow.Show(x, y, 76, 80 - (Windows.SmallBattleWindows() ? 12 : 0), std::move(entries));
    HeroCommandWindow.SetSelectable(true);
    hero.StartFlash(31, 31, 31, 24, 16);
    FCommandFlashFrames = 0;
    Phase = 2;
}

// The battle commands a hero's window lists. A database of the older format
// has no command table and its heroes no command lists: they fight with the
// four classic commands, named by the terms table.
std::vector<const TLcfBattleCMDItem*> TLcfBattleScene::HeroCommands(const TLcfgPlayerItem& hero)
{
    const TLcfBattleCMD& table = Game.DataBase->Battle.Commands;
    // The classic commands are built once and kept in a member, because the returned pointers lead
    // into that list and must stay valid after this call.
    if (table.Count() == 0 && FClassicCommands.Count() == 0) {
        const TLcfVocabulary& terms = Game.DataBase->Vocabulary;
        const struct {
            uint32_t Term;
            int Type;
        } classic[] = {{btmAttack, bctAttack}, {btmSkill, 1}, {btmDefend, bctDefend}, {btmItem, bctItem}};
        for (const auto& c : classic) {
            TLcfBattleCMDItem& command = FClassicCommands.Append();
            command.Name = terms.Term(c.Term);
            command.Type = c.Type;
        }
    }
    std::vector<const TLcfBattleCMDItem*> commands;
    if (table.Count() == 0) {
        for (const TLcfBattleCMDItem& command : FClassicCommands)
            commands.push_back(&command);
        return commands;
    }
    // Empty slots and ids missing from the table are skipped, so a row in the window need not
    // equal the slot number: with slots 3, 0, 5 the second row is command 5.
    for (int k = 0; k < 6; ++k) {
        const int32_t id = hero.BattleCommand(k);
        if (const TLcfBattleCMDItem* command = id > 0 ? table.Find(id) : nullptr)
            commands.push_back(command);
    }
    return commands;
}

void TLcfBattleScene::HeroCommand()
{
    TLcfgPlayerItem* hero = Member(CurrentHero);
    // The hero may have been struck down while its commands were open. It is not queued; the gauge
    // pass of phase 1 then takes it out of ReadyQueue.
    if (!hero || !hero->CanAct() || hero->Hp <= 0) {
        HeroCommandWindow.Release();
        CurrentHero = -1;
        Phase = 1;
        return;
    }
    if (hero->AutomaticThisBattle || hero->AttacksEnemies() || hero->AttacksAllies()) {
        hero->Action.Reset();
        // Only a mark for QueueHeroAction, which lets the hero choose its real action.
        hero->Action.Kind = akAutomatic;
        QueueHeroAction(CurrentHero);
        return;
    }
    // The hero being commanded keeps flashing.
    if (++FCommandFlashFrames >= 30) {
        FCommandFlashFrames = 0;
        hero->StartFlash(31, 31, 31, 24, 16);
    }
    if (Input.Triggered(ibDecision)) {
        // May run many frames of its own while a target, skill or item is chosen. A refusal keeps
        // Phase and CurrentHero, so the same window goes on.
        if (!AcceptCommand(*hero, HeroCommandWindow.Index()))
            return;
        LastTargetType = hero->Action.TargetType;
        LastTargetIndex = hero->Action.TargetIndex;
        LastCommandedHero = hero->Id();
        QueueHeroAction(CurrentHero);
    } else if (Layout() != 0 && Input.Triggered(ibCancel)) {
        // The hero stays in ReadyQueue with its gauge and can be picked again. Layout 0 has no
        // such way back, since ChooseHero would open the head of the queue again at once.
        PlaySystemSound(ssCancel);
        HeroCommandWindow.Release();
        CurrentHero = -1;
        Phase = 1;
    }
}

// Fills the hero's action from command `index` of its window; false when
// refused or cancelled (the same hero's commands stay open).
bool TLcfBattleScene::AcceptCommand(TLcfgPlayerItem& hero, int index)
{
    const int last = static_cast<int>(HeroCommandWindow.Entries().size()) - 1;
    // Every attempt starts from an empty action, so nothing of an earlier cancelled choice is
    // carried over.
    hero.Action.Reset();
    if (index == last) {
        // A hero alone in its row may not leave it. With three heroes in one row and one in the
        // other, the single one gets the buzzer and any of the three may change.
        int standing = 0;
        bool among = false;
        for (int i = 0; i < Party.MemberCount(); ++i)
            if (Party.Member(i)->Row == hero.Row) {
                ++standing;
                among = among || Party.Member(i) == &hero;
            }
        if (standing < 2 && among) {
            PlaySystemSound(ssBuzzer);
            return false;
        }
        PlaySystemSound(ssDecision);
        hero.Action.Kind = akBasic;
        hero.Action.Subkind = baChangeRow;
        // The row change has no command id, so 0 is remembered for it.
        hero.LastCommand = 0;
        return true;
    }
    // Built by the same rule as the window's entries, so that index means the same command here.
    const std::vector<const TLcfBattleCMDItem*> commands = HeroCommands(hero);
    if (index < 0 || index >= static_cast<int>(commands.size()))
        return false;
    const TLcfBattleCMDItem& command = *commands[static_cast<size_t>(index)];
    const int32_t commandId = command.Id();
    bool accepted = true;
    switch (command.Type) {
    case bctAttack:
        PlaySystemSound(ssDecision);
        hero.Action.Kind = akBasic;
        hero.Action.Subkind = baAttack;
        // An attack on all enemies needs no choice of target and is accepted at once.
        if (hero.HasAttackAll())
            hero.Action.TargetType = ttAllEnemies;
        else
            accepted = ChooseEnemyTarget(hero);
        break;
    case bctDefend:
        PlaySystemSound(ssDecision);
        hero.Action.Kind = akBasic;
        hero.Action.Subkind = baDefend;
        break;
    case bctItem:
        PlaySystemSound(ssDecision);
        hero.Action.Kind = akItem;
        accepted = ChooseItem(hero);
        break;
    case bctEscape:
        if (!CanEscape || BattleCondition == bcPincer) {
            PlaySystemSound(ssBuzzer);
            return false;
        }
        PlaySystemSound(ssDecision);
        // Only prepares the attempt; like any other action it has to wait its turn in the queue.
        hero.Action.Kind = akBasic;
        hero.Action.Subkind = baEscape;
        hero.Pose = upIdle;
        break;
    // Every type without a case of its own leads to the skill choice, among them type 1 of the
    // classic list. The command id goes along with it.
    default:
        PlaySystemSound(ssDecision);
        hero.Action.Kind = akSkill;
        accepted = ChooseSkill(hero, commandId);
    }
    if (accepted)
        hero.LastCommand = commandId;
    else
        hero.Action.Reset();
    // Layout 0 puts the enemy names back if the choice has left their window closed.
    if (Layout() == 0 && !EnemyWindow.IsOpen())
        ShowEnemyList();
    return accepted;
}

void TLcfBattleScene::QueueHeroAction(int position)
{
    TLcfgPlayerItem& hero = *Member(position);
    // Each queued action counts as a turn of the battle, whichever hero takes it.
    Party.CountTurn();
    ++hero.TurnsTaken;
    const TLcfgUnitActItem& action = hero.Action;
    // Some kinds may go without a target type; other actions need one. An action that fails this
    // is not queued, yet the turn is counted and the gauge spent.
    const bool usable = action.TargetType != ttNoTarget || action.Kind == akAutomatic ||
                        (action.Kind == akBasic &&
                         (action.Subkind == baAttack || action.Subkind == baDefend || action.Subkind == baEscape ||
                          action.Subkind == baNoAction || action.Subkind == baChangeRow)) ||
                        action.Kind == akItem || action.Kind == akSkill;
    if (usable) {
        ActionQueue.push_back(&hero);
        // An automatic action is replaced here by the hero's own choice, so it is made when the
        // action is queued and not when its turn comes.
        if (action.Kind == akAutomatic)
            hero.ChooseAction();
    }
    HeroCommandWindow.SetSelectable(false);
    // Layout 1 leaves the command window in view, only without selection.
    if (Layout() != 1)
        HeroCommandWindow.Release();
    if (auto at = std::find(ReadyQueue.begin(), ReadyQueue.end(), position); at != ReadyQueue.end()) {
        // Closes the gap in the queue, empties the gauge and stops it through QueueState until the
        // action is done.
        std::move(at + 1, ReadyQueue.end(), at);
        ReadyQueue.back() = -1;
        hero.Gauge = 0;
        hero.QueueState = 1;
    }
    EventsDue = true;
    CurrentHero = -1;
    StatusWindow.SetCursorVisible(false);
    Phase = 1;
}

void TLcfBattleScene::QueueEnemyAction(TLcfgMonsterItem& enemy)
{
    Party.CountTurn();
    ++enemy.TurnsTaken;
    // An enemy no longer present still counts a turn but queues nothing.
    if (enemy.Present) {
        ActionQueue.push_back(&enemy);
        ActionQueue.back()->ChooseAction();
    }
    EventsDue = true;
}

void TLcfBattleScene::ExecuteNextAction()
{
    if (DefeatPending || VictoryPending || ActionQueue.empty())
        return;
    TLcfgUnitItem* head = ActionQueue.front();
    RunBattleEvents(head, btBeforeAction);
    // The events may have emptied or changed the queue, so the action goes ahead only if the same
    // battler still leads it.
    if (ActionQueue.empty() || ActionQueue.front() != head)
        return;
    // On false the battler stays at the head, and the next call comes back to it, events before
    // the action included.
    if (!ExecuteAction(*head))
        return;
    RunBattleEvents(head, btAfterAction);
    // Defending stays in the action record after it is done; other actions are wiped.
    if (!(head->Action.Kind == akBasic && head->Action.Subkind == baDefend))
        head->Action.Kind = akNone;
    if (head->IsEnemy()) {
        // Lets the enemy's gauge fill again.
        head->QueueState = 0;
        EventsDue = true;
    }
    // Checked once more because the action and its events may have altered the queue; only this
    // battler may be removed.
    if (!ActionQueue.empty() && ActionQueue.front() == head)
        ActionQueue.erase(ActionQueue.begin());
    if (Layout() == 0 && Phase != 0 && !EnemyWindow.Selectable())
        ShowEnemyList();
    CheckBattleEnd();
}

// ----- escape and the end of a battle -----

void TLcfBattleScene::TryEscape(TLcfgPlayerItem& hero)
{
    // A draw below the chance succeeds: at 40, a draw of 39 gets away and one of 40 does not. A
    // first strike makes the attempt certain. Success carries the whole party, not just this hero.
    if (RandomUpTo(Random, 99) < EscapeChance || FirstStrike) {
        for (int i = 0; i < Party.MemberCount(); ++i) {
            TLcfgPlayerItem& member = *Party.Member(i);
            member.Action.Kind = akNone;
            if (!member.IsIncapacitated())
                member.Pose = 16;
        }
        PlaySystemSound(ssEscape);
        Phase = 4;
        return;
    }
    ShowBattleMessage(Game.DataBase->Vocabulary.Term(btmEscapeFailed), 10, 60);
    // The chance belongs to the battle and not to the hero, so failed attempts by different heroes
    // add up: 40, then 50, then 60.
    EscapeChance += 10;
    hero.Action.Subkind = baNoAction;
    hero.Pose = upIdle;
}

void TLcfBattleScene::Flee(TLcfgUnitItem& battler)
{
    if (TLcfgMonsterItem* enemy = dynamic_cast<TLcfgMonsterItem*>(&battler)) {
        PlaySystemSound(ssEscape);
        // An enemy that is not present earns the party nothing in Victory. It leaves with the same
        // fade as a defeated one.
        enemy->Present = false;
        enemy->KnockOutFade = KnockOutFadeFrames;
        return;
    }
    if (TLcfgPlayerItem* hero = dynamic_cast<TLcfgPlayerItem*>(&battler))
        TryEscape(*hero);
}

void TLcfBattleScene::CheckBattleEnd()
{
    // EndBattle's Reset puts BattleState back to 0 for a moment, so the second flag is needed to
    // keep its own frames from ending the battle again.
    if (BattleState != 0 || FEndingBattle)
        return;
    // With no member left the battle ends as an escape, without a countdown. EndBattle throws, so
    // the checks below do not see an empty party, which would pass as all down.
    if (Party.MemberCount() == 0)
        EndBattle(brEscape);
    if (DefeatPending || VictoryPending)
        return;
    bool allDown = true;
    for (int i = 0; i < Party.MemberCount(); ++i)
        // A hero without HP is down even when no condition says so (a
        // database whose hero has no HP curve).
        allDown = allDown && (Party.Member(i)->IsIncapacitated() || Party.Member(i)->Hp <= 0);
    // Tested before the enemies, so when both sides fall together it is a defeat.
    if (allDown) {
        DefeatPending = true;
        Countdown = 60;
        return;
    }
    if (Troop.AliveCount() == 0) {
        VictoryPending = true;
        Countdown = 60;
        if (Layout() == 0)
            ShowEnemyList();
    }
}

void TLcfBattleScene::ShowBattleMessage(const std::string& text, int minimum, int maximum)
{
    // While this window is open IdleUpdate leaves out the window logic, so the gauges rest for as
    // long as the text shows.
    BattleMessage.Show(0, 0, 320, 32);
    BattleMessage.SetLine(0, text);
    WaitFrames(minimum, maximum);
    BattleMessage.Release();
}

void TLcfBattleScene::ShowMessagePool()
{
    // Shows pages of at most four lines; an empty entry ends a page early. Six lines make pages of
    // four and two, while A, an empty entry and B make two pages of one line.
    while (Pool.Count()) {
        Message.OpenLineWindow();
        while (Pool.Count() && Message.LineCount() < 4) {
            std::string line = Pool.Take();
            if (line.empty())
                break;
            Message.AddLine(line);
        }
        // A page that began with an empty entry has nothing to show and is dropped, so empty
        // entries in a row do not leave the player with a blank window.
        if (Message.LineCount() == 0) {
            Message.Release();
            continue;
        }
        while (Message.IsOpen())
            RunFrame();
    }
    Message.Release();
}

void TLcfBattleScene::Victory()
{
    // Set before the first wait, so the frames run below no longer check for the end or open
    // commands.
    BattleState = 2;
    Game.System->PlayMusic(Game.System->Music(smVictory), false);
    WaitFrames(30, 30);
    int experience = 0;
    int money = 0;
    std::vector<int32_t> items;
    for (const TLcfgMonsterItem& enemy : Troop) {
        // Enemies that fled give no experience, money or item.
        if (!enemy.Present)
            continue;
        const TLcfMonsterItem& record = enemy.Record();
        experience += record.Experience;
        money += record.Money;
        // Only items that exist in the database are won, which is what lets the lookup of their
        // names below succeed.
        if (record.Item > 0 && record.ItemChance >= RandomUpTo(Random, 99) && Game.DataBase->Items.Find(record.Item))
            items.push_back(record.Item);
    }
    LastRewards = {experience, money, items};
    const TLcfVocabulary& terms = Game.DataBase->Vocabulary;
    Pool.Clear();
    Pool.Add(terms.Term(btmVictory) + "\\|");
    // The byte 0x01 is the message window's narrow space.
    const std::string narrow(1, '\x01');
    if (experience > 0)
        Pool.Add(std::to_string(experience) + narrow + terms.Term(btmExperience) + "\\.");
    if (money > 0)
        Pool.Add(terms.Term(btmMoneyBefore) + narrow + std::to_string(money) + terms.Term(btmCurrency) +
                 terms.Term(btmMoneyAfter) + "\\.");
    for (const int32_t item : items)
        Pool.Add(Game.DataBase->Items.Lookup(item).Name + terms.Term(btmItemWon) + "\\.");
    ShowMessagePool();
    // The experience is not divided: for 120 points each hero with HP left gains 120, and the
    // others gain nothing.
    for (int i = 0; i < Party.MemberCount(); ++i)
        if (Party.Member(i)->Hp > 0)
            Party.Member(i)->GainExp(experience, true);
    Party.GainMoney(money);
    for (const int32_t item : items)
        Party.AddItem(item, 1);
    // The first call has emptied the pool, so this one shows only what the gains above have added
    // to it.
    ShowMessagePool();
    EndBattle(brVictory);
}

void TLcfBattleScene::Defeat()
{
    BattleState = 1;
    Game.System->PlayMusic(Game.System->Music(smGameOver), false);
    WaitFrames(60, 60);
    Pool.Clear();
    Pool.Add(Game.DataBase->Vocabulary.Term(btmDefeat));
    ShowMessagePool();
    EndBattle(brDefeat);
}

void TLcfBattleScene::EndBattle(int result)
{
    // This method does not return: every way out throws ELcfBattleEnd, and the guard lowers the
    // flag as the exception passes.
    FEndingBattle = true;
    struct TGuard {
        bool& Flag;
        ~TGuard() { Flag = false; }
    } guard{FEndingBattle};
    LastResult = result;
    // The result is reported before the scene is cleared. The target is then dropped, so a later
    // battle cannot report to it.
    if (ResultTarget)
        ResultTarget(result);
    ResultTarget = nullptr;
    // Goes through the whole hero list and not just the party, so a hero who left the party during
    // the fight is included.
    for (TLcfgPlayerItem& hero : Heroes)
        hero.LeaveBattle();
    // Comes before Reset, which releases the windows, backdrop and troop that are still to be seen
    // while the picture goes.
    EraseWithTransition(Game.System->Transition(stBattleEndErase));
    const bool test = TestBattle;
    Reset();
    // Reset has put this back to 0; any value but 0 keeps the battle part of IdleUpdate off in the
    // frames still to come.
    BattleState = 3;
    ClearScreenFlash();
    if (test) {
        WaitFrames(30, 30);
        Game.System->SceneNumber = snGameOver;
        throw ELcfBattleEnd();
    }
    // An event's battle ignores the database's defeat setting and goes by CanLose alone. Otherwise
    // a defeat ends the game only if DefeatContinues is 0 and CanLose is false; with
    // DefeatContinues at 1 the party returns to the field.
    const bool defeatEndsGame = StartedByEvent || Game.DataBase->Battle.DefeatContinues == 0;
    if (result == brDefeat && defeatEndsGame && !CanLose) {
        Game.System->SceneNumber = snGameOver;
        throw ELcfBattleEnd();
    }
    ReturnToField(result);
    throw ELcfBattleEnd();
}

void TLcfBattleScene::ReturnToField(int result)
{
    // Every battle that comes back is counted, but one stopped by a timer adds to none of the
    // three results.
    Party.CountBattle();
    if (result == brVictory)
        Party.CountVictory();
    else if (result == brEscape)
        Party.CountEscape();
    else if (result == brDefeat)
        Party.CountDefeat();
    Game.System->SceneNumber = snField;
    for (int i = 0; i < Party.MemberCount(); ++i) {
        TLcfgPlayerItem& hero = *Party.Member(i);
        // Starts at the shield, so slots before it are not looked at. Armour with ConditionMode 1
        // sets the turns of each Kind 0 condition it lists to 0 on its wearer; condition ids count
        // from 1.
        for (int slot = esShield; slot <= esAccessory; ++slot) {
            const TLcfItemItem* armour = Game.DataBase->Items.Find(hero.EquippedItem(slot));
            if (!armour || armour->ConditionMode != 1)
                continue;
            for (int32_t c = 1; c <= static_cast<int32_t>(Game.DataBase->Statuses.Count()); ++c)
                if (armour->HasCondition(c) && Game.DataBase->Statuses.Lookup(c).Kind == 0)
                    hero.SetConditionTurns(c, 0);
        }
    }
    if (Game.Map)
        Game.Map->RefreshPages();
    const TLcfBattle& settings = Game.DataBase->Battle;
    // Only a defeat outside an event gets the database's follow-up. The teleport and the common
    // event are independent of each other, and the event goes to the map's interpreter, since this
    // scene's own has been cleared.
    if (result == brDefeat && !StartedByEvent) {
        if (settings.TeleportAfterDefeat && Game.Field)
            Game.Field->RequestTeleport(settings.DefeatMap, settings.DefeatX, settings.DefeatY,
                                        settings.DefeatDirection);
        if (const TLcfCommonEventItem* common = Game.DataBase->CommonEvents.Find(settings.DefeatCommonEvent))
            MapScript.PushFrame(0, common->Script);
    }
    Game.System->PlayMusic(Game.System->BattleReturnMusic, true);
    // A battle that began on a black screen leaves it unshown.
    if (!ScreenWasBlack)
        ShowWithTransition(Game.System->Transition(stBattleEndShow));
}

} // namespace tarnwell
