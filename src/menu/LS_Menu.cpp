/*
 * Runs the field menu as a single scene whose current mode decides which windows are open, drawn
 * and fed with input. The first Update() opens the main mode; later ones pass control to that
 * mode's handler, which moves on through ChangeMode() or ends the menu through Close(). A decision
 * in a list leaves its result in FChosenItem, FChosenSkill and FHero, and the target, teleport and
 * payment steps read these instead of taking parameters. A nonzero FChosenItem means an item is
 * the source and gets consumed; zero means the hero at FHero pays SP. List positions are saved
 * before a mode change, because the change releases the list windows.
 */
#include "menu/LS_Menu.h"

#include "battle/BattleFormulas.h"
#include "data/DataBaseObj.h"
#include "graphics/AuroraDraw.h"
#include "graphics/GR_System.h"
#include "media/MultiInput.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "party/SkillUse.h"
#include "world/FieldControl.h"
#include "world/GameContext.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_System.h"
#include "world/LGD_Teleport.h"
#include "world/SceneRequests.h"

#include <algorithm>
#include <cstdio>

namespace tarnwell {

namespace {

// Menu command codes of the system table.
enum TMenuCommand : int {
    // These values index CommandTerms, and mcItem and mcWait serve as the lower and upper bound
    // wherever a code is checked, so a new code has to extend the table and both range checks.
    mcItem = 1,
    mcSkill = 2,
    mcEquipment = 3,
    mcSave = 4,
    mcStatus = 5,
    mcRow = 6,
    mcOrder = 7,
    mcWait = 8
};

// Indexed by command code. Codes start at 1, so entry 0 is a filler that the range check in
// FillCommands() keeps from being read. The last entry is the wait label for wait mode switched
// on; WaitOffTerm replaces it when the mode is off.
constexpr std::array<uint32_t, 9> CommandTerms{0, 0x6A, 0x6B, 0x6C, 0x6E, 0x76, 0x77, 0x78, 0x79};
constexpr uint32_t WaitOffTerm = 0x7A;
constexpr uint32_t EndGameTerm = 0x70;
constexpr uint32_t ItemsHeldTerm = 0x5C;
constexpr uint32_t SpCostTerm = 0x83;
constexpr uint32_t EndQuestionTerm = 0x97;
constexpr uint32_t EndYesTerm = 0x98;
constexpr uint32_t EndNoTerm = 0x99;

constexpr int DisabledColor = 3;
constexpr double FadeStep = 20;
// Used where the menu is left for a teleport, an escape or the end of the game; other changes use
// FadeStep.
constexpr double SlowFadeStep = 4;
// The field comes back slowly after a teleport or escape skill.
constexpr int ArrivalFadeStep = 2;
constexpr int EndMusicFade = 400;

// Formats short numbers for the windows. The buffer holds 31 characters and the terminator, and
// snprintf cuts off what does not fit.
template <class... TValues>
std::string Printed(const char* format, TValues... values)
{
    char text[32];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

} // namespace

// The party's inventory as the item list shows it.
class TLcfMenuScene::TInventorySource : public TLcfItemSource {
public:
    TInventorySource(const TLcfgPartyInfo& party, const TLcfDataBase& dataBase) : Party(party), DataBase(dataBase) {}

    std::vector<TLcfItemEntry> ItemEntries() const override
    {
        // The list is built anew on each call, so quantities and usability match the inventory at
        // that moment.
        std::vector<TLcfItemEntry> entries;
        for (int k = 0; k < Party.ItemEntryCount(); ++k) {
            const int32_t id = Party.ItemIdAt(k);
            const TLcfItemItem* item = DataBase.Items.Find(id);
            // An id without a database entry still gets a row, with empty name and description, so
            // row k stays inventory entry k.
            entries.push_back({id, item ? item->Name : std::string(), item ? item->Description : std::string(),
                               Party.ItemQuantityAt(k), Party.IsItemUsableNow(id)});
        }
        return entries;
    }

private:
    const TLcfgPartyInfo& Party;
    const TLcfDataBase& DataBase;
};

// A hero's skills as the skill list shows them.
class TLcfMenuScene::THeroSkillSource : public TLcfSkillSource {
public:
    THeroSkillSource(const TGameContext& game, const TLcfgPartyInfo& party) : Game(game), Party(party) {}

    // Party position of the hero to list. OpenModeWindows() sets it before handing this source to
    // the skill window.
    int Position = 0;

    std::vector<TLcfSkillEntry> SkillEntries() const override
    {
        std::vector<TLcfSkillEntry> entries;
        const TLcfgPlayerItem* hero = Party.Member(Position);
        if (!hero)
            return entries;
        for (int k = 0; k < hero->SkillCount(); ++k) {
            const TLcfSkillItem* skill = Game.DataBase->Skills.Find(hero->SkillAt(k));
            // Skills missing from the database are left out, so a row number need not equal the
            // hero's skill index. Callers go by the entry's SkillId.
            if (!skill)
                continue;
            // A skill counts as usable when the hero can use it and its kind is allowed in the
            // menu; either test alone is not enough.
            entries.push_back({skill->Id(), skill->Name, skill->Description, skill->Type, skill->SpCost,
                               skill->CostInPercent != 0, skill->PercentCost,
                               hero->CanUseSkill(skill->Id()) && SkillUsableInMenu(Game, *skill)});
        }
        return entries;
    }

