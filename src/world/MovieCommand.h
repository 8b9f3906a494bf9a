#pragma once

#include <string>

namespace tarnwell {

struct TGameContext;
class TSonorra;

// The play-movie command around the movie itself: the movie named in game
// data (folder "Movie") plays at (X, Y, Width, Height) in game coordinates,
// and the game goes on once it has ended. Wave output is off meanwhile, so
// wave music is stopped first; afterwards wave output and the system sounds
// come back (also when the movie fails or the game is reset during it), the
// input is read once, and the current music is asked for again without a
// fade-in, which restarts the stopped wave music and leaves MIDI music be.
// Throws EDirectShowError when the movie is not there or cannot be played.
void PlayMovieCommand(TGameContext& game, TSonorra& sound, const std::string& name, int x, int y, int width,
                      int height);

} // namespace tarnwell
