#pragma once

#include <stdexcept>
#include <string>

namespace tarnwell::platform {

// What kept a movie from playing; the display turns it into its own
// message, the text names the file and the step that failed.
enum class TMovieFailure {
    NotFound,          // the file does not exist or cannot be opened
    InvalidFileFormat, // not a container the decoder knows, or damaged
    UnsupportedStream, // no video stream, or its codec is not available
    DecodeFailed,      // the decoder gave up in the middle of the movie
};

class EMovieError : public std::runtime_error {
public:
    EMovieError(TMovieFailure failure, const std::string& message) : std::runtime_error(message), FFailure(failure) {}

    TMovieFailure Failure() const { return FFailure; }

private:
    TMovieFailure FFailure;
};

} // namespace tarnwell::platform
