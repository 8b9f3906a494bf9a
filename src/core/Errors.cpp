/*
 * Turns caught exceptions into text a player can read; FileFailure takes that text from
 * FailureText and makes sure it names the file.
 */
#include "core/Errors.h"

#include <ios>
#include <new>

namespace tarnwell {

std::string FailureText(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return "there is not enough memory to load it.";
    if (dynamic_cast<const std::length_error*>(&error))
        return "a size in it is too large to load.";
    if (dynamic_cast<const std::ios_base::failure*>(&error))
        return "it cannot be read.";
    return error.what();
}

EFileError FileFailure(const std::string& path, const std::exception& error)
{
    const std::string message = FailureText(error);
    // An empty path is found in any message, so it never adds a bare ": " in front.
    if (message.find(path) != std::string::npos)
        return EFileError(message);
    return EFileError(path + ": " + message);
}

} // namespace tarnwell
