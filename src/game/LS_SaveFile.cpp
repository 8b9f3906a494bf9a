/*
 * Runs the slot list for both saving and loading. The first Update after a Reset or Leave calls
 * Prepare, which takes the mode from the scene requests, sets up a window per slot from its header
 * and picks the starting slot. Later Updates glide the list, move the selection and pass a
 * decision to Save or Load. Leaving goes through Leave first and sets the system's SceneNumber
 * afterwards. A failed load selects this scene again, and the next Prepare rebuilds the list with
 * the error in the help line.
 */
#include "game/LS_SaveFile.h"

#include "data/DataBaseObj.h"
#include "field/LS_Field.h"
#include "game/GameMain.h"
#include "game/SaveData.h"
#include "graphics/AuroraDraw.h"
#include "graphics/GR_System.h"
#include "media/MultiInput.h"
#include "world/LGD_Map.h"
#include "world/LGD_System.h"
#include "world/SceneRequests.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

namespace tarnwell {

namespace {

constexpr uint32_t SavePromptTerm = 0x92;
constexpr uint32_t LoadPromptTerm = 0x93;
constexpr uint32_t FileTerm = 0x94;

constexpr int ScreenWidth = 320;
constexpr int HelpHeight = 32;
// The list starts under the help window; two 8-pixel strips above and
// below it hide windows gliding in or out.
constexpr int ListTop = 40;
constexpr int EdgeStrip = 8;
constexpr int LowerStripTop = 232;
constexpr int ArrowLeft = 152;
constexpr int SlotsShown = 3;
// The list can start at slot 13 at the latest (15 - 3 + 1), which shows slots 13 to 15.
constexpr int LastTopSlot = TLcfSaveFileScene::SlotCount - SlotsShown + 1;
constexpr int GlideStep = 8;

constexpr int LoadMusicFade = 800;
constexpr int LoadFadeFrames = 48;
constexpr int LoadSilentFrames = 16;

// The moment of a time stamp (days since 30 December 1899, local time) as
// "2026-12-18 20:31"; empty for a slot without a game.
std::string SaveTimeText(double timeStamp)
{
    // The first test is written as a negation so that a NaN is refused as well: it fails every
    // comparison.
    if (!(timeStamp > 0) || timeStamp > 2958465) // beyond the year 9999: damaged
        return {};
    const double days = std::floor(timeStamp);
    // The day's fraction is rounded to the nearest minute: 0.75 gives 1080, or 18:00. A fraction
    // just short of midnight may round to 1440, which the sum below carries into the next day.
    const auto minutes = static_cast<int>(std::lround((timeStamp - days) * 24 * 60));
    // 25569 is the number of days from 30 December 1899 to 1 January 1970, so a stamp of 25570.5
    // becomes 86400 + 720 * 60 = 129600 seconds.
    const auto seconds = static_cast<std::time_t>((days - 25569) * 86400 + minutes * 60.0);
    std::tm moment{};
    // The stamp is already local time, so it is split as if it were UTC; localtime_r would apply
    // the zone offset a second time.
    gmtime_r(&seconds, &moment);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &moment);
    return text;
}

} // namespace

// The prompt on the left and, on the right, when the selected slot holds a
// game, the moment it was saved.
class TLcfSaveFileScene::THelpWindow : public TLcfHelpWindow {
public:
    using TLcfHelpWindow::TLcfHelpWindow;

    void SetTime(std::string time)
    {
        if (time == FTime)
            return;
        FTime = std::move(time);
        Refresh();
    }

    void Refresh() override
    {
        TLcfHelpWindow::Refresh();
        // Right-aligned at 6 pixels per character with an 8-pixel margin: in a window 320 wide,
        // the 16 characters of a full stamp start at 320 - 8 - 96 = 216.
        if (IsOpen() && !FTime.empty())
            DrawText(FWidth - 8 - 6 * static_cast<int>(FTime.size()), 8, FTime, 0, true);
    }

    void Release() override
    {
        TLcfHelpWindow::Release();
        // The stamp of one visit must not carry over into the help window of the next.
        FTime.clear();
    }

private:
    std::string FTime;
};

TLcfSaveFileScene::TLcfSaveFileScene(TFormLcfGameMain& game, TLcfWindowHost& windowHost)
    : TLcfScene({game.Display(), game.Input(), game.Random()}), Game(game), WindowHost(windowHost),
      FHelp(std::make_unique<THelpWindow>(windowHost))
{
    for (auto& slot : FSlots)
        slot = std::make_unique<TLcfSaveFileWindow>(windowHost);
    Reset();
}

