/*
 * Carries out the event-script commands that open other scenes, run an inn or end the game.
 * SceneCommand picks the method by line code; shop and name entry leave their parameters in the
 * shared scene requests and then change the scene number. Shop and inn answers come back later
 * through a callback that writes the branch result of the script frame that asked. A paid inn stay
 * takes two steps: the answer stores the price, and ResolveFollowUp charges it after the message
 * has gone.
 */
#include "game/SceneCommands.h"

#include "data/DataBaseObj.h"
#include "data/LD_EventScript.h"
#include "field/LS_Field.h"
#include "game/GameMain.h"
#include "game/SaveData.h"
#include "graphics/AuroraDraw.h"
#include "media/Sonorra.h"
#include "scene/LS_Base.h"
#include "script/EventCode.h"
#include "script/ScriptSystem.h"
#include "ui/MessageWindow.h"
#include "world/LGD_ScriptState.h"
#include "world/LGD_System.h"

#include <string>

namespace tarnwell {

namespace {

constexpr uint32_t CurrencyTerm = 0x5F;
// The inn's choices: stay, or cancel (which cancel also gives).
constexpr int InnStay = 0;
constexpr int InnCancelSetting = 2;
constexpr int FadeStep = 3;

// Where a command's answer goes: the frame's branch entry for its indent,
// grown now so the answer always has a place, as long as the frame lives.
std::function<void(int)> BranchResultTarget(TLcfgScriptState& state, TLcfgScriptData& frame, int indent,
                                            uint8_t initial)
{
    frame.SetBranchResult(indent, initial);
    const int32_t frameId = frame.Id();
    // Keeps the frame's id rather than a reference, because the frame may have left the stack by
    // the time the answer comes; the answer is then dropped. The script state is held by pointer
    // and must outlive the callback.
    return [owner = &state, frameId, indent](int result) {
        if (TLcfgScriptData* target = owner->Stack.Find(frameId))
            target->SetBranchResult(indent, static_cast<uint8_t>(result));
    };
}

} // namespace

bool TSceneCommands::SceneCommand(TLcfgScriptState& state, TLcfgScriptData& frame, const TLcfEventScriptLine& line)
{
    TLcfgSystem& system = Game.System();
    switch (line.Code) {
    case ecShop: Shop(state, frame, line); return true;
    case ecInn: Inn(state, frame, line); return true;
    case ecNameEntry: NameEntry(line); return true;
    case ecOpenSaveMenu:
        Game.Requests().SaveMode = true;
        Game.Requests().SaveFromMenu = false;
        system.SceneNumber = snSaveFile;
        return true;
    case ecOpenMainMenu: system.SceneNumber = snMenu; return true;
    case ecGameOver: GameOver(); return true;
    case ecReturnToTitle: ReturnToTitle(); return true;
    // False tells the caller that the code is not a scene command; the handled cases return true.
    default: return false;
    }
}

void TSceneCommands::Shop(TLcfgScriptState& state, TLcfgScriptData& frame, const TLcfEventScriptLine& line)
{
    TSceneRequests& requests = Game.Requests();
    Game.System().EventMessage = true;
    requests.ShopType = line.Param(0);
    requests.ShopTextSet = line.Param(1);
    // Goods start at the fifth parameter. The minimum keeps the start within the list: six
    // parameters ending in 12, 15 give the goods 12 and 15, and four or fewer give an empty list.
    requests.ShopItems.assign(line.Params.begin() + std::min<size_t>(4, line.Params.size()), line.Params.end());
    // The branch starts at 1 and keeps that value if no answer is ever delivered.
    requests.ShopResultTarget = BranchResultTarget(state, frame, line.Indent, 1);
    Game.Scripts().Message.Release();
    Game.System().SceneNumber = snShop;
}

// A stay of price 0 asks nothing and runs the stay block; a price asks the
// inn's question with the money window, and a stay chosen is paid for and
// slept through once the window has closed.
void TSceneCommands::Inn(TLcfgScriptState& state, TLcfgScriptData& frame, const TLcfEventScriptLine& line)
{
    TLcfMessageWindow& window = Game.Scripts().Message;
    const int set = line.Param(0) == 1 ? 1 : 0;
    const int32_t price = line.Param(1);
    window.PriceCheck = true;
    window.Price = std::max(price, 0);
    if (price <= 0) {
        // The initial value is already the stay result, so the script can go on at once. FInnPrice
        // is not set here, which leaves nothing for ResolveFollowUp to charge.
        window.ResultTarget = BranchResultTarget(state, frame, line.Indent, InnStay);
        return;
    }
    const TLcfVocabulary& terms = Game.DataBase().Vocabulary;
    Game.System().EventMessage = true;
    window.OpenMessage();
    window.AddLine("\\$" + terms.InnText(set, 0) + '\x01' + std::to_string(price) + terms.Term(CurrencyTerm) +
                   terms.InnText(set, 1));
    if (!terms.InnText(set, 2).empty())
        window.AddLine(terms.InnText(set, 2));
    const bool affordable = Game.SaveData().PartyInfo.Money() >= price;
    // Too little money changes just the colour code. The choice is added either way, so stay
    // remains answer 0 and cancel answer 1.
    window.AddChoice((affordable ? "\\C[0]" : "\\C[3]") + terms.InnText(set, 3));
    window.AddChoice("\\C[0]" + terms.InnText(set, 4));
    window.CancelSetting = InnCancelSetting;
    window.PriceCheck = true;
    window.Price = price;
    // Starts at 1, not stay, so the stay block is not chosen before the player has answered.
    const auto target = BranchResultTarget(state, frame, line.Indent, 1);
    // Wraps the branch callback to remember the price as well. Money is not taken here, since the
    // window may still be showing when the answer arrives.
    window.ResultTarget = [this, target, price](int result) {
        target(result);
        if (result == InnStay)
            FInnPrice = price;
    };
    state.WaitMessage = true;
}

// Returns true when nothing is pending or the stay has just been settled, and false while the
// message still shows. Zero can mark "nothing pending" because Inn stores a price only when it is
// above 0.
bool TSceneCommands::ResolveFollowUp(bool messageVisible)
{
    if (FInnPrice == 0)
        return true;
    if (messageVisible)
        return false;
    Game.SaveData().PartyInfo.LoseMoney(FInnPrice);
    // Reset before the night begins, so a further call cannot charge the same stay again.
    FInnPrice = 0;
    Game.Field().RunInn();
    return true;
}

void TSceneCommands::NameEntry(const TLcfEventScriptLine& line)
{
    TSceneRequests& requests = Game.Requests();
    requests.NameHero = line.Param(0);
    requests.NamePage = line.Param(1);
    requests.NameShowCurrent = line.Param(2) != 0;
    Game.Scripts().Message.Release();
    Game.System().SceneNumber = snName;
}

void TSceneCommands::GameOver()
{
    TLcfgSystem& system = Game.System();
    system.PlayMusic(system.Music(smGameOver), false);
    // Reads the scene being left, so it must come before SceneNumber is changed below. Outside
    // battle the field scene is the one faded.
    TLcfScene* scene = Game.Scene(system.SceneNumber == snBattle ? snBattle : snField);
    if (scene)
        scene->FadeOut(FadeStep);
    system.SceneNumber = snGameOver;
}

// Leaves the scene number alone; after silencing the sound it asks the display for a reset.
void TSceneCommands::ReturnToTitle()
{
    Game.Sound().StopMusic();
    Game.Sound().StopSound();
    Game.Display().RequestReset();
}

} // namespace tarnwell
