/*
 * Reads the player's settings from an ini file, and writes the help text that describes them. Read
 * starts from the built-in defaults and lets TReader lay the file's valid entries over them: first
 * the main section through the Settings table, then the key and controller button lists. A bad
 * entry becomes one report line and the value held so far stays, so one mistake does not spoil the
 * rest. The parsers share one rule for this: they write their target after the value has passed
 * its checks.
 */
#include "game/Settings.h"

#include "media/MultiInput.h"
#include "platform/IniFile.h"
#include "platform/InputState.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>

namespace tarnwell {
namespace {

namespace vk = platform::vk;

// What a value says, or why it cannot be taken.
struct TParsed {
    std::string Fault; // empty when the value was taken
};

// One row of the main section. Default is text for the help and for messages; the value in force
// comes from TPlayerSettings, so the two must be changed together.
struct TSetting {
    const char* Key;
    const char* Takes;   // for --help and for the message about a bad value
    const char* Default; // as --help shows it
    TParsed (*Apply)(std::string_view value, TPlayerSettings& settings);
};

std::optional<int> WholeNumber(std::string_view text)
{
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up: "12x" stops at the x and is refused, as are an empty text, a
    // leading blank or plus sign, and a number too large for int.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

TParsed Number(std::string_view value, int low, int high, int& target)
{
    const std::optional<int> number = WholeNumber(value);
    // Both bounds are allowed. For WindowScale, 1 and 6 pass while 0 and 7 are refused.
    if (!number || *number < low || *number > high)
        return {"not a whole number from " + std::to_string(low) + " to " + std::to_string(high)};
    target = *number;
    return {};
}

TParsed Flag(std::string_view value, bool& target)
{
    const std::optional<bool> flag = platform::TIniFile::ParseBool(value);
    if (!flag)
        return {"not on or off"};
    target = *flag;
    return {};
}

TParsed ExistingFile(std::string_view value, std::string& target)
{
    std::error_code error;
    // The error code form does not throw for a path that cannot be examined; such a path counts as
    // no file. A relative path is looked up from the current working directory.
    if (!std::filesystem::is_regular_file(std::filesystem::path(value), error))
        return {"no such file"};
    target = value;
    return {};
}

// The keys F4, F5 and F12 (and Alt+Enter) already do something of the display's.
TParsed DisplayKey(std::string_view value, int& target)
{
    // Code 0 stands for an unknown name, so it can never be stored as a key.
    const int key = platform::VirtualKeyFromName(value);
    if (key == 0)
        return {"not a key name"};
    if (key == vk::F4 || key == vk::F5 || key == vk::F12)
        return {"that key switches the display already"};
    target = key;
    return {};
}

// Find searches these rows and Help prints them in this order, so a new row is both read and
// documented. The lambdas capture nothing, which lets them convert to the plain function pointer
// in Apply.
constexpr TSetting Settings[] = {
    {"WindowScale", "1 to 6: the window is that many times 320 x 240", "2",
     [](std::string_view v, TPlayerSettings& s) { return Number(v, 1, 6, s.WindowScale); }},
    {"FullScreen", "on or off: start full screen unless argument 3 is Window", "on",
     [](std::string_view v, TPlayerSettings& s) { return Flag(v, s.FullScreen); }},
    {"Smoothing", "on or off: scale the picture smoothly instead of in sharp pixels", "off",
     [](std::string_view v, TPlayerSettings& s) { return Flag(v, s.Smoothing); }},
    {"MusicVolume", "0 to 100: percent of every music's own volume", "100",
     [](std::string_view v, TPlayerSettings& s) { return Number(v, 0, 100, s.MusicVolume); }},
    {"SoundVolume", "0 to 100: percent of every sound effect's own volume", "100",
     [](std::string_view v, TPlayerSettings& s) { return Number(v, 0, 100, s.SoundVolume); }},
    {"SoundFont", "a SoundFont file for MIDI music", "TARNWELL_SOUNDFONT, else TimGM6mb",
     [](std::string_view v, TPlayerSettings& s) { return ExistingFile(v, s.SoundFont); }},
    {"Font", "a font file (a path with /) or a fontconfig pattern", "TARNWELL_FONT, else IPAGothic",
     [](std::string_view v, TPlayerSettings& s) {
         // A slash decides which it is. "fonts/a.ttf" must exist as a file, while "a.ttf" without
         // a slash is kept unchecked as a pattern.
         if (v.find('/') != std::string_view::npos)
             return ExistingFile(v, s.Font);
         s.Font = v;
         return TParsed{};
     }},
    {"ControllerDatabase", "a file of game controller mappings in SDL's format", "SDL's own",
     [](std::string_view v, TPlayerSettings& s) { return ExistingFile(v, s.ControllerDatabase); }},
    {"ScreenshotKey", "a key name: saves the picture as a PNG in the pictures folder", "F10",
     [](std::string_view v, TPlayerSettings& s) { return DisplayKey(v, s.ScreenshotKey); }},
    {"FastForwardKey", "a key name: while held the game runs up to 8 times as fast", "Tab",
     [](std::string_view v, TPlayerSettings& s) { return DisplayKey(v, s.FastForwardKey); }},
};

// Words of a list, separated by blanks or commas.
std::vector<std::string_view> Words(std::string_view text)
{
    // The words are views into the caller's text and are valid only as long as it is. "a, x" gives
    // "a" and "x": the second search starts at the comma and skips it and the blank.
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(" \t,", at);
        if (start == std::string_view::npos)
            break;
        // The last word has no separator after it, so the search gives npos and the minimum turns
        // that into the end of the text.
        const size_t end = std::min(text.find_first_of(" \t,", start), text.size());
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

// A button's list of keys or controller buttons; `name` turns a word into its code (0: none).
TParsed ButtonList(std::string_view value, int (*name)(std::string_view), const char* kind, size_t most,
                   std::vector<int>& target)
{
    // Gathered apart from the target, so one unknown word or an overlong list rejects the whole
    // value and changes nothing. Repeated words count towards the limit, and a value of separators
    // alone gives an empty list.
    std::vector<int> codes;
    for (std::string_view word : Words(value)) {
        const int code = name(word);
        if (code == 0)
            return {"\"" + std::string(word) + "\" is not a " + kind};
        codes.push_back(code);
    }
    if (codes.size() > most)
        return {"more than " + std::to_string(most) + " " + kind + "s"};
    target = std::move(codes);
    return {};
}

class TReader {
public:
    // Both arguments are kept by reference, so they must outlive the reader.
    TReader(const platform::TIniFile& ini, const TPlayerSettings::TReport& report) : Ini(ini), Report(report) {}

    void Main(TPlayerSettings& settings)
    {
        for (const std::string& key : Ini.KeyNames(TPlayerSettings::Section)) {
            const TSetting* setting = Find(key);
            const std::string value = Ini.ReadString(TPlayerSettings::Section, key, "");
            if (!setting) {
                Bad(TPlayerSettings::Section, key, value, "no such setting", "");
                continue;
            }
            // An empty value counts as not set: the default stays and nothing is reported. An
            // unknown key is reported even when its value is empty.
            if (value.empty())
                continue;
            if (const TParsed parsed = setting->Apply(value, settings); !parsed.Fault.empty())
                Bad(TPlayerSettings::Section, key, value, parsed.Fault, setting->Default);
        }
    }

    // Serves both button sections; `keys` picks which buttons are allowed, how words are turned
    // into codes and how many fit. The codes for a button replace its earlier list as a whole, and
    // buttons the file does not name keep theirs.
    void Buttons(const char* section, bool keys, std::vector<std::pair<int, std::vector<int>>>& target)
    {
        for (const std::string& key : Ini.KeyNames(section)) {
            const std::string value = Ini.ReadString(section, key, "");
            const int button = InputButtonByName(key);
            // On the controller side the two mouse buttons are refused, as are negative results of
            // the name lookup.
            const bool known = keys ? TMultiInput::HasKeys(button)
                                    : button >= 0 && button != ibMouseLeft && button != ibMouseRight;
            if (!known) {
                Bad(section, key, value, keys ? "no button with keys of that name" : "no button of that name", "");
                continue;
            }
            if (value.empty())
                continue;
            std::vector<int> codes;
            const TParsed parsed = keys ? ButtonList(value, platform::VirtualKeyFromName, "key name",
                                                     TMultiInput::KeysPerButton, codes)
                                        : ButtonList(value, platform::JoystickButtonFromName, "controller button", 32,
                                                     codes);
            if (!parsed.Fault.empty()) {
                Bad(section, key, value, parsed.Fault, "the usual ones");
                continue;
            }
            // Removing the old entry first keeps one entry for each button the file sets. If two
            // keys in the file name the same button, the later valid one wins.
            std::erase_if(target, [button](const auto& entry) { return entry.first == button; });
            target.emplace_back(button, std::move(codes));
        }
    }

private:
    static const TSetting* Find(std::string_view key)
    {
        // Case is ignored but the lengths must agree: "windowscale" finds WindowScale, while
        // "Font" does not match SoundFont.
        const auto same = [](char a, char b) { return std::tolower(a) == std::tolower(b); };
        for (const TSetting& setting : Settings)
            if (std::ranges::equal(std::string_view(setting.Key), key, same))
                return &setting;
        return nullptr;
    }

    void Bad(const char* section, const std::string& key, const std::string& value, const std::string& fault,
             const std::string& kept)
    {
        // For WindowScale set to 9, the part after the section name reads: WindowScale = "9": not
        // a whole number from 1 to 6; keeping 2. An empty `kept` means there is nothing to fall
        // back on, so the line ends in "ignored".
        std::string line = "[" + std::string(section) + "] " + key + " = \"" + value + "\": " + fault;
        line += kept.empty() ? "; ignored." : "; keeping " + kept + ".";
        Report(line);
    }

    const platform::TIniFile& Ini;
    const TPlayerSettings::TReport& Report;
};

} // namespace

TPlayerSettings TPlayerSettings::Read(const platform::TIniFile& ini, const TReport& report)
{
    TPlayerSettings settings;
    TReader reader(ini, report);
    reader.Main(settings);
    reader.Buttons(KeysSection, true, settings.Keys);
    reader.Buttons(ControllerSection, false, settings.ControllerButtons);
    return settings;
}

TPlayerSettings TPlayerSettings::Load(const std::string& path)
{
    // The temporary ini file and report function live until Read returns, which is as long as the
    // reader inside it needs them.
    return Read(platform::TIniFile::LoadFromFile(path),
                [&path](const std::string& line) { std::cerr << "tarnwell: " << path << ": " << line << "\n"; });
}

std::string TPlayerSettings::Help()
{
    std::string help = "settings (in $XDG_CONFIG_HOME/tarnwell/settings.ini, else ~/.config/tarnwell/settings.ini):\n"
                       "  [" +
                       std::string(Section) + "]\n";
    for (const TSetting& setting : Settings)
        help += "  " + std::string(setting.Key) + "=  " + setting.Takes + " (default " + setting.Default + ")\n";
    // The button and key names and the limits below are written out by hand, unlike the rows
    // above, so they must be updated along with the name lookups and limits that Buttons uses.
    help += "  [" + std::string(KeysSection) +
            "]  BUTTON=KEY KEY ...  up to 8 keys for a button: down left right up decision cancel\n"
            "         0 ... 9 plus minus multiply divide period; keys are letters, digits, F1 ... F24,\n"
            "         Up Down Left Right Space Enter Escape Tab Backspace Insert Delete Home End\n"
            "         PageUp PageDown Numpad0 ... Numpad9 NumpadPlus NumpadMinus NumpadMultiply\n"
            "         NumpadDivide NumpadPeriod Minus Equals Comma Period Slash Semicolon ...\n"
            "  [" +
            std::string(ControllerSection) +
            "]  BUTTON=PAD ...  the game controller's buttons for a button (also shift, ctrl):\n"
            "         a b x y leftshoulder rightshoulder back start leftstick rightstick, or 1 ... 32\n"
            "         (default: a and x decide, b cancels; the stick and D-pad walk)\n";
    return help;
}

} // namespace tarnwell
