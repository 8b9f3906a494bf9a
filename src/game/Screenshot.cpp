/*
 * Names screenshots after the game title and local time, and saves the board as a PNG under the
 * first free name.
 */
#include "game/Screenshot.h"

#include "core/Errors.h"
#include "graphics/AuroraDraw.h"
#include "graphics/BoardScreenshot.h"
#include "platform/UserFolders.h"

#include <filesystem>

namespace tarnwell {
namespace {

std::string FileNameOf(const std::string& title)
{
    // "A/B" becomes "A_B". The unsigned cast lets UTF-8 bytes from 0x80 up through; as signed
    // characters they would compare below 0x20.
    std::string name = title.empty() ? std::string("Tarnwell") : title;
    for (char& c : name)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    // A name of dots alone would be a folder of its own.
    if (name.find_first_not_of('.') == std::string::npos)
        name = "Tarnwell";
    return name;
}

} // namespace

std::string ScreenshotPath(const std::string& folder, const std::string& gameTitle, std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    // The folder must end in a slash, as none is added here.
    const std::string stem = folder + FileNameOf(gameTitle) + " " + stamp;
    std::string path = stem + ".png";
    std::error_code error;
    // If the check itself fails, exists answers false, so the loop ends instead of trying names
    // for ever.
    for (int copy = 2; std::filesystem::exists(path, error); ++copy)
        path = stem + " " + std::to_string(copy) + ".png";
    return path;
}

std::string SaveScreenshot(TAuroraDraw& display, const std::string& gameTitle)
{
    const std::string folder = platform::UserPicturesFolder();
    std::error_code error;
    // An existing folder is not an error, so the throw below means the folder could not be made.
    std::filesystem::create_directories(folder, error);
    if (error)
        throw EFileError("Cannot make the pictures folder \"" + folder + "\". " + error.message());
    const std::string path = ScreenshotPath(folder, gameTitle, std::time(nullptr));
    SaveBoardAsPng(display.Board(), path, display.PictureScale());
    return path;
}

} // namespace tarnwell
