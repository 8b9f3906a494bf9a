#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwell::platform {

// A Windows-style ini file: "[Section]" headers and "Key=Value" lines, read
// the way games written on Windows expect. Section and key names compare
// without regard to ASCII case, CR LF and LF line ends are both accepted,
// ';' starts a comment line, blanks around names and values are dropped and
// a value in matching double quotes loses them. When a key appears twice the
// first one counts. Texts stay bytes: titles are in the game's encoding.
class TIniFile {
public:
    TIniFile() = default;

    static TIniFile Parse(std::string_view text);
    // A missing or unreadable file reads as an empty ini, as on Windows.
    static TIniFile LoadFromFile(const std::string& path);

    std::optional<std::string> Read(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // Decimal integers; anything else gives the fallback.
    int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
    // A nonzero integer, "true", "yes" or "on" is true; "0", "false", "no" or
    // "off" is false; anything else gives the fallback.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
    bool HasSection(std::string_view section) const;
    // The section's keys in file order (empty for a missing section).
    std::vector<std::string> KeyNames(std::string_view section) const;
    // The words ReadBool understands; nullopt for any other text.
    static std::optional<bool> ParseBool(std::string_view text);

    // Sets the key, adding the section and key at the end when they are new.
    void Write(std::string_view section, std::string_view key, std::string_view value);

    // The ini as text (LF line ends), in the order the entries were read or added.
    std::string Text() const;
    // Writes the text to a temporary file beside `path` and renames it over
    // `path`, so an interrupted write never leaves half a file. Throws
    // std::runtime_error naming the path on failure.
    void SaveToFile(const std::string& path) const;

private:
    struct TSection {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Entries;
    };

    const TSection* FindSection(std::string_view name) const;
    TSection* FindSection(std::string_view name);

    std::vector<TSection> FSections;
};

} // namespace tarnwell::platform