// Defined here because destroying FHelp needs the complete THelpWindow, which the header only
// declares.
TLcfSaveFileScene::~TLcfSaveFileScene() = default;

const TLcfHelpWindow& TLcfSaveFileScene::HelpWindow() const
{
    return *FHelp;
}

void TLcfSaveFileScene::Reset()
{
    TLcfScene::Reset();
    FPrepared = false;
    FHelp->Release();
    for (auto& slot : FSlots)
        slot->Release();
    FSaveMode = false;
    FFromMenu = false;
    FTopSlot = 1;
    FSelected = 1;
    FFrameCounter = 0;
    FScrollOffset = 0;
    // The damaged marks are dropped here and not in Leave, so they outlast a single visit and hold
    // until the scene is reset.
    FDamaged.clear();
    FNotice.clear();
}

void TLcfSaveFileScene::WaitFrames(int count)
{
    for (int i = 0; i < count; ++i)
        Display.WaitFrame();
}

void TLcfSaveFileScene::Prepare()
{
    Screen().Clear();
    Display.Present();
    // Set before the fade at the end, because Draw shows nothing while the flag is false.
    FPrepared = true;
    // The request holds for this visit only.
    TSceneRequests& requests = Game.Requests();
    FSaveMode = requests.SaveMode;
    FFromMenu = requests.SaveFromMenu;
    requests.SaveMode = requests.SaveFromMenu = false;
    const TLcfVocabulary& terms = Game.DataBase().Vocabulary;
    FHelp->Open(0, 0, ScreenWidth, HelpHeight, false);
    // A notice left by a failed load takes the place of the prompt once; it is cleared right
    // after, so the visit after that shows the prompt again.
    FHelp->SetText(FNotice.empty() ? terms.Term(FSaveMode ? SavePromptTerm : LoadPromptTerm) : FNotice);
    FNotice.clear();
    // The windows come first: FirstSelection compares their time stamps in load mode, and the top
    // slot and the time shown then depend on the selection.
    SetupSlots();
    FSelected = FirstSelection();
    // Puts the selection on the lowest of the three rows where it can: slot 9 gives top slot 7,
    // while slots 1 to 3 give 1. Slot 15 gives 13, which is LastTopSlot.
    FTopSlot = std::max(1, FSelected - 2);
    FSlots[FSelected - 1]->SetSelectable(true);
    ShowSelectedTime();
    FFrameCounter = 0;
    FadeIn(20);
}

void TLcfSaveFileScene::SetupSlots()
{
    TLcfgSaveData& saves = Game.SaveData();
    const std::string& fileTerm = Game.DataBase().Vocabulary.Term(FileTerm);
    for (int slot = 1; slot <= SlotCount; ++slot) {
        // Reading a header never touches the running game; a file that
        // cannot be read shows as an empty slot.
        if (!saves.LoadSlotHeader(slot) || FDamaged.contains(slot))
            saves.Header.Clear();
        FSlots[slot - 1]->Setup(slot, saves.Header, fileTerm, FSaveMode);
    }
    // The header is one shared object that the loop refills for each slot; clearing it leaves no
    // trace of the last slot read.
    saves.Header.Clear();
}

// Saving starts at the slot saved to last; loading at the newest game (the
// first of equals), or slot 1 when there is none.
int TLcfSaveFileScene::FirstSelection() const
{
    // The stored number may lie outside the list, and it is used as an index: 0 becomes slot 1.
    if (FSaveMode)
        return std::clamp(static_cast<int>(Game.System().LastSaveSlot), 1, SlotCount);
    int newest = 1;
    for (int slot = 2; slot <= SlotCount; ++slot)
        if (FSlots[slot - 1]->TimeStamp() > FSlots[newest - 1]->TimeStamp())
            newest = slot;
    return newest;
}

void TLcfSaveFileScene::ShowSelectedTime()
{
    FHelp->SetTime(SaveTimeText(FSlots[FSelected - 1]->TimeStamp()));
}

