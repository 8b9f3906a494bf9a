// tarnwell-dump: prints a project file as JSON.

#include "core/Random.h"
#include "data/LD_Map.h"
#include "data/LD_MapGenerator.h"
#include "data/LD_MapTree.h"
#include "data/LayoutPicture.h"
#include "data/LcfFile.h"
#include "game/GameFileJson.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

namespace {

// Turns one project file into text, either a JSON document or a picture of one generated map
// layout. main reads the arguments in a single pass, and whether a seed was given decides between
// the two outputs. The layout path loads the map and, if present, the map tree beside it, picks
// the party's cell, runs the generator and draws the result. Both paths end in one string, which
// is complete before it goes to standard output or a file. Failures while loading, converting or
// writing end as a message on stderr and exit status 1.
const char* const Usage = "Usage: tarnwell-dump FILE [--out OUT.json]\n"
                          "       tarnwell-dump MAPFILE --layout SEED [--party X,Y] [--out OUT.txt]\n"
                          "\n"
                          "Prints a game's database (TARNWELL_RT.ldb), map tree (TARNWELL_RT.lmt), map\n"
                          "(MapNNNN.lmu) or save file (SaveNN.lsd) as JSON, to standard output or to\n"
                          "OUT.json. The kind of file is told by its signature, not by its name.\n"
                          "\n"
                          "The document is {\"kind\": \"database\" | \"mapTree\" | \"map\" | \"save\",\n"
                          "\"data\": {...}}: every record by its field names, fields at their defaults\n"
                          "left out, event scripts and move routes as lists of commands. Texts that are\n"
                          "not valid UTF-8 (Shift-JIS, Windows-1252) appear as {\"bytes\": \"<hex>\"}.\n"
                          "A save file's top-level chunks appear by the state object they hold\n"
                          "(\"header\", \"system\", \"party\", \"map\" ...); chunks of no known object\n"
                          "are kept under \"unknown\" as hex bytes.\n"
                          "\n"
                          "tarnwell-make turns the document back into the same bytes.\n"
                          "\n"
                          "--layout SEED prints instead one layout the map's random generator makes\n"
                          "with that seed, as entering the map would (see the generator settings of\n"
                          "the map): the lower layer ('#' ground, 'f' wall face, 't' wall top, '.'\n"
                          "floor, '1' '2' floor variants) and the upper layer ('o' object). The party\n"
                          "arrives at X,Y, by default at its start when that is on this map, else in\n"
                          "the middle. Vehicle starts come from TARNWELL_RT.lmt beside the map.\n";

// Returns the exit status 1, so that callers can report and leave main with a single return
// statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "tarnwell-dump: %s\n", message.c_str());
    return 1;
}

// Map number of "MapNNNN.lmu", 0 when the name has none.
int32_t MapIdOfName(const std::string& path)
{
    // The match holds iterators into the searched string, so the file name has to be a named local
    // that outlives it.
    std::smatch match;
    const std::string name = std::filesystem::path(path).filename().string();
    // The whole name must match, in any letter case. Leading zeros are skipped and at most nine
    // digits are captured, which keeps std::stoi within 32 bits: "Map0012.lmu" gives 12 and
    // "Map0000.lmu" gives 0.
    if (!std::regex_match(name, match, std::regex("map0*([0-9]{1,9})\\.lmu", std::regex::icase)))
        return 0;
    return std::stoi(match[1].str());
}

// Throws when the map's generator is off; main's handlers turn that into an error message.
std::string GeneratedLayout(const std::string& path, uint64_t seed, std::optional<tarnwell::TPoint> party)
{
    tarnwell::TLcfMap map;
    map.LoadFromFile(path);
    // The number comes from the file name and must be set before the start position is compared
    // with it below.
    map.SetId(MapIdOfName(path));
    tarnwell::TLcfMapTree tree;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // The tree file is optional; without it the tree stays as constructed.
    if (std::filesystem::exists(folder / tarnwell::TLcfMapTree::FileName))
        tree.LoadFromFile((folder / tarnwell::TLcfMapTree::FileName).string());
    if (!map.Generate)
        throw std::runtime_error("the map's random generator is off");
    if (!party) {
        const auto& start = tree.StartPosition;
        // Number 0 means the file name gave none, so it must not count as a match with a start on
        // map 0. The fallback uses integer division: a 20 by 15 map gives 10,7.
        party = start.MapId(tarnwell::svParty) == map.Id() && map.Id() != 0
                    ? tarnwell::TPoint{start.X(tarnwell::svParty), start.Y(tarnwell::svParty)}
                    : tarnwell::TPoint{map.Width / 2, map.Height / 2};
    }
    // One generator object seeded here supplies the randomness for the whole layout.
    tarnwell::TRandom random(seed);
    tarnwell::GenerateMapLayers(map, tree, *party, random, tarnwell::NoChipKindAliases());
    return tarnwell::LayoutPicture(map);
}

} // namespace

int main(int argc, char** argv)
{
    std::string input;
    std::string output;
    std::optional<uint64_t> seed;
    std::optional<tarnwell::TPoint> party;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--out") == 0) {
            if (++i == argc)
                return Fail("--out needs a file name");
            output = argv[i];
        } else if (std::strcmp(argv[i], "--layout") == 0) {
            char* end = nullptr;
            // The comma expression parses first and then tests the end pointer, so "12x" and an
            // empty argument are both refused. The argc test must come first, because it keeps
            // strtoull from running without a value.
            if (++i == argc || (seed = std::strtoull(argv[i], &end, 10), *end != '\0' || end == argv[i]))
                return Fail("--layout needs a seed (a whole number)");
        } else if (std::strcmp(argv[i], "--party") == 0) {
            int x = 0, y = 0;
            char rest = 0;
            // The trailing %c catches leftovers: "3,4" converts two items and passes, while "3,4x"
            // converts three and is refused.
            if (++i == argc || std::sscanf(argv[i], "%d,%d%c", &x, &y, &rest) != 2)
                return Fail("--party needs a cell as X,Y");
            party = tarnwell::TPoint{x, y};
        } else if (input.empty()) {
            input = argv[i];
        } else {
            return Fail(std::string("unexpected argument \"") + argv[i] + "\"\n\n" + Usage);
        }
    }
    // A missing input is a usage error with status 2, distinct from the 1 that Fail returns.
    if (input.empty()) {
        std::fputs(Usage, stderr);
        return 2;
    }
    try {
        std::string text;
        // The inner try covers only reading and converting, so the input's path is attached to
        // those errors and not to a failed write.
        try {
            text = seed ? GeneratedLayout(input, *seed, party)
                        : tarnwell::FormatJson(tarnwell::GameFileToJson(tarnwell::ReadFileBytes(input)));
        } catch (const std::exception& error) {
            tarnwell::ThrowForFile(input, error);
        }
        if (output.empty()) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            // Flushing forces buffered text out now, so a write error it reports still changes the
            // exit status.
            return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the output");
        }
        tarnwell::WriteFileBytes(output, tarnwell::TBytes(text.begin(), text.end()));
        return 0;
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
