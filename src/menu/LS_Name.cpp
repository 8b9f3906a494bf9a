/*
 * Lets the player type a hero's name with a cursor on a grid of characters. The first Update after
 * a Reset takes the hero, the page and the starting text from the scene requests and opens the
 * windows; from then on decision and cancel edit the text held in the name view. The hero keeps
 * the old name until the OK button is pressed with some text in the view. That press also fades
 * out, clears the requests and hands the scene number back to the field.
 */
#include "menu/LS_Name.h"

#include "graphics/AuroraDraw.h"
#include "graphics/FacePicture.h"
#include "graphics/GR_System.h"
#include "media/MultiInput.h"
#include "party/LGD_Player.h"
#include "world/LGD_System.h"
#include "world/SceneRequests.h"

namespace tarnwell {

namespace {

// Fading in and out takes 20 frames.
constexpr double FadeStep = 5;
// A name of more bytes than this takes nothing more.
constexpr size_t LongestToExtend = 10;

} // namespace

TLcfNameScene::TLcfNameScene(const TSceneContext& scene, TLcfWindowHost& windowHost, TLcfgSystem& system,
                             TLcfgPlayer& heroes, TSceneRequests& requests)
    : TLcfScene(scene), WindowHost(windowHost), System(system), Heroes(heroes), Requests(requests),
      FFaceWindow(windowHost), FView(windowHost), FGrid(windowHost)
{
    FFace.Transparent = true;
}

void TLcfNameScene::Reset()
{
    TLcfScene::Reset();
    FStarted = false;
    FFaceWindow.Release();
    FView.Release();
    FGrid.Release();
    FFace.Release();
}

std::string TLcfNameScene::CurrentName() const
{
    return Heroes.Lookup(FHero).GetName();
}

void TLcfNameScene::Start()
{
    FHero = Requests.NameHero;
    const TLcfgPlayerItem& hero = Heroes.Lookup(FHero);
    LoadFacePicture(WindowHost.SystemGraphic().PictureSource(), FFace, hero.FaceName(), hero.FaceIndex());
    Screen().Clear();
    Display.Present();
    FStarted = true;
    FFaceWindow.Open(32, 8, 64, 64, false);
    FView.Open();
    FGrid.Open();
    FGrid.SetPage(Requests.NamePage);
    FView.SetName(Requests.NameShowCurrent ? hero.GetName() : std::string());
    FadeIn(FadeStep);
}

void TLcfNameScene::Update()
{
    if (!FStarted)
        Start();
    // The windows update before the keys are read, so Decide works on the grid's row and column as
    // they stand after this frame's update.
    FFaceWindow.Update();
    FView.Update();
    FGrid.Update();
    if (Input.Triggered(ibDecision)) {
        Decide();
    } else if (Input.Triggered(ibCancel)) {
        System.PlaySound(System.SystemSound(ssCancel));
        FView.SetName(FView.WithoutLast());
    }
}

void TLcfNameScene::Decide()
{
    const bool onButtons = FGrid.Row() == TLcfNameInputWindow::ButtonRow;
    if (onButtons && FGrid.Column() == TLcfNameInputWindow::OkColumn) {
        System.PlaySound(System.SystemSound(ssDecision));
        // OK on an empty view does not rename the hero: it puts the current name back and stays in
        // the scene, so a further press can accept it.
        if (FView.Name().empty()) {
            FView.SetName(CurrentName());
            return;
        }
        Heroes.Lookup(FHero).SetName(FView.Name());
        Finish();
    } else if (onButtons && FGrid.Column() == TLcfNameInputWindow::SwitchColumn) {
        System.PlaySound(System.SystemSound(ssDecision));
        FGrid.SetPage(1 - FGrid.Page());
    } else if (const std::string longer = FView.Appended(FGrid.Entry());
               FView.Name().size() > LongestToExtend || longer == FView.Name()) {
        // Refused when the name is already over 10 bytes or when Appended gives the same text
        // back. A name of exactly 10 bytes still takes one more entry.
        System.PlaySound(System.SystemSound(ssBuzzer));
    } else {
        System.PlaySound(System.SystemSound(ssDecision));
        FView.SetName(longer);
        // Nothing more would fit: on to the end button.
        if (FView.Name().size() > LongestToExtend)
            FGrid.SetCursor(TLcfNameInputWindow::OkColumn, TLcfNameInputWindow::ButtonRow);
    }
}

void TLcfNameScene::Draw()
{
    if (!FStarted)
        return;
    TAuroraBoard& board = Screen();
    board.FillRect(TRect::Sized(0, 0, board.Width(), board.Height()), WindowHost.SystemGraphic().BackgroundColor());
    FFaceWindow.Draw();
    FView.Draw();
    FGrid.Draw();
    if (FFace.Width() > 0)
        board.Draw(40, 16, FFace, FFace.BoundsRect());
}

// FStarted goes back to false along with the windows, so Draw does nothing and the next Update
// would start from the requests again.
void TLcfNameScene::Finish()
{
    FadeOut(FadeStep);
    Screen().Clear();
    Display.Present();
    FFaceWindow.Release();
    FView.Release();
    FGrid.Release();
    FFace.Release();
    FStarted = false;
    Requests.NameHero = 0;
    Requests.NamePage = 0;
    Requests.NameShowCurrent = false;
    System.SceneNumber = snField;
}

} // namespace tarnwell