void TLcfSaveFileScene::Draw()
{
    if (!FPrepared)
        return;
    TAuroraBoard& board = Screen();
    for (int slot = 1; slot <= SlotCount; ++slot) {
        // The top slot rests at y = 40. A negative offset pushes the windows down and a positive
        // one up, so the list closes in on its place as the offset nears 0.
        const int y = TLcfSaveFileWindow::WindowHeight * (slot - FTopSlot) + ListTop - FScrollOffset;
        // Windows wholly above or below the board are skipped; a partly visible one is still
        // drawn, which the glide needs.
        if (y <= -TLcfSaveFileWindow::WindowHeight || y >= board.Height())
            continue;
        FSlots[slot - 1]->SetTop(y);
        FSlots[slot - 1]->Draw();
    }
    // The help window and the strips are painted after the slots so that they cover the parts
    // gliding past the list's edges.
    FHelp->Draw();
    TLcfSystemGraphic& graphic = WindowHost.SystemGraphic();
    const uint32_t background = graphic.BackgroundColor();
    board.FillRect(TRect::Sized(0, HelpHeight, ScreenWidth, EdgeStrip), background);
    board.FillRect(TRect::Sized(0, LowerStripTop, ScreenWidth, EdgeStrip), background);
    // The arrows blink: shown for counts 0 to 19, hidden for 20 to 39, and so on. Each appears
    // only when there are slots further that way.
    if (FFrameCounter / 20 % 2 == 0) {
        if (FTopSlot > 1)
            graphic.DrawUpArrow(board, ArrowLeft, HelpHeight);
        if (FTopSlot < LastTopSlot)
            graphic.DrawDownArrow(board, ArrowLeft, LowerStripTop);
    }
}

void TLcfSaveFileScene::MoveSelection(int step)
{
    // The caller has checked that the step of 1 or -1 stays within the slots; no range check
    // happens here.
    WindowHost.PlayCursorSound();
    FSlots[FSelected - 1]->SetCursorVisible(false);
    FSelected += step;
    FSlots[FSelected - 1]->SetSelectable(true);
    ShowSelectedTime();
    // With top slot 1, moving to slot 4 makes the top slot 2. The offset of minus one window
    // height cancels that change, so the windows first stay where they were and Update then glides
    // them up. Moving above the top slot works the same way in reverse.
    if (FSelected - SlotsShown >= FTopSlot) {
        ++FTopSlot;
        FScrollOffset = -TLcfSaveFileWindow::WindowHeight;
    } else if (FSelected < FTopSlot) {
        --FTopSlot;
        FScrollOffset = TLcfSaveFileWindow::WindowHeight;
    }
}

void TLcfSaveFileScene::Update()
{
    if (!FPrepared)
        Prepare();
    FHelp->Update();
    for (auto& slot : FSlots)
        slot->Update();
    ++FFrameCounter;
    // The clamp to 0 keeps the glide from overshooting and swinging back when the remaining offset
    // is less than a step.
    if (FScrollOffset > 0)
        FScrollOffset = std::max(FScrollOffset - GlideStep, 0);
    else if (FScrollOffset < 0)
        FScrollOffset = std::min(FScrollOffset + GlideStep, 0);
    // Keys are ignored during a glide, so a second move cannot overwrite the offset halfway. The
    // Update that brings it to 0 accepts input again.
    if (FScrollOffset != 0)
        return;
    if (Input.Repeated(ibDown) && FSelected < SlotCount)
        MoveSelection(1);
    else if (Input.Repeated(ibUp) && FSelected > 1)
        MoveSelection(-1);
    // Tested after the movement, so a decision in the same frame applies to the newly selected
    // slot.
    if (Input.Triggered(ibDecision)) {
        if (FSaveMode)
            Save();
        else
            Load();
    } else if (Input.Triggered(ibCancel)) {
        Cancel();
    }
}

void TLcfSaveFileScene::Save()
{
    TLcfgSystem& system = Game.System();
    system.PlaySound(system.SystemSound(ssDecision));
    // Both values are changed before SaveSlot so that the saved state already includes this save;
    // the old ones are kept for putting back if it throws.
    const int32_t lastSlot = system.LastSaveSlot;
    const int32_t saveCount = system.SaveCount;
    system.LastSaveSlot = FSelected;
    ++system.SaveCount;
    try {
        Game.SaveData().SaveSlot(FSelected);
    } catch (const EGameError& error) {
        // The old file is still there and the game goes on: the player may
        // try another slot or leave. Nothing of the failed save is kept.
        system.LastSaveSlot = lastSlot;
        system.SaveCount = saveCount;
        system.PlaySound(system.SystemSound(ssBuzzer));
        std::fprintf(stderr, "tarnwell: %s\n", error.what());
        FHelp->SetText(error.what());
        return;
    }
    // The destination is chosen only once the save has succeeded; a failure returns earlier and
    // stays on this screen.
    const bool toMenu = FFromMenu;
    Leave();
    system.SceneNumber = toMenu ? snMenu : snField;
}

