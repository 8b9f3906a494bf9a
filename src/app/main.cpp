/*
 * Parses the arguments, then prints help, stops at a failed runtime check, or builds the game and
 * returns what its Run gives as the exit code.
 */
#include "core/Errors.h"
#include "game/CommandLine.h"
#include "game/GameMain.h"
#include "game/Settings.h"
#include "graphics/AuroraDraw.h"

#include <exception>
#include <iostream>

using namespace tarnwell;

int main(int argc, char** argv)
{
    TCommandLine commandLine;
    try {
        commandLine = TCommandLine::Parse(argc, argv);
    } catch (const EGameError& error) {
        std::cerr << "tarnwell: " << error.what() << "\n" << TCommandLine::Usage();
        return 2;
    }
    if (commandLine.Help) {
        std::cout << TCommandLine::Usage() << "\n" << TPlayerSettings::Help();
        return 0;
    }
    if (!TFormLcfGameMain::CheckRuntimePackage(commandLine))
        return 1;
    // Copied first because commandLine is moved into the game below, while the catch handler still
    // needs this flag.
    const bool headless = commandLine.Headless;
    try {
        TFormLcfGameMain game(std::move(commandLine));
        return game.Run();
    } catch (const std::exception& error) {
        // Only start-up failures before the display runs the game land here.
        return TAuroraDraw::ShowStartupError("Tarnwell", error.what(), headless);
    }
}
