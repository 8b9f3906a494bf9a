#pragma once

#include "menu/MenuWindows.h"
#include "scene/LS_Base.h"
#include "ui/GoldWindow.h"
#include "ui/ItemWindow.h"
#include "ui/SkillWindow.h"

#include <array>
#include <memory>

namespace tarnwell {

struct TGameContext;
struct TSceneRequests;
class TLcfgPartyInfo;
class TLcfgPlayer;
class TLcfItemItem;
class TLcfSkillItem;
class TLcfgTeleportItem;

// The main menu (scene 1): the command list, the money and the party, and
// the screens behind the commands: items and their targets, skills and
// their targets, equipment, status, row, order, save, wait mode and the end
// of the game. Everything it changes goes through the party, hero and
// inventory operations; the menu keeps only which screen shows and what was
// chosen.
class TLcfMenuScene : public TLcfScene {
public:
    enum TMode : int {
        mmMain,
        mmItems,
        mmItemTarget,
        mmSkills,
        mmSkillTarget,
        mmTeleport,
        mmEquipment,
        mmEnd,
        mmStatus,
        mmOrder,
    };

    TLcfMenuScene(const TSceneContext& scene, TLcfWindowHost& windowHost, TGameContext& game, TLcfgPartyInfo& party,
                  TLcfgPlayer& heroes, TSceneRequests& requests);
    ~TLcfMenuScene() override;

    void Reset() override;
    void Update() override;
    void Draw() override;

    bool Opened() const { return FOpened; }
    TMode Mode() const { return FMode; }
    const TLcfWindow& CommandWindow() const { return FCommands; }
    int ChosenMember() const { return FStatus.Index(); }

private:
    class TInventorySource;
    class THeroSkillSource;

    void Open();
    void FillCommands();
    int CommandCode(int line) const;
    bool CommandEnabled(int code) const;
    void ChangeMode(TMode mode);
    void OpenModeWindows();
    void Close(double fadeStep);
    void PlaySound(int kind);

    void UpdateMain();
    void UpdateMemberChoice();
    void UpdateItems();
    void UpdateSkills();
    void UpdateTarget();
    void UpdateEquipment();
    void UpdateEquipCandidates();
    void UpdateEnd();
    void UpdateStatus();
    void UpdateOrder();

    void UpdateTeleport();

    void UseItem(const TLcfItemItem& item);
    void SkillTypeStep(const TLcfSkillItem& skill);
    // The item used up, or the SP of the member who casts the skill.
    void PaySource(const TLcfSkillItem& skill);
    // A teleport or escape skill's end: the menu closes slowly and the
    // party arrives at the entry of the teleport list.
    void SendParty(const TLcfgTeleportItem& entry);
    void EnterTarget(TMode mode);
    void ShowTargetSource();
    bool ApplyItem(const TLcfItemItem& item, int position);
    bool ApplyMedicine(const TLcfItemItem& item, TLcfgPlayerItem& hero);
    bool ApplySkill(const TLcfSkillItem& skill, const TLcfgPlayerItem& user, TLcfgPlayerItem& target);
    void SkillEffect();
    const TLcfgPlayerItem* ItemUser(const TLcfItemItem& item) const;
    bool HeroMayUse(const TLcfgPlayerItem& hero, const TLcfItemItem& item) const;
    void ChangeHero(int step);
    void ShowEquipment();

    TLcfWindowHost& WindowHost;
    TGameContext& Game;
    TLcfgPartyInfo& Party;
    TLcfgPlayer& Heroes;
    TSceneRequests& Requests;
    TMenuData Data;
    std::unique_ptr<TInventorySource> FInventory;
    std::unique_ptr<THeroSkillSource> FHeroSkills;

    TLcfWindow FCommands;
    TLcfGoldWindow FGold;
    TLcfMenuStatusWindow1 FStatus;
    TLcfMenuStatusWindow2 FTarget;
    TLcfItemWindow FItems;
    TLcfSkillWindow FSkills;
    TLcfHelpWindow FEquipHelp;
    TLcfEquipSubWindow1 FEquipParameters;
    TLcfEquipSubWindow2 FEquipSlots;
    TLcfEquipCandidateWindow FEquipCandidates;
    TLcfWindow FEndQuestion;
    TLcfWindow FEndChoices;
    TLcfStatusViewWindow FStatusView;
    TLcfSortWindow FOrder;
    TLcfTeleportWindow FTeleports;

    int FItemTop = 0, FItemIndex = 0, FSkillTop = 0, FSkillIndex = 0;
    int32_t FChosenItem = 0;
    int32_t FChosenSkill = 0;
    // The command a member is being chosen for, 0 while none is.
    int FMemberCommand = 0;
    // The hero the equipment and status screens show, by party position.
    int FHero = 0;
    int FEquipSlot = 0;
    std::array<int32_t, 5> FKeptEquipment{};
    int FShownCandidate = -1;
    bool FOpened = false;
    TMode FMode = mmMain;
};

} // namespace tarnwell