void TLcfSaveFileScene::Load()
{
    TLcfgSystem& system = Game.System();
    // Damaged slots are refused here too, since SetupSlots gave them a cleared header.
    if (!FSlots[FSelected - 1]->HoldsSave()) {
        system.PlaySound(system.SystemSound(ssBuzzer));
        return;
    }
    system.PlaySound(system.SystemSound(ssDecision));
    system.FadeOutMusic(LoadMusicFade);
    const int slot = FSelected;
    // Leaving before the load clears FPrepared, so if the load fails, the next Update runs Prepare
    // and reads the list anew.
    Leave();
    // 48 frames at 60 a second last 800 ms, the length of the music fade, so the music is stopped
    // only after it has faded.
    WaitFrames(LoadFadeFrames);
    system.StopMusic();
    WaitFrames(LoadSilentFrames);
    try {
        // LoadSlot reports a missing file by returning false; throwing here sends that case down
        // the same path as a file that fails to load.
        if (!Game.SaveData().LoadSlot(slot))
            throw EFileError(Game.SaveData().ReadPath(slot) + ": the file is gone.");
    } catch (const EGameError& error) {
        FDamaged.insert(slot);
        LoadFailed(error.what());
        return;
    }
    // Set after the load, so the field is chosen whatever scene number the loaded state brought
    // with it.
    system.SceneNumber = snField;
    // The loaded game's music is restarted from a copy with no fade-in, which leaves the fade
    // setting in CurrentMusic untouched by this edit.
    TLcfMusic music = system.CurrentMusic;
    music.FadeIn = 0;
    system.PlayMusic(music, true);
    Game.Context().Map->RefreshPages();
    Game.Field().FadeIn(3);
}

// The slot's header read, but its game did not: nothing of it stays, the
// error is reported, and the list comes back with that slot shown empty.
void TLcfSaveFileScene::LoadFailed(const std::string& message)
{
    std::fprintf(stderr, "tarnwell: %s\n", message.c_str());
    Game.SaveData().ClearGameState();
    TLcfgSystem& system = Game.System();
    // Set after ClearGameState, so the cleared state cannot decide which scene follows.
    system.SceneNumber = snSaveFile;
    system.PlaySound(system.SystemSound(ssBuzzer));
    // The help line is short: names inside the project go without its folder.
    FNotice = message;
    for (size_t at; (at = FNotice.find(Game.ProjectPath)) != std::string::npos;)
        FNotice.erase(at, Game.ProjectPath.size());
}

void TLcfSaveFileScene::Cancel()
{
    TLcfgSystem& system = Game.System();
    system.PlaySound(system.SystemSound(ssCancel));
    const bool saving = FSaveMode;
    const bool toMenu = FFromMenu;
    Leave();
    // Leaving load mode leads to the title; leaving save mode leads back to the menu or field it
    // was opened from.
    system.SceneNumber = saving ? (toMenu ? snMenu : snField) : snTitle;
}

void TLcfSaveFileScene::Leave()
{
    // The fade comes before FPrepared is cleared, since Draw needs the flag to show the list.
    // Selection, mode and damaged marks are left alone.
    FadeOut(20);
    Screen().Clear();
    Display.Present();
    FPrepared = false;
    FHelp->Release();
    FFrameCounter = 0;
    FScrollOffset = 0;
}

namespace {

// The help line as read: its narrow spaces are spaces.
std::string HelpText(std::string text, const platform::TTextEncoding& encoding)
{
    // Replaced while the text is still in the game's encoding, before the conversion to UTF-8.
    std::replace(text.begin(), text.end(), '\x01', ' ');
    return encoding.ToUtf8(text);
}

} // namespace

nlohmann::json SaveFileStateDump(const TLcfSaveFileScene& scene, const platform::TTextEncoding& encoding)
{
    nlohmann::json slots = nlohmann::json::array();
    for (int slot = 1; slot <= TLcfSaveFileScene::SlotCount; ++slot) {
        const TLcfSaveFileWindow& window = scene.SlotWindow(slot);
        // An empty slot is written as null, which keeps it distinct from a save whose leader has
        // an empty name.
        slots.push_back(window.HoldsSave() ? nlohmann::json(encoding.ToUtf8(window.LeaderName()))
                                           : nlohmann::json(nullptr));
    }
    return {
        {"prepared", scene.Prepared()},
        {"saveMode", scene.SaveMode()},
        {"selected", scene.Selected()},
        {"topSlot", scene.TopSlot()},
        {"help", HelpText(scene.HelpWindow().Text(), encoding)},
        {"slots", slots},
    };
}

} // namespace tarnwell