    TLcfActorStatus Status() const override
    {
        const TLcfgPlayerItem* hero = Party.Member(Position);
        if (!hero)
            return {};
        return {hero->GetName(),
                hero->Level,
                hero->TopConditionName(),
                hero->TopConditionColor(),
                hero->Hp,
                hero->MaxHp(),
                hero->Sp,
                hero->MaxSp(),
                hero->HpColor(),
                hero->SpColor(),
                hero->HasHalfSpCost()};
    }

private:
    const TGameContext& Game;
    const TLcfgPartyInfo& Party;
};

// Needs game.DataBase to be set already, since it is dereferenced here. The windows are merely
// constructed; Open() lays them out at the first Update().
TLcfMenuScene::TLcfMenuScene(const TSceneContext& scene, TLcfWindowHost& windowHost, TGameContext& game,
                             TLcfgPartyInfo& party, TLcfgPlayer& heroes, TSceneRequests& requests)
    : TLcfScene(scene), WindowHost(windowHost), Game(game), Party(party), Heroes(heroes),
      Requests(requests), Data{*game.DataBase, party},
      FInventory(std::make_unique<TInventorySource>(party, *game.DataBase)),
      FHeroSkills(std::make_unique<THeroSkillSource>(game, party)), FCommands(windowHost), FGold(windowHost),
      FStatus(windowHost, Data), FTarget(windowHost, Data), FItems(windowHost), FSkills(windowHost),
      FEquipHelp(windowHost), FEquipParameters(windowHost, *game.DataBase), FEquipSlots(windowHost, *game.DataBase),
      FEquipCandidates(windowHost, Data), FEndQuestion(windowHost), FEndChoices(windowHost),
      FStatusView(windowHost, Data), FOrder(windowHost, Data), FTeleports(windowHost)
{
}

// Defaulted here, after the two source classes are defined, because a unique_ptr must see the
// complete type to delete it.
TLcfMenuScene::~TLcfMenuScene() = default;

// Returns the scene to its unopened state, so the next Update() runs Open() again. Both Open() and
// Close() go through here. The chosen item, skill and hero are left as they are, since each path
// sets them before reading them.
void TLcfMenuScene::Reset()
{
    TLcfScene::Reset();
    FOpened = false;
    FMode = mmMain;
    for (TLcfWindow* window : std::initializer_list<TLcfWindow*>{
             &FCommands, &FGold, &FStatus, &FTarget, &FItems, &FSkills, &FEquipHelp, &FEquipParameters, &FEquipSlots,
             &FEquipCandidates, &FEndQuestion, &FEndChoices, &FStatusView, &FOrder, &FTeleports})
        window->Release();
    // A leftover command would make the main mode start by asking for a party member.
    FMemberCommand = 0;
}

void TLcfMenuScene::PlaySound(int kind)
{
    TLcfgSystem& system = *Game.System;
    system.PlaySound(system.SystemSound(static_cast<TSystemSound>(kind)));
}

// ----- opening, modes, closing -----

int TLcfMenuScene::CommandCode(int line) const
{
    return Game.DataBase->System.MenuCommand(line);
}

// Decides both the colour in FillCommands() and the buzzer in UpdateMain(), so what looks disabled
// is also refused. Changing the order takes at least two members; wait falls under the default and
// stays enabled.
bool TLcfMenuScene::CommandEnabled(int code) const
{
    switch (code) {
    case mcItem:
    case mcSkill:
    case mcEquipment:
    case mcStatus:
    case mcRow: return Party.MemberCount() > 0;
    case mcSave: return Game.System->SaveAllowed;
    case mcOrder: return Party.MemberCount() >= 2;
    default: return true;
    }
}

// Redraws the whole command window, on opening and after the wait mode is toggled. Line k sits at
// y = 16 * k + 8.
void TLcfMenuScene::FillCommands()
{
    const TLcfVocabulary& terms = Game.DataBase->Vocabulary;
    const int count = Game.DataBase->System.MenuCommandCount;
    FCommands.Refresh();
    for (int line = 0; line < count; ++line) {
        const int code = CommandCode(line);
        // A code outside the known range leaves its line blank but still takes up the row, which
        // keeps window lines and table lines aligned. UpdateMain() ignores a decision on such a
        // line.
        if (code < mcItem || code > mcWait)
            continue;
        const uint32_t term = code == mcWait && !Game.System->BattleWaitMode ? WaitOffTerm : CommandTerms[code];
        FCommands.DrawText(8, 16 * line + 8, terms.Term(term), CommandEnabled(code) ? 0 : DisabledColor, true);
    }
    FCommands.DrawText(8, 16 * count + 8, terms.Term(EndGameTerm), 0, true);
    FCommands.DrawItemFrame(FCommands.Index(), true);
}

void TLcfMenuScene::Open()
{
    // Has to come before FOpened is set, because Reset() clears that flag.
    Reset();
    Screen().Clear();
    Display.Present();
    FMode = mmMain;
    FOpened = true;
    // Cleared on each opening; the save command sets it again on its way out.
    Requests.SaveFromMenu = false;
    const int count = Game.DataBase->System.MenuCommandCount;
    // One line of 16 for each command and one for ending the game, plus 16 for the border: 5
    // commands give 16 * 5 + 32 = 112.
    FCommands.Open(0, 0, 88, 16 * count + 32, false);
    FCommands.Count = count + 1;
    FCommands.SetSelectable(true);
    FillCommands();
    FGold.Open(0, 208, 88, 32, false);
    FGold.Refresh();
    FStatus.OpenMembers(88, 0, 232, 160);
    FadeIn(FadeStep);
}

// Builds the windows of FMode, which ChangeMode() has set just before. The main mode does not
// reopen the command window, because mode changes leave that one open.
void TLcfMenuScene::OpenModeWindows()
{
    switch (FMode) {
    case mmMain:
        FStatus.OpenMembers(88, 0, 232, 160);
        // The status mode opens the gold window 124 wide, so the main mode has to bring it back to
        // 88.
        FGold.Open(0, 208, 88, 32, false);
        FGold.Refresh();
        break;
    case mmItems:
        FItems.Setup(*FInventory);
        // Puts the list back where EnterTarget() left it. On a fresh entry from the main mode both
        // values have been set to 0.
        FItems.SetTopRow(FItemTop);
        FItems.SetIndex(FItemIndex);
        break;
    case mmSkills:
        // The status cursor still stands on the hero that UpdateMemberChoice() stored in FHero.
        FHeroSkills->Position = FStatus.Index();
        FSkills.Setup(*FHeroSkills);
        FSkills.SetTopRow(FSkillTop);
        FSkills.SetIndex(FSkillIndex);
        break;
    case mmItemTarget:
    case mmSkillTarget: ShowTargetSource(); break;
    case mmEquipment: ShowEquipment(); break;
    case mmEnd: {
        const TLcfVocabulary& terms = Game.DataBase->Vocabulary;
        // Reckons 6 pixels for each char of the term plus 16 for the border, then centres on x =
        // 160. A question of 20 chars is 136 wide and starts at 160 - 68 = 92.
        const int question = 6 * static_cast<int>(terms.Term(EndQuestionTerm).size()) + 16;
        const int choices = 6 * static_cast<int>(
                                    std::max(terms.Term(EndYesTerm).size(), terms.Term(EndNoTerm).size())) +
                            16;
        FEndQuestion.Open(160 - question / 2, 72, question, 32, false);
        FEndQuestion.DrawText(8, 8, terms.Term(EndQuestionTerm), 0, true);
        FEndChoices.Open(160 - choices / 2, 120, choices, 48, false);
        FEndChoices.Count = 2;
        FEndChoices.DrawText(8, 8, terms.Term(EndYesTerm), 0, true);
        FEndChoices.DrawText(8, 24, terms.Term(EndNoTerm), 0, true);
        FEndChoices.SetSelectable(true);
        break;
    }
    case mmStatus:
        if (const TLcfgPlayerItem* hero = Party.Member(FHero))
            FStatusView.Show(*hero);
        FGold.Open(0, 208, 124, 32, false);
        FGold.Refresh();
        break;
    case mmOrder: FOrder.Start(); break;
    case mmTeleport:
        if (Game.Teleports)
            FTeleports.Show(*Game.Teleports, Game.MapTree);
        break;
    }
}

// Swaps windows behind a fade: fade out, present a plain background, release the old windows, open
// the new ones, fade in. It also works with the current mode, which ChangeHero() uses to rebuild
// the windows for another hero.
void TLcfMenuScene::ChangeMode(TMode mode)
{
    FadeOut(FadeStep);
    TAuroraBoard& board = Screen();
    board.FillRect(TRect::Sized(0, 0, board.Width(), board.Height()), WindowHost.SystemGraphic().BackgroundColor());
    Display.Present();
    // The target window stays open on the way back to the item or skill list and is released on
    // reaching the main mode.
    if (mode == mmMain)
        FTarget.Release();
    // The command, gold and status windows are missing from this list because they stay open under
    // the other modes.
    for (TLcfWindow* window : std::initializer_list<TLcfWindow*>{&FItems, &FSkills, &FEquipHelp, &FEquipParameters,
                                                                 &FEquipSlots, &FEquipCandidates, &FEndQuestion,
                                                                 &FEndChoices, &FStatusView, &FOrder, &FTeleports})
        window->Release();
    // Must precede OpenModeWindows(), which chooses by FMode.
    FMode = mode;
    OpenModeWindows();
    FadeIn(FadeStep);
}

// Fades out, releases the windows and hands control to the field. A caller that wants another
// scene has to set SceneNumber after this call, since it is overwritten here.
void TLcfMenuScene::Close(double fadeStep)
{
    FadeOut(fadeStep);
    Screen().Clear();
    Display.Present();
    Reset();
    Game.System->SceneNumber = snField;
}

void TLcfMenuScene::Update()
{
    if (!FOpened)
        Open();
    switch (FMode) {
    case mmMain:
        FCommands.Update();
        FStatus.Update();
        FGold.Update();
        // While a command waits for its hero, input goes to the status window's choice and not to
        // the command list.
        if (FMemberCommand)
            UpdateMemberChoice();
        else
            UpdateMain();
        break;
    case mmItems: UpdateItems(); break;
    case mmSkills: UpdateSkills(); break;
    case mmItemTarget:
    case mmSkillTarget: UpdateTarget(); break;
    case mmEquipment: UpdateEquipment(); break;
    case mmEnd: UpdateEnd(); break;
    case mmStatus: UpdateStatus(); break;
    case mmOrder: UpdateOrder(); break;
    case mmTeleport: UpdateTeleport(); break;
    }
}

// Draws just the current mode's windows over a filled background, although others may still be
// open. Before Open() and after Close() there is nothing to draw.
void TLcfMenuScene::Draw()
{
    if (!FOpened)
        return;
    TAuroraBoard& board = Screen();
    board.FillRect(TRect::Sized(0, 0, board.Width(), board.Height()), WindowHost.SystemGraphic().BackgroundColor());
    switch (FMode) {
    case mmMain:
        FCommands.Draw();
        FGold.Draw();
        FStatus.Draw();
        break;
    case mmItems: FItems.Draw(); break;
    case mmSkills: FSkills.Draw(); break;
    case mmItemTarget:
    case mmSkillTarget: FTarget.Draw(); break;
    case mmEquipment:
        FEquipHelp.Draw();
        FEquipParameters.Draw();
        FEquipSlots.Draw();
        FEquipCandidates.Draw();
        break;
    case mmEnd:
        FEndQuestion.Draw();
        FEndChoices.Draw();
        break;
    case mmStatus:
        FStatusView.Draw();
        FGold.Draw();
        break;
    case mmOrder: FOrder.Draw(); break;
    case mmTeleport: FTeleports.Draw(); break;
    }
}

// ----- main -----

void TLcfMenuScene::UpdateMain()
{
    if (Input.Triggered(ibCancel)) {
        PlaySound(ssCancel);
        Close(FadeStep);
        return;
    }
    if (!Input.Triggered(ibDecision))
        return;
    const int line = FCommands.Index();
    // The line past the table's last command ends the game. It has to be caught before
    // CommandCode(), which knows table lines only.
    if (line == Game.DataBase->System.MenuCommandCount) {
        PlaySound(ssDecision);
        ChangeMode(mmEnd);
        return;
    }
    const int code = CommandCode(line);
    if (code < mcItem || code > mcWait)
        return;
    if (!CommandEnabled(code)) {
        PlaySound(ssBuzzer);
        return;
    }
    PlaySound(ssDecision);
    switch (code) {
    case mcItem:
        FItemTop = FItemIndex = 0;
        ChangeMode(mmItems);
        break;
    case mcSave:
        // Closing comes first because it sets the scene number to the field; the save scene's
        // number must be written afterwards to take effect.
        Close(FadeStep);
        Requests.SaveMode = true;
        Requests.SaveFromMenu = true;
        Game.System->SceneNumber = snSaveFile;
        break;
    case mcOrder: ChangeMode(mmOrder); break;
    case mcWait:
        Game.System->BattleWaitMode = !Game.System->BattleWaitMode;
        // The label depends on the mode just switched, so the window is redrawn and the menu stays
        // open.
        FillCommands();
        break;
    // Skill, equipment, status and row first need a hero. The command is kept in FMemberCommand,
    // the command list stops taking input but keeps its cursor visible, and the status window
    // becomes selectable.
    default:
        FMemberCommand = code;
        FCommands.SetSelectable(false);
        FCommands.SetCursorVisible(true);
        FStatus.SetIndex(0);
        FStatus.SetSelectable(true);
        break;
    }
}

// Second half of a command that needs a hero: a decision carries out the stored command for the
// chosen position, and cancel gives control back to the command list.
void TLcfMenuScene::UpdateMemberChoice()
{
    const bool decided = Input.Triggered(ibDecision);
    if (!decided && !Input.Triggered(ibCancel))
        return;
    const int command = FMemberCommand;
    const int position = FStatus.Index();
    TLcfgPlayerItem* hero = Party.Member(position);
    // A hero who cannot act is refused for skills alone. The choice stays open, so another member
    // can be picked right away.
    if (decided && command == mcSkill && hero && !hero->CanAct()) {
        PlaySound(ssBuzzer);
        return;
    }
    PlaySound(decided ? ssDecision : ssCancel);
    // Cleared before any mode change, so that returning to the main mode lands in the command
    // list.
    FMemberCommand = 0;
    FStatus.SetCursorVisible(false);
    FCommands.SetSelectable(true);
    if (!decided || !hero)
        return;
    FHero = position;
    switch (command) {
    case mcSkill:
        FSkillTop = FSkillIndex = 0;
        ChangeMode(mmSkills);
        break;
    case mcEquipment:
        FEquipSlot = 0;
        ChangeMode(mmEquipment);
        break;
    case mcStatus: ChangeMode(mmStatus); break;
    case mcRow: {
        // Counts the heroes in row 0, the front. With two or more the chosen hero changes sides;
        // with one or none the result is 0, so a hero in the back can still step forward.
        int front = 0;
        for (int k = 0; k < Party.MemberCount(); ++k)
            front += Party.Member(k) && Party.Member(k)->Row == 0 ? 1 : 0;
        // The last hero in front stays there.
        hero->Row = front > 1 ? 1 - hero->Row : 0;
        hero->ShownRow = hero->Row;
        FStatus.Refresh();
        break;
    }
    default: break;
    }
}

// ----- items and skills -----

void TLcfMenuScene::UpdateItems()
{
    FItems.Update();
    if (Input.Triggered(ibCancel)) {
        PlaySound(ssCancel);
        ChangeMode(mmMain);
        return;
    }
    if (!Input.Triggered(ibDecision))
        return;
    const TLcfItemEntry* entry = FItems.SelectedItem();
    // An empty list gives no entry. Usability is asked of the party again at this moment and not
    // read from the entry.
    if (!entry || !Party.IsItemUsableNow(entry->ItemId)) {
        PlaySound(ssBuzzer);
        return;
    }
    FChosenItem = entry->ItemId;
    PlaySound(ssDecision);
    UseItem(Game.DataBase->Items.Lookup(FChosenItem));
}

// Sorts an item by what its use involves: a target choice, a switch, or the skill behind it.
// UsableAsSkill outranks the item's own type, so a medicine with that flag is handled as a skill.
void TLcfMenuScene::UseItem(const TLcfItemItem& item)
{
    if (!item.UsableAsSkill && (item.Type == itMedicine || item.Type == itBook || item.Type == itSeed)) {
        EnterTarget(mmItemTarget);
    } else if (!item.UsableAsSkill && item.Type == itSwitch) {
        Party.ConsumeItem(item.Id());
        Game.System->SetSwitch(item.Switch, 1);
        Game.Map->RefreshPages();
        Close(FadeStep);
    } else if (item.Type == itSkill || item.UsableAsSkill) {
        // Stored for the steps that follow, which look the skill up again by this id.
        FChosenSkill = item.Skill;
        const TLcfSkillItem& skill = Game.DataBase->Skills.Lookup(FChosenSkill);
        // A normal skill needs a target. Teleport, escape and switch skills take the same path as
        // when a hero uses them.
        if (IsNormalSkill(skill))
            EnterTarget(mmItemTarget);
        else
            SkillTypeStep(skill);
    }
}

void TLcfMenuScene::UpdateSkills()
{
    FSkills.Update();
    if (Input.Triggered(ibCancel)) {
        PlaySound(ssCancel);
        ChangeMode(mmMain);
        return;
    }
    if (!Input.Triggered(ibDecision))
        return;
    const TLcfSkillEntry* entry = FSkills.SelectedSkill();
    const TLcfgPlayerItem* hero = Party.Member(FHero);
    if (!entry || !hero || !hero->CanUseSkill(entry->SkillId) || !entry->Usable) {
        PlaySound(ssBuzzer);
        return;
    }
    // Zero marks the hero as the source, so later steps charge SP and cancelling leads back to the
    // skill list.
    FChosenItem = 0;
    FChosenSkill = entry->SkillId;
    PlaySound(ssDecision);
    SkillTypeStep(Game.DataBase->Skills.Lookup(FChosenSkill));
}

// Shared by the skill list and by items that carry a skill. Escape and switch skills take effect
// at once and close the menu; teleport and the rest first ask for a destination or target.
void TLcfMenuScene::SkillTypeStep(const TLcfSkillItem& skill)
{
    switch (skill.Type) {
    case stTeleport: EnterTarget(mmTeleport); break;
    case stEscape:
        // The usable-now rules let an escape skill through only with an
        // escape point set.
        Game.System->PlaySound(skill.Sound);
        // The source pays here and not in SkillEffect(), which escape skills do not pass through.
        PaySource(skill);
        SendParty(Game.Teleports->EscapeEntry());
        break;
    case stSwitch: {
        Game.System->PlaySound(skill.Sound);
        PaySource(skill);
        Game.System->SetSwitch(skill.Switch, 1);
        // The map's pages are refreshed after the switch is set, so they are judged by its new
        // value.
        Game.Map->RefreshPages();
        Close(FadeStep);
        break;
    }
    default: EnterTarget(mmSkillTarget); break;
    }
}

// Charges whatever started the skill: one of the chosen item, or the SP cost for the hero at
// FHero. If that position is empty, nothing is charged.
void TLcfMenuScene::PaySource(const TLcfSkillItem& skill)
{
    if (FChosenItem)
        Party.ConsumeItem(FChosenItem);
    else if (TLcfgPlayerItem* hero = Party.Member(FHero))
        hero->LoseSp(hero->SkillSpCost(skill));
}

// Moves the party once the menu has faded out, so the change of place is not seen. The field's
// characters are then refreshed and its slow fade-in is set.
void TLcfMenuScene::SendParty(const TLcfgTeleportItem& entry)
{
    Close(SlowFadeStep);
    Game.Teleports->UseEntry(entry);
    if (Game.Field) {
        Game.Field->RefreshCharacters();
        Game.Field->SetFadeInStep(ArrivalFadeStep);
    }
}

// The teleport skill's destinations.
void TLcfMenuScene::UpdateTeleport()
{
    FTeleports.Update();
    if (Input.Triggered(ibCancel)) {
        PlaySound(ssCancel);
        // FChosenItem tells which list led here, and ChangeMode() restores that list's place.
        ChangeMode(FChosenItem ? mmItems : mmSkills);
        return;
    }
    const TLcfgTeleportItem* entry = FTeleports.Selected();
    if (!Input.Triggered(ibDecision) || !entry)
        return;
    const TLcfSkillItem& skill = Game.DataBase->Skills.Lookup(FChosenSkill);
    Game.System->PlaySound(skill.Sound);
    PaySource(skill);
    SendParty(*entry);
}

// Notes the scroll and cursor position of the list being left. This must happen before
// ChangeMode(), which releases the list windows. Despite the name it also leads to the teleport
// list.
void TLcfMenuScene::EnterTarget(TMode mode)
{
    if (FMode == mmItems) {
        FItemTop = FItems.TopRow();
        FItemIndex = FItems.Index();
    } else if (FMode == mmSkills) {
        FSkillTop = FSkills.TopRow();
        FSkillIndex = FSkills.Index();
    }
    ChangeMode(mode);
}

// Fills the target window with the source's name and either the quantity held or the SP cost. It
// runs on entry and again after each successful use, which brings those figures up to date.
void TLcfMenuScene::ShowTargetSource()
{
    FTarget.OpenTargets();
    const TLcfDataBase& dataBase = *Game.DataBase;
    const TLcfVocabulary& terms = dataBase.Vocabulary;
    const TLcfSkillItem* skill = FChosenSkill ? dataBase.Skills.Find(FChosenSkill) : nullptr;
    if (FChosenItem) {
        const TLcfItemItem& item = dataBase.Items.Lookup(FChosenItem);
        // The skill's scope counts only if the item acts as a skill. FChosenSkill may still hold
        // an earlier choice, which must not make an ordinary medicine cover everyone.
        const bool all = (!item.UsableAsSkill && item.Type == itMedicine && item.MedicineScope == 1) ||
                         ((item.Type == itSkill || item.UsableAsSkill) && skill && skill->Scope == scAllAllies);
        if (all)
            FTarget.CoverAll();
        FTarget.ShowSource(item.Name, terms.Term(ItemsHeldTerm), Printed("%2d", Party.ItemCount(FChosenItem)));
        return;
    }
    if (!skill)
        return;
    // A skill for all allies covers the whole party, and one for the user alone is pinned to the
    // hero casting it.
    if (skill->Scope == scAllAllies)
        FTarget.CoverAll();
    else if (skill->Scope == scUser)
        FTarget.FixOn(FHero);
    const TLcfgPlayerItem* hero = Party.Member(FHero);
    FTarget.ShowSource(skill->Name, terms.Term(SpCostTerm), Printed("%3d", hero ? hero->SkillSpCost(*skill) : 0));
}

void TLcfMenuScene::UpdateTarget()
{
    FTarget.Update();
    if (Input.Triggered(ibCancel)) {
        PlaySound(ssCancel);
        ChangeMode(FChosenItem ? mmItems : mmSkills);
        return;
    }
    if (!Input.Triggered(ibDecision))
        return;
    // The window stays open after the last item is used up, so a further decision has to be
    // refused here.
    if (FChosenItem && Party.ItemCount(FChosenItem) == 0) {
        PlaySound(ssBuzzer);
        return;
    }
    const TLcfItemItem* item = FChosenItem ? &Game.DataBase->Items.Lookup(FChosenItem) : nullptr;
    if (!item || item->Type == itSkill || item->UsableAsSkill) {
        SkillEffect();
        return;
    }
    bool success = false;
    // Each member is tried even after one has succeeded. A single effect is enough for success,
    // and one item is consumed however many heroes it helped.
    if (FTarget.CoversAll())
        for (int k = 0; k < Party.MemberCount(); ++k)
            success |= ApplyItem(*item, k);
    else
        success = ApplyItem(*item, FTarget.Index());
    // Without any effect the item is kept.
    if (!success) {
        PlaySound(ssBuzzer);
        return;
    }
    PlaySound(ssItemUse);
    Party.ConsumeItem(FChosenItem);
    ShowTargetSource();
}

bool TLcfMenuScene::HeroMayUse(const TLcfgPlayerItem& hero, const TLcfItemItem& item) const
{
    return hero.CanUseItem(item.Id());
}

// Applies an item to one position and reports whether it took effect. An empty position or a hero
// not allowed the item counts as no effect, which lets the caller run over the whole party without
// checks.
bool TLcfMenuScene::ApplyItem(const TLcfItemItem& item, int position)
{
    TLcfgPlayerItem* hero = Party.Member(position);
    if (!hero || !HeroMayUse(*hero, item))
        return false;
    switch (item.Type) {
    case itMedicine: return ApplyMedicine(item, *hero);
    case itBook:
        // A book is wasted on a knocked-out hero or one who knows the skill, so it reports failure
        // and is not consumed.
        if (hero->Hp <= 0 || hero->HasSkill(item.Skill))
            return false;
        hero->LearnSkill(item.Skill);
        return true;
    case itSeed:
        if (hero->Hp <= 0)
            return false;
        // The first number of each pair is the parameter index passed to ChangeParameter(), so the
        // order of the pairs is tied to that numbering.
        for (const auto& [parameter, increase] : {std::pair{0, item.MaxHpIncrease},
                                                  {1, item.MaxSpIncrease},
                                                  {2, item.AttackIncrease},
                                                  {3, item.DefenseIncrease},
                                                  {4, item.SpiritIncrease},
                                                  {5, item.AgilityIncrease}})
            hero->ChangeParameter(parameter, increase);
        return true;
    default: return false;
    }
}

// Heals HP, then SP, then conditions, and returns true if at least one of them changed something.
// That result decides whether the item is consumed.
bool TLcfMenuScene::ApplyMedicine(const TLcfItemItem& item, TLcfgPlayerItem& hero)
{
    if (item.OnlyKnockedOut && hero.Hp > 0)
        return false;
    // Taken before the healing, since the last step has to know whether the hero was down at the
    // start.
    const bool knockedOut = hero.Hp <= 0;
    bool changed = false;
    // Percentage first, with the fraction dropped, then the fixed points: 250 maximum HP at 30
    // percent plus 20 points gives 75 + 20 = 95.
    const int32_t hp = hero.MaxHp() * item.HpPercent / 100 + item.HpPoints;
    if (item.HpPercent > 0 || item.HpPoints > 0)
        changed |= hero.HealHp(hp) > 0;
    if (item.SpPercent > 0 || item.SpPoints > 0)
        changed |= hero.GainSp(hero.MaxSp() * item.SpPercent / 100 + item.SpPoints) > 0;
    // Condition ids start at 1, and the loop includes the last one.
    for (int32_t condition = 1; condition <= item.ConditionCount; ++condition)
        if (item.HasCondition(condition) && hero.HasCondition(condition)) {
            hero.RemoveCondition(condition);
            changed = true;
        }
    // A hero brought back by this item receives the computed amount less 1: 94 for an hp of 95. An
    // item that restores no HP has hp 0, and the lower bound makes that 0 instead of -1.
    if (knockedOut && hero.Hp > 0)
        hero.HealHp(std::max(0, hp - 1));
    return changed;
}

// The member who uses a skill item: of those allowed the item who can act,
// the highest level, the first in party order on ties.
const TLcfgPlayerItem* TLcfMenuScene::ItemUser(const TLcfItemItem& item) const
{
    const TLcfgPlayerItem* user = nullptr;
    for (int k = 0; k < Party.MemberCount(); ++k) {
        const TLcfgPlayerItem* hero = Party.Member(k);
        // The strict comparison keeps the earlier hero on a tie: with levels 12, 15 and 15 the
        // second member is chosen. If nobody qualifies, the result is null and SkillEffect()
        // refuses the use.
        if (hero && HeroMayUse(*hero, item) && hero->CanAct() && (!user || hero->Level > user->Level))
            user = hero;
    }
    return user;
}

// Applies a skill to one target and returns whether anything changed. User and target may be the
// same hero, so all the user's and target's figures are read before the target is altered.
bool TLcfMenuScene::ApplySkill(const TLcfSkillItem& skill, const TLcfgPlayerItem& user, TLcfgPlayerItem& target)
{
    TSkillEffectInput input;
    input.BaseValue = skill.BaseValue;
    input.AttackInfluence = skill.AttackInfluence;
    input.SpiritInfluence = skill.SpiritInfluence;
    input.Variance = skill.Variance;
    input.IgnoresDefense = skill.IgnoresDefense;
    input.UserAttack = user.Attack();
    input.UserSpirit = user.Spirit();
    input.TargetDefense = target.Defense();
    input.TargetSpirit = target.Spirit();
    // Worked out once for each target; HP, SP and the recovery below share this one value.
    const int value = SkillEffectValue(input, Random);
    const bool knockedOut = target.Hp <= 0;
    bool success = false;
    if (skill.AffectsHp)
        success |= target.HealHp(value) > 0;
    if (skill.AffectsSp)
        success |= target.GainSp(value) > 0;
    for (int32_t condition = 1; condition <= skill.ConditionCount; ++condition) {
        if (!skill.HasCondition(condition))
            continue;
        // Mode 0 cures the listed conditions and mode 1 inflicts them. Curing one the target
        // lacks, or inflicting one it has, does not count as success.
        if (skill.ConditionMode == 0 && target.HasCondition(condition)) {
            target.RemoveCondition(condition);
            success = true;
            // Once a cure has brought a knocked-out target back, the value gives the rest of the
            // HP. For a skill that affects HP it is a number of points, so 40 gives 39; otherwise
            // it is a percentage, so 40 with 200 maximum HP gives 80 - 1 = 79.
            if (knockedOut && target.Hp > 0)
                target.HealHp(skill.AffectsHp ? value - 1 : target.MaxHp() * value / 100 - 1);
        } else if (skill.ConditionMode == 1 && !target.HasCondition(condition)) {
            target.AddCondition(condition);
            success = true;
        }
    }
    return success;
}

// Carries out the chosen skill on the targets its scope names. The source pays only after at least
// one target was affected, so a use without effect costs nothing.
void TLcfMenuScene::SkillEffect()
{
    const TLcfSkillItem& skill = Game.DataBase->Skills.Lookup(FChosenSkill);
    const TLcfItemItem* item = FChosenItem ? &Game.DataBase->Items.Lookup(FChosenItem) : nullptr;
    TLcfgPlayerItem* caster = item ? nullptr : Party.Member(FHero);
    // An item's skill is cast by the member ItemUser() picks, whose attack and spirit then count.
    // caster is null in that case, so the code below tests item before touching it.
    const TLcfgPlayerItem* user = item ? ItemUser(*item) : caster;
    if (!user || (!item && !caster->CanUseSkill(skill.Id()))) {
        PlaySound(ssBuzzer);
        return;
    }
    bool success = false;
    if (skill.Scope == scUser) {
        // ItemUser() returns a const pointer, but here the user is also the target and has to be
        // changed.
        success = ApplySkill(skill, *user, const_cast<TLcfgPlayerItem&>(*user));
    } else if (skill.Scope == scOneAlly) {
        if (TLcfgPlayerItem* target = Party.Member(FTarget.Index()))
            success = ApplySkill(skill, *user, *target);
    } else if (skill.Scope == scAllAllies) {
        for (int k = 0; k < Party.MemberCount(); ++k)
            if (TLcfgPlayerItem* target = Party.Member(k))
                success |= ApplySkill(skill, *user, *target);
    }
    if (!success) {
        PlaySound(ssBuzzer);
        return;
    }
    if (const TLcfAnimationItem* animation = Game.DataBase->Animations.Find(skill.Animation))
        for (const TLcfAnimationTimingItem& timing : animation->Timings)
            if (timing.Sound.Name != "(OFF)") {
                Game.System->PlaySound(timing.Sound);
                break;
            }
    if (item)
        Party.ConsumeItem(item->Id());
    else
        caster->LoseSp(caster->SkillSpCost(skill));
    // Shows the reduced quantity or the current cost, and the window stays open for another use.
    ShowTargetSource();
}

// ----- equipment -----

void TLcfMenuScene::ShowEquipment()
{
    TLcfgPlayerItem* hero = Party.Member(FHero);
    if (!hero)
        return;
    // After a change of equipment the windows are still open and are just refilled. On entering
    // the mode ChangeMode() has released them, so they are laid out again with the cursor on the
    // remembered slot.
    if (!FEquipHelp.IsOpen()) {
        FEquipHelp.Open(0, 0, 320, 32, false);
        FEquipParameters.Open(0, 32, 124, 96, false);
        FEquipSlots.OpenAt(124, 32, 196, 96);
        FEquipSlots.SetIndex(FEquipSlot);
        FEquipSlots.SetSelectable(true);
    }
    FEquipParameters.Show(*hero, nullptr);
    FEquipSlots.Show(*hero);
    FEquipCandidates.Show(*hero, FEquipSlot);
    // Matches no row, so the next candidate update works out its preview afresh.
    FShownCandidate = -1;
}

// Steps to the neighbouring hero and wraps around. Adding count keeps the sum from going negative:
// from position 0 of 4, a step of -1 gives (0 + 4 - 1) % 4 = 3. The party must not be empty, and
// callers ask for at least two members.
void TLcfMenuScene::ChangeHero(int step)
{
    const int count = Party.MemberCount();
    PlaySound(ssCursor);
    FHero = (FHero + count + step) % count;
    ChangeMode(FMode);
}

void TLcfMenuScene::UpdateEquipment()
{
    FEquipHelp.Update();
    FEquipParameters.Update();
    FEquipSlots.Update();
    FEquipCandidates.Update();
    TLcfgPlayerItem* hero = Party.Member(FHero);
    if (!hero)
        return;
    const TLcfDataBase& dataBase = *Game.DataBase;
    // Gives an empty text for an empty slot, for ids of 0 or below and for unknown items, which
    // clears the help line.
    auto description = [&](int32_t id) {
        const TLcfItemItem* item = id > 0 ? dataBase.Items.Find(id) : nullptr;
        return item ? item->Description : std::string();
    };
    // The slot window's selectable state doubles as the marker for who has control: when it is
    // off, the candidate list is active.
    if (!FEquipSlots.Selectable()) {
        FEquipHelp.SetText(description(FEquipCandidates.Selected()));
        UpdateEquipCandidates();
        return;
    }
    FEquipHelp.SetText(description(hero->EquippedItem(FEquipSlots.Index())));
    // The candidates depend on the slot, so they are rebuilt when the cursor moves to another one.
    if (FEquipSlots.Index() != FEquipSlot) {
        FEquipSlot = FEquipSlots.Index();
        FEquipCandidates.Show(*hero, FEquipSlot);
    }
    if (Input.Triggered(ibDecision)) {
        const TLcfItemItem* worn = dataBase.Items.Find(hero->EquippedItem(FEquipSlot));
        // Refused if the hero's equipment is locked, the worn item is cursed or the slot has no
        // candidates.
        if (hero->LockEquipment || (worn && worn->Cursed) || hero->EquipmentLocked() ||
            FEquipCandidates.Candidates().empty()) {
            PlaySound(ssBuzzer);
            return;
        }
        PlaySound(ssDecision);
        // The preview puts candidates directly on the hero, so the real equipment is saved first
        // for restore() to bring back.
        for (int slot = 0; slot < 5; ++slot)
            FKeptEquipment[slot] = hero->EquippedItem(slot);
        FEquipSlots.SetSelectable(false);
        FEquipSlots.SetCursorVisible(true);
        FEquipCandidates.SetIndex(0);
        FEquipCandidates.SetSelectable(true);
        FShownCandidate = -1;
    } else if (Input.Triggered(ibCancel)) {
        PlaySound(ssCancel);
        ChangeMode(mmMain);
    } else if (Party.MemberCount() >= 2 && (Input.Triggered(ibLeft) || Input.Triggered(ibRight))) {
        ChangeHero(Input.Triggered(ibRight) ? 1 : -1);
    }
}

void TLcfMenuScene::UpdateEquipCandidates()
{
    // The caller has already returned if this position is empty.
    TLcfgPlayerItem& hero = *Party.Member(FHero);
    auto restore = [&] {
        for (int slot = 0; slot < 5; ++slot)
            hero.SetEquipmentDirect(slot, FKeptEquipment[slot]);
    };
    // The preview is worked out only when the cursor has moved, by wearing the candidate for a
    // moment, reading the four values and putting the saved equipment back. The hero therefore
    // wears the real set again before this block ends.
    if (FEquipCandidates.Index() != FShownCandidate) {
        FShownCandidate = FEquipCandidates.Index();
        restore();
        FEquipParameters.Show(hero, nullptr);
        // A selection below 0 is turned into 0, which stands for an empty slot.
        hero.SetEquipmentDirect(FEquipSlot, std::max(FEquipCandidates.Selected(), 0));
        const std::array<int32_t, 4> with{hero.Attack(), hero.Defense(), hero.Spirit(), hero.Agility()};
        restore();
        FEquipParameters.Show(hero, &with);
    }
    if (Input.Triggered(ibDecision)) {
        PlaySound(ssDecision);
        // Equip() has to start from the equipment really worn, so the saved set is put back before
        // the change.
        restore();
        hero.Equip(FEquipSlot, std::max(FEquipCandidates.Selected(), 0));
        FEquipCandidates.SetCursorVisible(false);
        FEquipSlots.SetSelectable(true);
        ShowEquipment();
    } else if (Input.Triggered(ibCancel)) {
        PlaySound(ssCancel);
        restore();
        FEquipCandidates.SetCursorVisible(false);
        FEquipSlots.SetSelectable(true);
        FEquipParameters.Show(hero, nullptr);
    }
}

// ----- end, status, order -----

void TLcfMenuScene::UpdateEnd()
{
    FEndQuestion.Update();
    FEndChoices.Update();
    // Only the first choice ends the game. A decision on the second line falls to the branch below
    // and acts like cancel, apart from the sound.
    if (Input.Triggered(ibDecision) && FEndChoices.Index() == 0) {
        PlaySound(ssDecision);
        Game.System->FadeOutMusic(EndMusicFade);
        Close(SlowFadeStep);
        // Requested after Close(), so the menu has already faded out and released its windows.
        Display.RequestReset();
    } else if (Input.Triggered(ibDecision) || Input.Triggered(ibCancel)) {
        PlaySound(Input.Triggered(ibDecision) ? ssDecision : ssCancel);
        ChangeMode(mmMain);
    }
}

void TLcfMenuScene::UpdateStatus()
{
    FStatusView.Update();
    FGold.Update();
    if (Input.Triggered(ibCancel)) {
        PlaySound(ssCancel);
        ChangeMode(mmMain);
    } else if (Party.MemberCount() >= 2 && (Input.Triggered(ibLeft) || Input.Triggered(ibRight))) {
        ChangeHero(Input.Triggered(ibRight) ? 1 : -1);
    }
}

// Heroes are picked one after another until the confirmation window opens; from then on that
// window alone receives the input.
void TLcfMenuScene::UpdateOrder()
{
    FOrder.Update();
    if (FOrder.Confirmation.IsOpen()) {
        const bool decided = Input.Triggered(ibDecision);
        if (decided && FOrder.Confirmation.Index() == 0) {
            PlaySound(ssDecision);
            // Copied before the party is emptied, because the new order must outlast the removals.
            const std::vector<int32_t> order = FOrder.PickedOrder();
            // Runs from the back so that a removal does not shift the positions still to be
            // visited. The members are then added again in the picked order.
            for (int k = Party.MemberCount() - 1; k >= 0; --k)
                Party.RemoveMember(Party.MemberId(k));
            for (int32_t hero : order)
                Party.AddMember(hero);
            // The leader may have changed, so the party's sprite is refreshed as well.
            Game.Party->RefreshSprite();
            ChangeMode(mmMain);
        } else if (decided || Input.Triggered(ibCancel)) {
            PlaySound(decided ? ssDecision : ssCancel);
            // Declining the new order begins the picking again from the start instead of leaving
            // the mode.
            FOrder.Start();
        }
        return;
    }
    if (Input.Triggered(ibDecision)) {
        PlaySound(FOrder.Pick() ? ssDecision : ssBuzzer);
    } else if (Input.Triggered(ibCancel)) {
        // Cancel takes back one pick at a time and leaves the mode once none is left.
        if (FOrder.NothingPicked()) {
            ChangeMode(mmMain);
            return;
        }
        PlaySound(ssCancel);
        FOrder.Unpick();
    }
}

} // namespace tarnwell
