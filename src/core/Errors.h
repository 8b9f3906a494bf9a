#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace tarnwell {

// Every failure the player reports carries one of the program's own messages.
// The display's error handler shows it in a message box and ends the run.
class EGameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file of the project is missing, unreadable or damaged; the message names it.
class EFileError : public EGameError {
public:
    using EGameError::EGameError;
};

// A picture could not be turned into a sheet.
class EInvalidGraphic : public EGameError {
public:
    using EGameError::EGameError;
};

// What went wrong, in words a player can read: the exceptions of the
// standard library ("std::bad_alloc", "vector::_M_default_append") say
// nothing to them, so those get the program's own text; any other error
// keeps its message.
std::string FailureText(const std::exception& error);

// `error` as an EFileError naming the file (its message as it is when it
// already names it).
EFileError FileFailure(const std::string& path, const std::exception& error);

} // namespace tarnwell
