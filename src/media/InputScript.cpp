/*
 * Parses input script text into entries in rising frame order, answers what applies at a frame,
 * and formats entries back into text the parser accepts. Loading and parsing both end in TParser,
 * which stops at the first bad line with an EFileError naming the file and line. Lookups go
 * through EntryAt, a binary search that relies on the order the parser enforces. Held buttons last
 * until the next entry, while display keys count at their own frame alone.
 */
#include "media/InputScript.h"

#include "core/Errors.h"
#include "media/MultiInput.h"
#include "platform/FileRead.h"
#include "platform/KeyCodes.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace tarnwell {
namespace {

struct TName {
    std::string_view Name;
    int Value;
};

// Names here must be lower case, because Find lowers only the token it is given.
constexpr TName DisplayKeyNames[] = {
    {"f4", platform::vk::F4},
    {"f5", platform::vk::F5},
    {"f10", platform::vk::F10},
    {"f12", platform::vk::F12},
};
// As written: display keys the way the keyboard labels them.
constexpr TName DisplayKeyLabels[] = {
    {"F4", platform::vk::F4},
    {"F5", platform::vk::F5},
    {"F10", platform::vk::F10},
    {"F12", platform::vk::F12},
};

// Changes A to Z alone, whatever the locale.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return lower;
}

const TName* Find(const auto& names, std::string_view token)
{
    const std::string lower = Lower(token);
    for (const TName& entry : names)
        if (entry.Name == lower)
            return &entry;
    return nullptr;
}

class TParser {
public:
    explicit TParser(const std::string& fileName) : FFileName(fileName) {}

    std::vector<TInputScript::TEntry> Parse(std::string_view text)
    {
        std::vector<TInputScript::TEntry> entries;
        size_t start = 0;
        // The <= gives the text after the last newline its own turn, even when empty; start then
        // becomes size + 1 and ends the loop.
        while (start <= text.size()) {
            // Blank and comment lines count too, so the number in an error matches the line in the
            // file.
            ++FLine;
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view line = text.substr(start, end - start);
            line = line.substr(0, line.find('#'));
            std::vector<std::string_view> tokens = Tokens(line);
            // The previous entry's address is used before push_back can move the entries.
            if (!tokens.empty())
                entries.push_back(Entry(tokens, entries.empty() ? nullptr : &entries.back()));
            start = end + 1;
        }
        return entries;
    }

private:
    static std::vector<std::string_view> Tokens(std::string_view line)
    {
        std::vector<std::string_view> tokens;
        // Counting the carriage return as blank lets files with Windows line ends parse the same.
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && blank(line[i]))
                ++i;
            const size_t begin = i;
            while (i < line.size() && !blank(line[i]))
                ++i;
            if (i > begin)
                tokens.push_back(line.substr(begin, i - begin));
        }
        return tokens;
    }

    // Needs at least one token, which Parse ensures. A frame number alone means that no button is
    // held from there on.
    TInputScript::TEntry Entry(const std::vector<std::string_view>& tokens, const TInputScript::TEntry* previous)
    {
        TInputScript::TEntry entry;
        entry.Frame = Frame(tokens[0]);
        // Equal frames are refused as well as earlier ones, so at most one entry exists per frame.
        if (previous && entry.Frame <= previous->Frame)
            Fail("frame " + std::to_string(entry.Frame) + " does not come after frame " +
                 std::to_string(previous->Frame));
        for (size_t i = 1; i < tokens.size(); ++i) {
            if (const int button = InputButtonByName(tokens[i]); button >= 0) {
                // A button's number is its bit position: button 3 sets the value 8. Naming a
                // button twice changes nothing, whereas a repeated display key is stored twice.
                entry.Held |= 1u << button;
            } else if (const TName* key = Find(DisplayKeyNames, tokens[i])) {
                // Frame 0 is before the game's first frame: nothing could see the key.
                if (entry.Frame == 0)
                    Fail("display key \"" + std::string(tokens[i]) + "\" needs a frame of 1 or more");
                entry.DisplayKeys.push_back(key->Value);
            } else {
                Fail("unknown button \"" + std::string(tokens[i]) + "\"");
            }
        }
        return entry;
    }

    int64_t Frame(std::string_view token)
    {
        int64_t frame = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), frame);
        // from_chars stops at the first character that does not fit, so "12x" would read as 12
        // without the end check. It accepts a minus sign, hence the test below 0, and reports a
        // number too large for 64 bits as an error.
        if (error != std::errc() || end != token.data() + token.size() || frame < 0 || token[0] == '+')
            Fail("\"" + std::string(token) + "\" is not a frame number");
        return frame;
    }

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw EFileError("Input file \"" + FFileName + "\", line " + std::to_string(FLine) + ": " + what + ".");
    }

    // A reference, so the caller's string must outlive the parser; in TInputScript::Parse the
    // parser is a temporary and this holds.
    const std::string& FFileName;
    int FLine = 0;
};

} // namespace

TInputScript TInputScript::LoadFromFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    try {
        bytes = platform::ReadWholeFile(path, platform::InputFileKind);
    } catch (const platform::EFileReadError& error) {
        throw EFileError("Input file \"" + path + "\" cannot be read (" + error.what() + ")");
    }
    // Parsing stays outside the try block, so its errors keep their own message with the line
    // number.
    return Parse(std::string(bytes.begin(), bytes.end()), path);
}

TInputScript TInputScript::Parse(std::string_view text, const std::string& fileName)
{
    TInputScript script;
    script.FEntries = TParser(fileName).Parse(text);
    return script;
}

const TInputScript::TEntry* TInputScript::EntryAt(int64_t frame) const
{
    // Finds the first entry later than the frame; the one before it applies. With entries at 10
    // and 20, frame 15 gives the entry at 10, frame 20 the one at 20, and frame 5 gives null.
    const auto after = std::upper_bound(FEntries.begin(), FEntries.end(), frame,
                                        [](int64_t f, const TEntry& entry) { return f < entry.Frame; });
    return after == FEntries.begin() ? nullptr : &*(after - 1);
}

std::string TInputScript::FormatEntry(const TEntry& entry)
{
    std::string line = std::to_string(entry.Frame);
    for (int button = 0; button < TMultiInput::ButtonCount; ++button)
        if (entry.Held >> button & 1)
            line += " " + std::string(InputButtonName(button));
    // A key missing from DisplayKeyLabels is left out without an error, so a key added to
    // DisplayKeyNames needs a label too.
    for (int key : entry.DisplayKeys)
        for (const TName& label : DisplayKeyLabels)
            if (label.Value == key)
                line += " " + std::string(label.Name);
    return line;
}

uint32_t TInputScript::HeldAt(int64_t frame) const
{
    const TEntry* entry = EntryAt(frame);
    return entry ? entry->Held : 0;
}

const std::vector<int>& TInputScript::DisplayKeysAt(int64_t frame) const
{
    // The function returns a reference, so the empty answer needs a vector that outlives the call.
    static const std::vector<int> None;
    const TEntry* entry = EntryAt(frame);
    // EntryAt may return an earlier entry, whose keys must not fire again: keys at frame 10 are
    // not reported at frame 11.
    return entry && entry->Frame == frame ? entry->DisplayKeys : None;
}

} // namespace tarnwell
