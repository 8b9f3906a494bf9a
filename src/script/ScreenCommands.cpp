// The commands that change what the player sees and hears: the screen
// taken away and brought back, tint, flash, shake and weather, the 40
// pictures, battle animations on the map, music, sound effects and movies.
#include "script/LGD_Scripter.h"

#include "data/LD_System.h"
#include "graphics/AuroraDraw.h"
#include "script/EventCode.h"
#include "ui/MessageWindow.h"
#include "world/FieldControl.h"
#include "world/GameContext.h"
#include "world/LGD_Picture.h"
#include "world/LGD_Screen.h"
#include "world/LGD_System.h"
#include "world/MovieCommand.h"

#include <algorithm>
#include <cstdint>

namespace tarnwell {

namespace {

// Modes of the flash and shake commands.
enum TEffectMode : int32_t { emOnce = 0, emStart = 1, emStop = 2 };
// Replaces the line's own duration when a shake is started with emStart. At 60 frames a second it
// comes to about 18 minutes.
constexpr int LastingShakeFrames = 65535;

// Tenths of a second as frames, kept inside the counters' range.
int32_t Frames(int32_t tenths)
{
    // The product is formed in 64 bits so that the clamp sees its true value; in 32 bits a large
    // parameter would overflow before it could be limited. 15 tenths become 90 frames, and
    // 400,000,000 tenths would be 2,400,000,000, so they end at INT32_MAX.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{tenths} * 6, INT32_MIN, INT32_MAX));
}

// Overwrites the interpreter's wait instead of adding to it. The lower bound of 1 means that a
// command asked to wait still holds the script for one frame when its duration is zero or
// negative.
void WaitFrames(TLcfgScriptState& state, int64_t frames)
{
    state.WaitFrames = static_cast<int32_t>(std::clamp<int64_t>(frames, 1, INT32_MAX));
}

// The mode parameter is there only on lines long enough to hold it.
int32_t EffectMode(const TLcfEventScriptLine& line, size_t index)
{
    // A shorter line counts as emOnce. For the flash's index 6, a line needs at least seven
    // parameters before its mode is read.
    return line.ParamCount() > index ? line.Param(index) : emOnce;
}

} // namespace

// True means that the code belongs to this group, not that something happened: a picture number
// without a picture or an unknown effect mode still returns true.
bool TLcfgBaseScripter::ScreenCommand(const TLcfEventScriptLine& line)
{
    TGameContext& game = *Context.Game;
    // The helpers below dereference Screen and PictureList without testing them, so this check has
    // to come before the switch. It holds back the sound and movie commands too, although they use
    // neither.
    if (!game.Screen || !game.PictureList)
        return false; // a world without the screen's state (tools, some tests) skips them
    switch (line.Code) {
    case ecEraseScreen: EraseOrShowScreen(line, true); break;
    case ecShowScreen: EraseOrShowScreen(line, false); break;
    case ecTintScreen: {
        game.Screen->Tint(line.Param(0), line.Param(1), line.Param(2), line.Param(3), Frames(line.Param(4)));
        // The wait is computed from the same parameter as the tint's length, so the script pauses
        // for as many frames as the tint is given.
        if (line.Param(5) != 0)
            WaitFrames(State, Frames(line.Param(4)));
        break;
    }
    case ecFlashScreen: FlashScreen(line); break;
    case ecShakeScreen: ShakeScreen(line); break;
    case ecSetWeather: game.Screen->SetWeather(line.Param(0), line.Param(1)); break;
    case ecShowPicture: ShowPicture(line); break;
    case ecMovePicture: MovePicture(line); break;
    case ecErasePicture:
        if (TLcfgPictureItem* picture = game.PictureList->PictureAt(line.Param(0)))
            picture->ErasePicture();
        break;
    case ecShowBattleAnimation: ShowMapAnimation(line); break;
    case ecPlayMusic:
    case ecFadeOutMusic:
    case ecMemoriseMusic:
    case ecPlayMemorisedMusic:
    case ecPlaySound: SoundCommand(line); break;
    case ecPlayMovie: PlayMovie(line); break;
    default: return false;
    }
    return true;
}

// The message window is released first, even when there is no field to run a transition on.
void TLcfgBaseScripter::EraseOrShowScreen(const TLcfEventScriptLine& line, bool erase)
{
    TGameContext& game = *Context.Game;
    if (Context.Message)
        Context.Message->Release();
    if (!game.Field)
        return;
    int type = line.Param(0);
    // A negative type stands for the transition set in the system: stMapExit for erasing,
    // stMapEntry for showing. Zero and above go to the field as they are.
    if (type < 0)
        type = game.System->Transition(erase ? stMapExit : stMapEntry);
    // Showing goes ahead whatever the brightness. Erasing is dropped when the board's brightness
    // is already 0, so a dark screen gets no second transition; without a display there is no
    // brightness to ask and the erase is passed on.
    if (!erase)
        game.Field->ShowScreen(type);
    else if (!game.Display || game.Display->Board().Brightness > 0)
        game.Field->EraseScreen(type);
}

// Only emOnce looks at the wait flag in parameter 5. A flash begun with emStart lets the script
// run on, and an unknown mode changes nothing.
void TLcfgBaseScripter::FlashScreen(const TLcfEventScriptLine& line)
{
    TLcfgScreen& screen = *Context.Game->Screen;
    const int frames = Frames(line.Param(4));
    switch (EffectMode(line, 6)) {
    case emOnce:
        screen.FlashScreen(line.Param(0), line.Param(1), line.Param(2), line.Param(3), frames, fmOnce);
        if (line.Param(5) != 0)
            WaitFrames(State, frames);
        break;
    case emStart:
        screen.FlashScreen(line.Param(0), line.Param(1), line.Param(2), line.Param(3), frames, fmRepeat);
        break;
    case emStop: screen.StopFlash(); break;
    default: break;
    }
}

// The layout is two parameters shorter than the flash's: duration at 2, wait flag at 3 and mode at
// 4. The computed frames matter only to emOnce.
void TLcfgBaseScripter::ShakeScreen(const TLcfEventScriptLine& line)
{
    TLcfgScreen& screen = *Context.Game->Screen;
    const int frames = Frames(line.Param(2));
    switch (EffectMode(line, 4)) {
    case emOnce:
        screen.ShakeScreen(line.Param(0), line.Param(1), frames, smOnce);
        if (line.Param(3) != 0)
            WaitFrames(State, frames);
        break;
    case emStart: screen.ShakeScreen(line.Param(0), line.Param(1), LastingShakeFrames, smLasting); break;
    case emStop: screen.StopShake(); break;
    default: break;
    }
}

void TLcfgBaseScripter::ShowPicture(const TLcfEventScriptLine& line)
{
    TLcfgPictureItem* picture = Context.Game->PictureList->PictureAt(line.Param(0));
    if (!picture)
        return;
    TPictureSettings settings;
    settings.Name = line.Text;
    std::tie(settings.X, settings.Y) = CellOperand(line.Param(1), line.Param(2), line.Param(3));
    settings.ScrollsWithMap = line.Param(4) != 0;
    settings.Magnification = line.Param(5);
    settings.TopTransparency = line.Param(6);
    // Older lines have one transparency for both halves.
    settings.BottomTransparency = line.ParamCount() > 15 ? line.Param(14) : line.Param(6);
    settings.TransparentColor = line.Param(7) != 0;
    settings.Red = line.Param(8);
    settings.Green = line.Param(9);
    settings.Blue = line.Param(10);
    settings.Saturation = line.Param(11);
    settings.Effect = line.Param(12);
    settings.EffectStrength = line.Param(13);
    picture->ShowPicture(settings);
}

void TLcfgBaseScripter::MovePicture(const TLcfEventScriptLine& line)
{
    TLcfgPictureItem* picture = Context.Game->PictureList->PictureAt(line.Param(0));
    if (!picture)
        return;
    // Parameters 4 and 7, which ShowPicture reads for scrolling with the map and the transparent
    // colour, have no counterpart in a move and are passed over.
    TPictureMove move;
    std::tie(move.X, move.Y) = CellOperand(line.Param(1), line.Param(2), line.Param(3));
    move.Magnification = line.Param(5);
    move.TopTransparency = line.Param(6);
    // In a move, indexes 14 and 15 are the duration and the wait flag, so the lower half's value
    // sits at 16 and needs a line of at least 17 parameters. Shorter lines use the upper half's
    // value for both.
    move.BottomTransparency = line.ParamCount() > 16 ? line.Param(16) : line.Param(6);
    move.Red = line.Param(8);
    move.Green = line.Param(9);
    move.Blue = line.Param(10);
    move.Saturation = line.Param(11);
    move.Effect = line.Param(12);
    move.EffectStrength = line.Param(13);
    move.Frames = Frames(line.Param(14));
    picture->MovePicture(move);
    if (line.Param(15) != 0)
        WaitFrames(State, move.Frames);
}

void TLcfgBaseScripter::ShowMapAnimation(const TLcfEventScriptLine& line)
{
    TLcfgScreen& screen = *Context.Game->Screen;
    int32_t target = line.Param(1);
    // The screen gets a plain target number and knows nothing of the interpreter, so "this event"
    // is resolved here to the event of the top frame, or to 0 when the stack has no frame.
    if (target == crThisEvent) {
        const TLcfgScriptData* frame = State.TopFrame();
        target = frame ? frame->EventId : 0;
    }
    screen.ShowMapAnimation(line.Param(0), target, line.Param(3) != 0);
    const int frames = screen.AnimationFrameCount(line.Param(0));
    // Two frames are waited for each frame of the animation, so one of 20 frames holds the script
    // for 40. An empty animation is excluded here because WaitFrames would raise its 0 to 1. The
    // product is 64-bit to keep the doubling from overflowing.
    if (line.Param(2) != 0 && frames > 0)
        WaitFrames(State, 2 * int64_t{frames});
}

void TLcfgBaseScripter::SoundCommand(const TLcfEventScriptLine& line)
{
    TLcfgSystem& system = *Context.Game->System;
    switch (line.Code) {
    case ecPlayMusic: {
        TLcfMusic music;
        music.Name = line.Text;
        music.FadeIn = line.Param(0);
        music.Volume = line.Param(1);
        music.Tempo = line.Param(2);
        music.Balance = line.Param(3);
        system.PlayMusic(music, false);
        break;
    }
    case ecFadeOutMusic: system.FadeOutMusic(line.Param(0)); break;
    case ecMemoriseMusic: system.MemorisedMusic = system.CurrentMusic; break;
    case ecPlayMemorisedMusic:
        // The fade-in is cleared in the memorised record itself, so the music returns without the
        // fade it was first played with, and the record keeps 0 until music is memorised again.
        system.MemorisedMusic.FadeIn = 0;
        system.PlayMusic(system.MemorisedMusic, false);
        break;
    case ecPlaySound: {
        TLcfSound sound;
        sound.Name = line.Text;
        sound.Volume = line.Param(0);
        sound.Tempo = line.Param(1);
        sound.Balance = line.Param(2);
        // A sound that counts as off is used as a command to silence the sounds already playing.
        if (sound.IsOff())
            system.StopAllSounds();
        else
            system.PlaySound(sound);
        break;
    }
    default: break;
    }
}

void TLcfgBaseScripter::PlayMovie(const TLcfEventScriptLine& line)
{
    TGameContext& game = *Context.Game;
    TSonorra* sound = game.System->Sound();
    // Tested before the call because PlayMovieCommand takes the sound by reference. ScreenCommand
    // still returns true, so the script goes on without the movie.
    if (!sound || !game.Display || !game.Assets)
        return; // nothing to play it on
    const auto [x, y] = CellOperand(line.Param(0), line.Param(1), line.Param(2));
    PlayMovieCommand(game, *sound, line.Text, x, y, line.Param(3), line.Param(4));
}

} // namespace tarnwell
