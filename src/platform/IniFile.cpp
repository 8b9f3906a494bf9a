/*
 * Turns ini text into an ordered list of sections with their entries, and that list back into
 * text. Parse fills the list, and the reading methods look a section up with FindSection and then
 * scan its entries from the top. The typed reads take the string from Read and convert it, giving
 * the fallback when that fails. Write changes only the list in memory; nothing reaches the disk
 * until SaveToFile runs. Comment lines and blank lines are not kept in the list, so Text cannot
 * reproduce them.
 */
#include "platform/IniFile.h"

#include "platform/FileRead.h"
#include "platform/FileSystem.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace tarnwell::platform {

namespace {

std::string_view Trim(std::string_view text)
{
    // Parse splits at LF only, so counting CR as a blank is what makes CR LF files work.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view Unquote(std::string_view value)
{
    // The size test keeps a lone quote from serving as both opening and closing one. Only the
    // outer pair goes, so blanks inside the quotes survive the earlier Trim.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

std::optional<int> ParseInteger(std::string_view text)
{
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars accepts a minus sign but no plus, so "+5" has to lose its sign here.
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be the number: "12px" stops at the p and fails, as do an empty text and
    // a value too large for int.
    if (error != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

} // namespace

TIniFile TIniFile::Parse(std::string_view text)
{
    // Left in place, a UTF-8 byte order mark would hide the '[' of a header on the first line.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    TIniFile ini;
    TSection* current = nullptr;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // Without a final LF, find gives npos; the rest then counts as the last line and the loop
        // ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            // Text after the ']' is ignored, and a header without one runs to the line's end:
            // "[Video" names the section Video.
            const size_t close = line.find(']');
            const std::string_view name = Trim(
                line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            // A repeated header continues the existing section, which keeps its first spelling and
            // its place in the order.
            current = ini.FindSection(name);
            if (!current) {
                ini.FSections.push_back({std::string(name), {}});
                // push_back may move the sections, so the pointer is taken again after it. It
                // stays valid until the next new header.
                current = &ini.FSections.back();
            }
            continue;
        }
        const size_t equals = line.find('=');
        if (!current || equals == std::string_view::npos)
            continue;
        const std::string_view key = Trim(line.substr(0, equals));
        // The split is at the first '=', so Title="a=b" gives the key Title and the value a=b.
        const std::string_view value = Unquote(Trim(line.substr(equals + 1)));
        if (!key.empty())
            current->Entries.emplace_back(std::string(key), std::string(value));
    }
    return ini;
}

TIniFile TIniFile::LoadFromFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadWholeFile(path, SettingsFileKind);
    } catch (const EFileReadError&) {
        return {};
    }
    // The temporary string outlives the call, and Parse copies what it keeps, so no view is left
    // dangling.
    return Parse(std::string(bytes.begin(), bytes.end()));
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view name) const
{
    for (const TSection& section : FSections)
        if (EqualsIgnoringAsciiCase(section.Name, name))
            return &section;
    return nullptr;
}

TIniFile::TSection* TIniFile::FindSection(std::string_view name)
{
    // as_const selects the const overload; without it this method would call itself forever.
    return const_cast<TSection*>(std::as_const(*this).FindSection(name));
}

std::optional<std::string> TIniFile::Read(std::string_view section, std::string_view key) const
{
    if (const TSection* found = FindSection(section))
        for (const auto& [name, value] : found->Entries)
            if (EqualsIgnoringAsciiCase(name, key))
                return value;
    return std::nullopt;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    // A key present with an empty value gives the empty string, not the fallback.
    return Read(section, key).value_or(std::string(fallback));
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const
{
    const std::optional<std::string> text = Read(section, key);
    return text ? ParseInteger(*text).value_or(fallback) : fallback;
}

std::optional<bool> TIniFile::ParseBool(std::string_view text)
{
    if (const std::optional<int> number = ParseInteger(text))
        return *number != 0;
    for (const char* word : {"true", "yes", "on"})
        if (EqualsIgnoringAsciiCase(text, word))
            return true;
    for (const char* word : {"false", "no", "off"})
        if (EqualsIgnoringAsciiCase(text, word))
            return false;
    return std::nullopt;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    const std::optional<std::string> text = Read(section, key);
    return text ? ParseBool(*text).value_or(fallback) : fallback;
}

std::vector<std::string> TIniFile::KeyNames(std::string_view section) const
{
    // A key that appears twice in the section is listed twice.
    std::vector<std::string> names;
    if (const TSection* found = FindSection(section))
        for (const auto& entry : found->Entries)
            names.push_back(entry.first);
    return names;
}

bool TIniFile::HasSection(std::string_view section) const
{
    return FindSection(section) != nullptr;
}

void TIniFile::Write(std::string_view section, std::string_view key, std::string_view value)
{
    TSection* target = FindSection(section);
    if (!target) {
        FSections.push_back({std::string(section), {}});
        target = &FSections.back();
    }
    // Only the first match is replaced, because that is the one Read returns.
    for (auto& [name, old] : target->Entries)
        if (EqualsIgnoringAsciiCase(name, key)) {
            old = value;
            return;
        }
    target->Entries.emplace_back(std::string(key), std::string(value));
}

std::string TIniFile::Text() const
{
    std::string text;
    for (const TSection& section : FSections) {
        if (!text.empty())
            text += '\n';
        text += '[' + section.Name + "]\n";
        for (const auto& [key, value] : section.Entries)
            text += key + '=' + value + '\n';
    }
    return text;
}

void TIniFile::SaveToFile(const std::string& path) const
{
    // Staying in the same directory keeps the rename within one file system, and the process id
    // gives each running program its own temporary file.
    const std::string temporary = path + ".new" + std::to_string(::getpid());
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << Text();
        // Buffered data may fail to reach the disk only at this point, so the stream is tested
        // after closing. A failed open shows up in the same test.
        file.close();
        if (!file) {
            std::remove(temporary.c_str());
            throw std::runtime_error("Cannot write file \"" + path + "\".");
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error("Cannot write file \"" + path + "\".");
    }
}

} // namespace tarnwell::platform
