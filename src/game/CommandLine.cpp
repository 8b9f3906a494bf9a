/*
 * Turns the program's arguments into a TCommandLine in one pass from left to right. Parse matches
 * each argument against the known options, takes a value from the next argument where one is
 * needed, and passes numbers and FRAME:FILE pairs to the two helpers. Bad input throws EGameError
 * at the first problem, so a caller gets either a complete result or none.
 */
#include "game/CommandLine.h"

#include "core/Errors.h"

#include <charconv>
#include <string_view>

namespace tarnwell {

namespace {

// The whole text must be the number: "12a" stops at the "a" and is refused, as are empty text,
// leading spaces, a plus sign and values too large for the type. A minus sign passes for signed
// types only, so "-5" is a number for --frames but not for --seed.
template <typename Number>
Number ParseNumber(std::string_view option, std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw EGameError(std::string(option) + ": not a number: \"" + std::string(text) + "\"");
    return value;
}

TFrameFile ParseFrameFile(std::string_view option, std::string_view text)
{
    // Splits at the first colon, so a path may hold colons itself: "50:C:/a.png" is frame 50 and
    // the path "C:/a.png". An empty file part is refused here, an empty frame part by ParseNumber.
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon + 1 == text.size())
        throw EGameError(std::string(option) + ": expected FRAME:FILE, got \"" + std::string(text) + "\"");
    return {ParseNumber<int64_t>(option, text.substr(0, colon)), std::string(text.substr(colon + 1))};
}

} // namespace

std::string TCommandLine::Argument(size_t n) const
{
    // Argument(1) is Positional[0]. The test for 0 comes first because n - 1 would wrap around to
    // a huge index.
    return n >= 1 && n <= Positional.size() ? Positional[n - 1] : std::string();
}

TCommandLine TCommandLine::Parse(int argc, const char* const* argv)
{
    TCommandLine result;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves i on to the value, so the loop then goes on behind it. The next argument is taken
        // whatever it looks like: in "--seed -1" the "-1" is the value, and ParseNumber refuses
        // it.
        auto value = [&]() -> std::string_view {
            if (i + 1 >= argc)
                throw EGameError(std::string(arg) + ": missing value");
            return argv[++i];
        };
        // A repeated option overwrites its earlier value, except --screenshot and --dump-state,
        // which add to their lists. Only text longer than two characters that starts with "--" can
        // be an unknown option; "-x" and a lone "--" become positional arguments. Help is just a
        // flag, so a bad option after --help still throws.
        if (arg == "--project")
            result.ProjectDir = value();
        else if (arg == "--headless")
            result.Headless = true;
        else if (arg == "--frames")
            result.Frames = ParseNumber<int64_t>(arg, value());
        else if (arg == "--input")
            result.InputFile = value();
        else if (arg == "--record")
            result.RecordFile = value();
        else if (arg == "--screenshot")
            result.Screenshots.push_back(ParseFrameFile(arg, value()));
        else if (arg == "--dump-state")
            result.StateDumps.push_back(ParseFrameFile(arg, value()));
        else if (arg == "--seed")
            result.Seed = ParseNumber<uint64_t>(arg, value());
        else if (arg == "--audio-out")
            result.AudioOut = value();
        else if (arg == "--placeholders")
            result.Placeholders = true;
        else if (arg == "--verbose")
            result.Verbose = true;
        else if (arg == "--encoding")
            result.Encoding = value();
        else if (arg == "--help" || arg == "-h")
            result.Help = true;
        else if (arg.size() > 2 && arg.substr(0, 2) == "--")
            throw EGameError("unknown option " + std::string(arg));
        else
            result.Positional.emplace_back(arg);
    }
    return result;
}

const char* TCommandLine::Usage()
{
    // Points to a string literal, which lasts as long as the program and must not be freed.
    return "usage: tarnwell [--project DIR] [options] [TestPlay|BattleTest] [HideTitle] [Window]\n"
           "                [troop formation condition terrain]\n"
           "options:\n"
           "  --project DIR          the game's project folder (default: the current folder)\n"
           "  --headless             no window and no audio device; a virtual clock\n"
           "  --frames N             end after N frames\n"
           "  --input FILE           play the buttons listed in FILE (see docs/harness.md)\n"
           "  --record FILE          write the session's buttons and keys to FILE as an input file\n"
           "  --screenshot N:FILE    write the picture of frame N as a PNG (may repeat)\n"
           "  --dump-state N:FILE    write the game state at frame N as JSON (may repeat)\n"
           "  --seed N               seed the random numbers (repeatable runs)\n"
           "  --audio-out FILE       record the mixed audio as a WAV file\n"
           "  --placeholders         stand-ins for missing pictures, silence for missing sounds\n"
           "  --encoding NAME        the game's text encoding (e.g. SHIFT_JIS, WINDOWS-1252)\n"
           "  --verbose              report what the player skips\n";
}

} // namespace tarnwell
