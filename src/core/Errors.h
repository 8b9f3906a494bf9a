#pragma once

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

} // namespace tarnwell
