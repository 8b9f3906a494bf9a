/*
 * Ties the command line's automation options to the game: the constructor starts scripted input
 * and recordings and registers OnFrame as a frame hook. From then on the display drives
 * everything, and OnFrame mixes sound, writes the files due and ends the run.
 */
#include "game/Harness.h"

#include "game/GameMain.h"
#include "game/StateDump.h"
#include "graphics/AuroraDraw.h"
#include "graphics/BoardScreenshot.h"
#include "media/InputRecorder.h"
#include "media/InputScript.h"
#include "media/MultiInput.h"
#include "media/Sonorra.h"

namespace tarnwell {

THarness::THarness(const TCommandLine& commandLine, TFormLcfGameMain& game) : CommandLine(commandLine), Game(game)
{
    if (!CommandLine.InputFile.empty()) {
        Game.Input().UseScript(TInputScript::LoadFromFile(CommandLine.InputFile));
    }
    if (!CommandLine.RecordFile.empty()) {
        FRecorder = std::make_unique<TInputRecorder>(CommandLine.RecordFile, Game.Seed());
        Game.Display().SetFrameStartObserver(
            [this](int64_t frame) { FRecorder->Held(frame, Game.Input().TakeFrameHeld()); });
        Game.Display().SetDisplayKeyObserver([this](int vk, int64_t frame) { FRecorder->DisplayKey(frame, vk); });
    }
    if (!CommandLine.AudioOut.empty())
        Game.Sound().StartRecording(CommandLine.AudioOut);
    Game.Display().AddFrameHook([this](int64_t frame) { OnFrame(frame); });
}

THarness::~THarness()
{
    // Both observers reach FRecorder through this object, so they are unhooked before the recorder
    // is destroyed.
    if (FRecorder) {
        Game.Display().SetFrameStartObserver(nullptr);
        Game.Display().SetDisplayKeyObserver(nullptr);
    }
}

void THarness::OnFrame(int64_t frame)
{
    // Headless, the sound advances by exactly one frame per frame.
    Game.Sound().MixFrame();
    for (const TFrameFile& shot : CommandLine.Screenshots)
        if (shot.Frame == frame)
            SaveBoardAsPng(Game.Display().Board(), shot.Path);
    for (const TFrameFile& dump : CommandLine.StateDumps)
        if (dump.Frame == frame)
            WriteStateDump(Game, dump.Path);
    // Tested last, so files due on the final frame are still written: with a limit of 100, a
    // screenshot for frame 100 is saved before Terminate. Without a limit the run goes on.
    if (CommandLine.Frames && frame >= *CommandLine.Frames)
        Game.Display().Terminate();
}

} // namespace tarnwell
