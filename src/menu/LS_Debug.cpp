/*
 * Runs the debug screen, where the user picks a block of ids, then one switch or variable, and
 * flips or edits it. Update passes input to one of three handlers, chosen by which window is
 * selectable, and each step inwards or back moves that flag. FPlace is shared with both lists by
 * reference, so it is changed first and the lists are refreshed afterwards. It and the right
 * cursor's row outlast Finish, so the next Start reopens at the same place.
 */
#include "menu/LS_Debug.h"

#include "battle/LGD_Monster.h"
#include "graphics/GR_System.h"
#include "media/MultiInput.h"
#include "world/LGD_Map.h"
#include "world/LGD_System.h"

#include <algorithm>

namespace tarnwell {

namespace {

constexpr int RowsPerPage = 10;
constexpr int IdsPerPage = 100;

} // namespace

TLcfDebugScene::TLcfDebugScene(const TSceneContext& scene, TLcfWindowHost& windowHost, TLcfgSystem& system,
                               const TLcfDataBase& dataBase, TLcfgMap& map, const TLcfgMonster& troop)
    : TLcfScene(scene), WindowHost(windowHost), System(system), Map(map), Troop(troop), FLeft(windowHost, FPlace),
      FRight(windowHost, FPlace, system, dataBase), FValue(windowHost)
{
}

void TLcfDebugScene::Start()
{
    FStarted = true;
    FLeft.Open(0, 32, 96, 176, false);
    FLeft.SetIndex(FPlace.Position() % RowsPerPage);
    FLeft.SetSelectable(true);
    FRight.Open(96, 32, 224, 176, false);
    FRight.SetIndex(FRightIndex);
    RefreshLists();
}

int TLcfDebugScene::PageCount(TDebugKind kind) const
{
    // Rounds up, with one page even for an empty list: 100 ids give 1 page, 101 give 2.
    return std::max(FRight.CountOf(kind) - 1, 0) / IdsPerPage + 1;
}

void TLcfDebugScene::RefreshLists()
{
    FLeft.Refresh();
    FLeft.DrawItemFrame(FLeft.Index(), true);
    FRight.Refresh();
    FRight.DrawItemFrame(FRight.Index(), true);
}

void TLcfDebugScene::Update()
{
    if (!FStarted)
        Start();
    FLeft.Update();
    FRight.Update();
    FValue.Update();
    // A single handler runs per pass, so the decision that opens the value window cannot also
    // confirm it.
    if (FValue.IsOpen() && FValue.Selectable())
        UpdateValue();
    else if (FRight.Selectable())
        UpdateRight();
    else if (FLeft.Selectable())
        UpdateLeft();
}

// Past the last page of one kind comes the first page of the other, and
// before the first page the last page of the other; the row stays.
void TLcfDebugScene::TurnPage(int step)
{
    WindowHost.PlayCursorSound();
    const int row = FPlace.Position() % RowsPerPage;
    // From position 23 a step of 1 gives page 3 and, with row 3 kept, position 33.
    int page = FPlace.Position() / RowsPerPage + step;
    if (page >= PageCount(FPlace.Kind)) {
        FPlace.Kind = FPlace.Kind == dkSwitches ? dkVariables : dkSwitches;
        page = 0;
    } else if (page < 0) {
        FPlace.Kind = FPlace.Kind == dkSwitches ? dkVariables : dkSwitches;
        // Kind is switched first, so this counts the other list's pages.
        page = PageCount(FPlace.Kind) - 1;
    }
    // Written under the kind now shown; the other kind keeps its last position.
    FPlace.SetPosition(page * RowsPerPage + row);
    RefreshLists();
}

void TLcfDebugScene::UpdateLeft()
{
    const int row = FLeft.Index();
    if (row != FPlace.Position() % RowsPerPage) {
        // Keeps the page and replaces the row: 23 with the cursor on row 5 becomes 25. The left
        // list still shows the same page, so only the right one is refreshed.
        FPlace.SetPosition(FPlace.Position() / RowsPerPage * RowsPerPage + row);
        FRight.Refresh();
    }
    if (Input.Repeated(ibRight)) {
        TurnPage(1);
    } else if (Input.Repeated(ibLeft)) {
        TurnPage(-1);
    } else if (Input.Triggered(ibDecision)) {
        System.PlaySound(System.SystemSound(ssDecision));
        FLeft.SetSelectable(false);
        FLeft.SetCursorVisible(true);
        FRight.SetSelectable(true);
    } else if (Input.Triggered(ibCancel)) {
        System.PlaySound(System.SystemSound(ssCancel));
        Finish();
    }
}

void TLcfDebugScene::UpdateRight()
{
    const int id = FRight.SelectedId();
    // SelectedId is 0 on a row past the last entry, where a decision does nothing.
    if (Input.Triggered(ibDecision) && id > 0) {
        System.PlaySound(System.SystemSound(ssDecision));
        if (FPlace.Kind == dkSwitches) {
            System.SetSwitch(id, System.Switch(id) ? 0 : 1);
            FRight.Refresh();
            FRight.DrawItemFrame(FRight.Index(), true);
        } else {
            FRight.SetSelectable(false);
            FRight.SetCursorVisible(true);
            FValue.OpenFor(System.Variable(id));
        }
    } else if (Input.Triggered(ibCancel)) {
        System.PlaySound(System.SystemSound(ssCancel));
        FRight.SetCursorVisible(false);
        FLeft.SetSelectable(true);
    }
}

void TLcfDebugScene::UpdateValue()
{
    if (Input.Triggered(ibDecision)) {
        System.PlaySound(System.SystemSound(ssDecision));
        // Only here does the edited value reach the game; cancelling closes the window and drops
        // it.
        System.SetVariable(FRight.SelectedId(), FValue.Value());
        FValue.Release();
        FRight.Refresh();
        FRight.SetSelectable(true);
    } else if (Input.Triggered(ibCancel)) {
        System.PlaySound(System.SystemSound(ssCancel));
        FValue.Release();
        FRight.SetSelectable(true);
    }
}

void TLcfDebugScene::Draw()
{
    if (!FStarted)
        return;
    TAuroraBoard& board = Screen();
    board.FillRect(TRect::Sized(0, 0, board.Width(), board.Height()), WindowHost.SystemGraphic().BackgroundColor());
    FLeft.Draw();
    FRight.Draw();
    FValue.Draw();
}

// Switches and variables may have changed, so the map's events choose their
// pages again.
void TLcfDebugScene::Finish()
{
    // Saved before the windows are released, for Start to restore.
    FRightIndex = FRight.Index();
    FLeft.Release();
    FRight.Release();
    FValue.Release();
    // The next Update then calls Start, which opens the lists afresh.
    FStarted = false;
    // Opened from a battle (its troop is there until the battle ends): back to it.
    System.SceneNumber = Troop.Count() > 0 ? snBattle : snField;
    Map.RefreshPages();
}

} // namespace tarnwell
