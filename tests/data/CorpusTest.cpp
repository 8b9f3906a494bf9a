// Every file of every real game loads without error, writes back byte for
// byte, and its JSON dump makes the same file again.
// Games come from the corpus folder and from the folder in TARNWELL_CORPUS.

#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "data/ProjectJson.h"
#include "data/SaveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

// One of the two files is enough, so a folder holding just a map tree or just a database still
// counts as a game.
bool IsGame(const fs::path& folder)
{
    return fs::exists(folder / TLcfMapTree::FileName) || fs::exists(folder / TLcfDataBase::FileName);
}

// A root that is itself a game is taken as one entry and not searched further; any other root is
// searched one level down. Sorting gives the tests a steady order, because directory iteration
// promises none.
std::vector<fs::path> CorpusGames()
{
    std::vector<fs::path> roots{TARNWELL_CORPUS_DIR};
    if (const char* extra = std::getenv("TARNWELL_CORPUS"))
        roots.emplace_back(extra);
    std::vector<fs::path> games;
    for (const fs::path& root : roots) {
        if (IsGame(root)) {
            games.push_back(root);
            continue;
        }
        // With an error code, a root that cannot be opened gives an empty range instead of an
        // exception. That matters because this runs while the tests are being registered, outside
        // any test that could report it.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(root, error))
            if (entry.is_directory() && IsGame(entry.path()))
                games.push_back(entry.path());
    }
    std::sort(games.begin(), games.end());
    return games;
}

// What one file held, for the totals the test prints.
struct TCounts {
    // Files is filled in by CheckFile and Maps by LoadAndWrite; the other three come from Count.
    size_t Maps = 0, Events = 0, Pages = 0, Commands = 0, Files = 0;

    void Add(const TCounts& other)
    {
        Maps += other.Maps, Events += other.Events, Pages += other.Pages;
        Commands += other.Commands, Files += other.Files;
    }
};

// Walks depth first, parents before children. The field table says which fields exist, and
// Describe gives each one's kind and a pointer to its data. The kind decides the cast, so the two
// must stay paired. A list is read by index until Items answers null.
void ForEachRecord(const TCatalogBaseItem& record, const std::function<void(const TCatalogBaseItem&)>& visit)
{
    visit(record);
    for (const TCatalogFieldInfo& info : record.FieldTable()) {
        const TCatalogVarData field = record.Describe(info.Id);
        if (field.Kind == ckRecord)
            ForEachRecord(*static_cast<const TCatalogBaseItem*>(field.Data), visit);
        else if (field.Kind == ckList)
            for (size_t i = 0; const TCatalogItem* item = static_cast<const TCatalog*>(field.Data)->Items(i); ++i)
                ForEachRecord(*item, visit);
    }
}

// The three casts are tried on each record in turn and do not exclude one another, so one record
// can raise several totals.
TCounts Count(const TCatalogBaseItem& record)
{
    TCounts counts;
    ForEachRecord(record, [&](const TCatalogBaseItem& r) {
        if (dynamic_cast<const TLcfEventItem*>(&r))
            ++counts.Events;
        if (dynamic_cast<const TLcfEventPageItem*>(&r))
            ++counts.Pages;
        // The cast goes to the base page type, so a record derived from it adds its script lines
        // even when it is not a TLcfEventPageItem and adds no page.
        if (const auto* page = dynamic_cast<const TLcfBaseEventPageItem*>(&r))
            counts.Commands += page->Script.Count();
    });
    return counts;
}

// Loads a file by path with its kind's loader and answers the bytes written
// back, with what the file held.
TBytes LoadAndWrite(const std::string& path, TProjectFileKind kind, TCounts& counts)
{
    switch (kind) {
    case TProjectFileKind::DataBase: {
        auto database = std::make_unique<TLcfDataBase>();
        database->LoadFromFile(path);
        counts.Add(Count(*database));
        return database->ToBytes();
    }
    // Map trees and saves add nothing to the counts; they only take part in the byte comparison.
    case TProjectFileKind::MapTree: {
        TLcfMapTree tree;
        tree.LoadFromFile(path);
        return tree.SaveToBytes();
    }
    case TProjectFileKind::Map: {
        TLcfMap map;
        map.LoadFromFile(path);
        counts.Add(Count(map));
        // Count looks for events, pages and commands only, so the map itself is added here.
        ++counts.Maps;
        return map.SaveToBytes();
    }
    case TProjectFileKind::SaveData: {
        TLcfSaveFile save;
        save.LoadFromFile(path);
        return save.SaveToBytes();
    }
    }
    // Reached only for a kind the switch does not list. The empty result then differs from the
    // file's bytes and shows up as a failure.
    return {};
}

// Passing both ends makes mismatch stop at the shorter sequence, so the lengths may differ. If 10
// bytes are written back as their first 8, the text reads "first difference at byte 8 of 10
// (written: 8)".
std::string FirstDifference(const TBytes& original, const TBytes& written)
{
    const auto [at, _] = std::mismatch(original.begin(), original.end(), written.begin(), written.end());
    return "first difference at byte " + std::to_string(at - original.begin()) + " of " +
           std::to_string(original.size()) + " (written: " + std::to_string(written.size()) + ")";
}

