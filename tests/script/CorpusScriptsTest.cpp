// Every script of the real games runs in the interpreter without a crash or
// a hang: common events and the pages of the first maps, each for a few
// seconds of frames with the decision key pressed now and then. Scripts may
// end in the game's own errors (an event of another map, a missing common
// event); anything else fails the test.

#include "script/ScriptFixture.h"

#include <filesystem>

namespace tarnwell::testing {
namespace {

namespace fs = std::filesystem;

constexpr int FramesPerScript = 120;
constexpr size_t MapsPerGame = 12;

class CorpusScriptsTest : public TScriptFixture {
protected:
    // Runs one script as the map interpreter would; false when it ended in
    // one of the game's errors.
    bool RunScript(const TLcfEventScriptList& script, int eventId)
    {
        MapState.Clear();
        Window.Release();
        Pool.Clear();
        MapState.PushFrame(eventId, script);
        try {
            for (int frame = 0; frame < FramesPerScript && (Interpreter.IsRunning() || Window.IsOpen()); ++frame) {
                System.SceneNumber = snField;
                if (frame % 4 == 3)
                    Press({platform::vk::Return});
                Frame();
            }
        } catch (const EGameError&) {
            return false;
        }
        return true;
    }

    void RunGame(const fs::path& game)
    {
        DataBase.LoadDataBase(game.string() + "/");
        System.SetDataBaseSystem(&DataBase.System);
        CommonEvents.Rebuild();
        int scripts = 0;
        int errors = 0;
        for (const TLcfCommonEventItem& common : DataBase.CommonEvents) {
            SCOPED_TRACE("common event " + std::to_string(common.Id()));
            errors += !RunScript(common.Script, 0);
            ++scripts;
        }
        std::vector<fs::path> maps;
        for (const fs::directory_entry& entry : fs::directory_iterator(game)) {
            const std::string name = entry.path().filename().string();
            if (name.size() == 11 && (name.starts_with("Map") || name.starts_with("map")) &&
                (name.ends_with(".lmu") || name.ends_with(".LMU")))
                maps.push_back(entry.path());
        }
        std::sort(maps.begin(), maps.end());
        maps.resize(std::min(maps.size(), MapsPerGame));
        for (const fs::path& map : maps) {
            MapFile.LoadFromFile(map.string());
            Events().Clear();
            for (const TLcfEventItem& event : MapFile.Events)
                Events().AddCharacter(event.Id());
            for (const TLcfEventItem& event : MapFile.Events)
                for (const TLcfEventPageItem& page : event.Pages) {
                    SCOPED_TRACE(map.filename().string() + " event " + std::to_string(event.Id()) + " page " +
                                 std::to_string(page.Id()));
                    errors += !RunScript(page.Script, event.Id());
                    ++scripts;
                }
        }
        std::printf("%s: %d scripts, %d ended in a game error\n", game.filename().c_str(), scripts, errors);
    }
};

TEST_F(CorpusScriptsTest, EveryScriptRuns)
{
    const fs::path corpus = TARNWELL_CORPUS_DIR;
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    int games = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
        if (!fs::exists(entry.path() / TLcfDataBase::FileName))
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        RunGame(entry.path());
        ++games;
    }
    EXPECT_GT(games, 0);
}

} // namespace
} // namespace tarnwell::testing
