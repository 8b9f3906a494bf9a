#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnwell::platform {

// One picture of a movie.
struct TMovieFrame {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels; // rows top to bottom, 0x00RRGGBB
    double Time = 0;              // seconds from the movie's start, when to show it
};

// Decodes a movie file (AVI, MPG and whatever else FFmpeg opens) picture by
// picture. The sound track, converted to the mixer's format (stereo float
// at the mix rate), goes to the audio sink as the file is read, so the sink
// receives sound roughly as far as the last picture returned.
// TMoviePlayback paces it against a clock.
class TMovieDecoder {
public:
    using TAudioSink = std::function<void(const float* stereo, size_t frames)>;

    // Opens the file and its first video and audio streams. Throws
    // EMovieError naming the file and the failing step. A sound track that
    // cannot be decoded is left out; the pictures still play.
    TMovieDecoder(const std::string& path, TAudioSink audio);
    ~TMovieDecoder();
    TMovieDecoder(const TMovieDecoder&) = delete;
    TMovieDecoder& operator=(const TMovieDecoder&) = delete;

    int Width() const;
    int Height() const;
    bool HasAudio() const;
    // The length in seconds; 0 when the file does not say.
    double Duration() const;

    // The next picture into `frame` (its buffer is reused); false at the end
    // of the movie, once the last pictures and sound have been delivered.
    // Throws EMovieError when decoding fails for good.
    bool NextFrame(TMovieFrame& frame);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace tarnwell::platform