// Every check of one file; answers the first failure, empty when all hold.
std::string CheckFile(const fs::path& file, TCounts& counts)
{
    const std::string path = file.string();
    const TBytes original = ReadFileBytes(path);
    // The kind comes from the file's content, not its extension, so a file with the right
    // extension but an unknown signature is a failure here.
    const std::optional<TProjectFileKind> kind = DetectProjectFileKind(original);
    if (!kind)
        return "unknown signature";
    // Gathered apart from the caller's counts and added only after both comparisons hold, so a
    // file that fails leaves the totals untouched.
    TCounts found;
    const TBytes written = LoadAndWrite(path, *kind, found);
    if (written != original)
        return "written back differently: " + FirstDifference(original, written);

    // The tools' path: dump, JSON text, make.
    const TBytes made = ProjectFileFromJson(TJson::parse(FormatJson(ProjectFileToJson(original))));
    if (made != original)
        return "dump -> make gives other bytes: " + FirstDifference(original, made);

    found.Files = 1;
    counts.Add(found);
    return {};
}

// The extension is put in lower case first, so "Map0001.LMU" is picked up as well as
// "Map0001.lmu".
bool IsProjectFile(const fs::path& file)
{
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    return extension == ".ldb" || extension == ".lmt" || extension == ".lmu" || extension == ".lsd";
}

// The parameter is the folder of one game.
class Corpus : public testing::TestWithParam<fs::path> {};

TEST_P(Corpus, EveryFileLoadsWritesBackAndMakesItsDump)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(GetParam()))
        if (entry.is_regular_file() && IsProjectFile(entry.path()))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    // An assertion ends the test here, before any thread starts; without it a game with no files
    // would pass unchecked.
    ASSERT_FALSE(files.empty());

    // The files are independent: check them on every core.
    TCounts total;
    std::vector<std::string> failures;
    std::mutex mutex;
    std::atomic<size_t> next = 0;
    // hardware_concurrency may answer 0 when the number is unknown. With no worker no file would
    // be checked and the test would pass, hence at least one.
    std::vector<std::jthread> workers(std::max(1u, std::thread::hardware_concurrency()));
    for (std::jthread& worker : workers)
        worker = std::jthread([&] {
            // Each worker claims the next index in one atomic step, so no file is checked twice.
            // With 3 files and 2 workers the indices 0, 1 and 2 are handed out once each, and 3
            // and 4 end the two loops.
            for (size_t i; (i = next++) < files.size();) {
                TCounts counts;
                std::string failure;
                // An exception leaving a thread's function ends the whole program, so it is turned
                // into a failure text for this file and the worker goes on to the next.
                try {
                    failure = CheckFile(files[i], counts);
                } catch (const std::exception& error) {
                    failure = error.what();
                }
                // The totals and the failure list are shared by the workers. The lock covers only
                // this merging; the slow check above runs without it.
                std::lock_guard lock(mutex);
                total.Add(counts);
                if (!failure.empty())
                    failures.push_back(files[i].filename().string() + ": " + failure);
            }
        });
    // Destroying a jthread joins it, so this waits for all workers. The code below reads the
    // totals and failures without the lock and must stay after it.
    workers.clear();

    // Failures arrive in the order the workers finish; sorting makes the report the same from run
    // to run.
    std::sort(failures.begin(), failures.end());
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    std::printf("%s: %zu files, %zu maps, %zu events, %zu pages, %zu commands\n", GetParam().filename().c_str(),
                total.Files, total.Maps, total.Events, total.Pages, total.Commands);
}

TEST_P(Corpus, EveryMapOfTheTreeLoadsFromTheProject)
{
    const std::string project = GetParam().string() + "/";
    TLcfMapTree tree;
    tree.LoadMapTree(project);
    EXPECT_GT(tree.StartPosition.MapId(svParty), 0);
    EXPECT_EQ(tree.TreeOrder.size(), tree.Nodes.Count());
    // One map object is loaded again and again, so each load must fully replace what the last one
    // left.
    TLcfMap map;
    for (const TLcfMapTreeItem& node : tree.Nodes) {
        // The tree holds other kinds of node too, and only those of type ntMap are loaded as maps.
        if (node.NodeType != ntMap)
            continue;
        EXPECT_NO_THROW(map.LoadMap(project, node.Id())) << node.Id();
        EXPECT_EQ(map.Id(), node.Id());
    }
}

// GoogleTest allows only letters, digits and underscores in these names, and they must be unique
// within the suite: "g09-molochcity" becomes "g09_molochcity". The cast is needed because isalnum
// is undefined for negative char values.
std::string GameName(const testing::TestParamInfo<fs::path>& info)
{
    std::string name = info.param.filename().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// Makes both tests above once per game, with names ending in the game's folder, such as
// "/g09_molochcity".
INSTANTIATE_TEST_SUITE_P(Games, Corpus, testing::ValuesIn(CorpusGames()), GameName);

} // namespace
} // namespace tarnwell
