/*
 * Shows the logo and title, then turns the chosen command into a scene change or the end of the
 * run. The first Update after a Reset runs Prepare, which plays the logo if it is still due, looks
 * for saves, loads the picture and opens the command window; later Updates wait for a decision.
 * New game and continue both go through LeaveTitle, which resets the scene but marks the next
 * showing as a return. That mark skips the opening animation and puts the cursor on continue.
 */
#include "game/LS_Title.h"

#include "data/DataBaseObj.h"
#include "field/LS_Field.h"
#include "game/GameMain.h"
#include "game/Logo.h"
#include "game/SaveData.h"
#include "graphics/AssetPictures.h"
#include "graphics/AuroraDraw.h"
#include "media/MultiInput.h"
#include "world/LGD_System.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace tarnwell {

namespace {

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 240;

// Terms table ids of the three commands.
constexpr std::array<uint32_t, TLcfTitleScene::CommandCount> CommandTermIds{0x72, 0x73, 0x75};

constexpr int WindowHeight = 64;
constexpr int WindowTopUnderTitle = 148;
constexpr int WindowTopWithoutTitle = 88;
constexpr int TextLeft = 8;
constexpr int FirstTextTop = 8;
constexpr int TextLineHeight = 16;
constexpr int NormalColor = 0;
constexpr int DisabledColor = 3;

// How long the logo stays: 20 frames, then up to 60 more that the decision
// key cuts short.
constexpr int LogoFixedFrames = 20;
constexpr int LogoSkippableFrames = 60;
// Frames drawn before the logo appears (the screen is black after a start).
constexpr int FramesBeforeLogo = 10;

// Leaving for a new game: the music fades over 800 ms while 48 frames pass,
// then 16 frames of silence.
constexpr int NewGameMusicFade = 800;
constexpr int NewGameFadeFrames = 48;
constexpr int NewGameSilentFrames = 16;
constexpr int QuitMusicFade = 400;

} // namespace

TLcfTitleScene::TLcfTitleScene(TFormLcfGameMain& game, TLcfWindowHost& windowHost)
    : TLcfScene({game.Display(), game.Input(), game.Random()}), Game(game), WindowHost(windowHost), Window(windowHost)
{
    Reset();
}

void TLcfTitleScene::Reset()
{
    TLcfScene::Reset();
    FPrepared = false;
    FFirstShowing = true;
    Sheet.Release();
    Window.Release();
}

TRect TLcfTitleScene::CommandWindowRect(const std::array<std::string, CommandCount>& terms, bool showTitle)
{
    size_t longest = 0;
    for (const std::string& term : terms)
        longest = std::max(longest, term.size());
    // A longest term of 10 bytes gives 6 * 10 + 16 = 76 pixels, and the window then starts at 160
    // - 38 = 122.
    const int width = 6 * static_cast<int>(longest) + 16;
    return TRect::Sized(ScreenWidth / 2 - width / 2, showTitle ? WindowTopUnderTitle : WindowTopWithoutTitle, width,
                        WindowHeight);
}

void TLcfTitleScene::WaitFrames(int count)
{
    for (int i = 0; i < count; ++i)
        Display.WaitFrame();
}

void TLcfTitleScene::Prepare()
{
    // Set before anything is shown, because Draw returns at once without it and the logo frames
    // would stay empty.
    FPrepared = true;
    Sheet.SetSize(ScreenWidth, ScreenHeight);
    if (FFirstShowing && Game.ShowLogo) {
        for (int i = 0; i < FramesBeforeLogo; ++i)
            DrawFrame();
        Sheet.LoadFromXyzResource(LogoResource(), true);
        ShowLogoSequence();
        // Cleared only after the sequence: while it is true, Draw shows the sheet even when the
        // title picture is switched off. Once cleared, later showings skip the logo.
        Game.ShowLogo = false;
    }
    // Must be known before the window opens, as it decides the colour of the continue command.
    FContinueEnabled = AnySaveExists();
    Game.Pictures().LoadSheet(Sheet, "Title", Game.DataBase().System.TitlePicture);
    TLcfgSystem& system = Game.System();
    if (Game.ShowTitle)
        system.PlayMusic(system.Music(smTitle), false);
    // On a first showing with a title, the picture fades in alone and the window opens over it
    // afterwards. Otherwise picture and window appear together in the fade at the end.
    const bool animate = Game.ShowTitle && FFirstShowing;
    if (animate)
        FadeIn(3);
    OpenCommandWindow();
    FadeIn(20);
}

void TLcfTitleScene::ShowLogoSequence()
{
    FadeIn(10);
    Display.ResetTiming();
    for (int i = 0; i < LogoFixedFrames; ++i)
        DrawFrame();
    for (int i = 0; i < LogoSkippableFrames; ++i) {
        // This loop runs inside a single Update of the scene, so it has to poll the input itself
        // to notice the key.
        Input.Update();
        if (Input.Triggered(ibDecision))
            break;
        DrawFrame();
    }
    // Without the flush, the key press that cut the logo short could also choose a command on the
    // title.
    Input.Flush();
    FadeOut(10);
}

