#include "world/MovieCommand.h"

#include "core/AssetLookup.h"
#include "core/ProjectPaths.h"
#include "graphics/AuroraDraw.h"
#include "media/MultiInput.h"
#include "media/Sonorra.h"
#include "world/GameContext.h"
#include "world/LGD_System.h"

namespace tarnwell {
namespace {

// Only a file of the game's own folders is played: a name that is nowhere,
// or that would lead outside them, is a movie that is not there.
std::string MovieFile(const TAssetLookup& assets, const std::string& name)
{
    const std::string path = assets.FindAsset(name, "Movie", MovieExtensions);
    if (path.empty())
        throw EDirectShowError(EDirectShowError::NotFound,
                               "The movie \"" + assets.ShownName(name) + "\" is not in the folder \"Movie\".");
    return path;
}

void RestoreWaveOutput(TSonorra& sound, TLcfgSystem& system)
{
    sound.InitWave();
    system.ReserveSystemSounds();
}

} // namespace

void PlayMovieCommand(TGameContext& game, TSonorra& sound, const std::string& name, int x, int y, int width, int height)
{
    TLcfgSystem& system = *game.System;
    const std::string musicFile = game.Assets->FindAsset(system.CurrentMusic.Name, "Music", MusicExtensions);
    if (IsRiffFile(musicFile))
        system.FadeOutMusic(0);
    sound.TermWave();
    try {
        game.Display->PlayMovie(MovieFile(*game.Assets, name), x, y, width, height);
        game.Input->Update();
    } catch (...) {
        // Whatever ends the movie, the game must not go on without wave
        // sound: a reset starts the game anew in this same library.
        RestoreWaveOutput(sound, system);
        throw;
    }
    RestoreWaveOutput(sound, system);
    TLcfMusic music = system.CurrentMusic;
    music.FadeIn = 0;
    system.PlayMusic(music, false);
}

} // namespace tarnwell