// A slot counts only when its header can be read and carries a time of
// saving; a damaged file is passed over.
bool TLcfTitleScene::AnySaveExists()
{
    // The search stops at the first usable slot and reuses the shared header, so whatever was in
    // saves.Header before is lost.
    TLcfgSaveData& saves = Game.SaveData();
    for (int slot = 1; slot <= TLcfgSaveData::SlotCount; ++slot)
        if (saves.LoadSlotHeader(slot) && saves.Header.TimeStamp > 0)
            return true;
    return false;
}

void TLcfTitleScene::OpenCommandWindow()
{
    const TLcfVocabulary& vocabulary = Game.DataBase().Vocabulary;
    for (int k = 0; k < CommandCount; ++k)
        Terms[k] = vocabulary.Term(CommandTermIds[k]);
    const TRect rect = CommandWindowRect(Terms, Game.ShowTitle);
    Window.Open(rect.Left, rect.Top, rect.Width(), rect.Height(), Game.ShowTitle && FFirstShowing);
    for (int k = 0; k < CommandCount; ++k) {
        // Only the colour changes; the cursor can still stand on the command, and ContinueGame
        // does the refusing.
        const bool disabled = k == tcContinue && !FContinueEnabled;
        Window.DrawText(TextLeft, FirstTextTop + TextLineHeight * k, Terms[k], disabled ? DisabledColor : NormalColor,
                        true);
    }
    Window.SetSelectable(true);
    // Back from the load screen within a run, the player most likely wants
    // to continue after all.
    if (!FFirstShowing)
        Window.SetIndex(tcContinue);
}

void TLcfTitleScene::Draw()
{
    if (!FPrepared)
        return;
    TAuroraBoard& board = Screen();
    board.FillRect(TRect::Sized(0, 0, board.Width(), board.Height()), WindowHost.SystemGraphic().BackgroundColor());
    // With both switched off, the window stands on the plain background colour.
    if (Game.ShowLogo || Game.ShowTitle)
        board.Draw(0, 0, Sheet, Sheet.BoundsRect());
    Window.Draw();
}

void TLcfTitleScene::Update()
{
    if (!FPrepared)
        Prepare();
    Window.Update();
    if (!Window.IsActive() || !Input.Triggered(ibDecision))
        return;
    switch (Window.Index()) {
    case tcNewGame: StartNewGame(); break;
    case tcContinue: ContinueGame(); break;
    case tcQuit: Quit(); break;
    }
}

void TLcfTitleScene::LeaveTitle()
{
    // The fade needs the picture and the window, so it comes before Reset releases them.
    FadeOut(20);
    Screen().Clear();
    Display.Present();
    Reset();
    // Must follow Reset, which sets the flag to true. A reset from elsewhere therefore counts as a
    // first showing, while a return after leaving by a command does not.
    FFirstShowing = false;
}

void TLcfTitleScene::StartNewGame()
{
    TLcfgSystem& system = Game.System();
    system.PlaySound(system.SystemSound(ssDecision));
    // Started before LeaveTitle so that the music fades along with the picture; it is stopped only
    // after the waiting frames.
    system.FadeOutMusic(NewGameMusicFade);
    LeaveTitle();
    WaitFrames(NewGameFadeFrames);
    system.StopMusic();
    WaitFrames(NewGameSilentFrames);
    system.SceneNumber = snField;
    // The new game is set up while the screen is black, and the field fades in only once that is
    // done.
    Game.SaveData().NewGame(Game.Field(), Game.MapTree());
    Game.Field().FadeIn(3);
}

void TLcfTitleScene::ContinueGame()
{
    TLcfgSystem& system = Game.System();
    // The player stays on the title, with the buzzer as the only answer.
    if (!FContinueEnabled) {
        system.PlaySound(system.SystemSound(ssBuzzer));
        return;
    }
    system.PlaySound(system.SystemSound(ssDecision));
    // The music is left playing here; the load screen fades it out once a slot is chosen.
    LeaveTitle();
    // The save and load scene opens in load mode unless a caller asks for
    // saving, so handing over is all there is to do.
    system.SceneNumber = snSaveFile;
}

void TLcfTitleScene::Quit()
{
    TLcfgSystem& system = Game.System();
    system.PlaySound(system.SystemSound(ssDecision));
    system.FadeOutMusic(QuitMusicFade);
    FadeOut(4);
    Display.Terminate();
}

nlohmann::json TitleStateDump(const TLcfTitleScene& title, const platform::TTextEncoding& encoding)
{
    const TLcfWindow& window = title.CommandWindow();
    nlohmann::json commands = nlohmann::json::array();
    for (const std::string& term : title.Commands())
        commands.push_back(encoding.ToUtf8(term));
    // The window is written as an array in the order left, top, width, height.
    return {
        {"prepared", title.Prepared()},  {"continueEnabled", title.ContinueEnabled()},
        {"windowOpen", window.IsOpen()}, {"window", {window.X(), window.Y(), window.Width(), window.Height()}},
        {"cursor", window.Index()},      {"commands", commands},
    };
}

} // namespace tarnwell
