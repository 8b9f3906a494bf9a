/*
 * Runs each game folder of the corpus as a test of its own, with a headless display. CorpusGames
 * lists the folders; the test loads one project into a test world, enters and draws each map that
 * has a file, then puts the party on the start position and lets it try 100 random steps.
 */
#include "world/WorldFixture.h"

#include "field/LS_Field.h"
#include "graphics/AuroraDraw.h"
#include "media/MultiInput.h"

#include <filesystem>

namespace tarnwell::testing {
namespace {

// Every map of every real game goes into play and is drawn, and the party
// walks on its start map. The games' run-time package is not here, so most
// pictures are missing: those draw nothing, they never stop the game.
class CorpusWorldTest : public ::testing::TestWithParam<std::string> {};

std::vector<std::string> CorpusGames()
{
    std::vector<std::string> games;
    const std::filesystem::path root = TARNWELL_CORPUS_DIR;
    if (std::filesystem::is_directory(root))
        for (const auto& entry : std::filesystem::directory_iterator(root))
            if (entry.is_directory())
                games.push_back(entry.path().string() + "/");
    // Directory iteration has no fixed order; sorting keeps the tests in the same order from run
    // to run.
    std::sort(games.begin(), games.end());
    return games;
}

TEST_P(CorpusWorldTest, EveryMapLoadsAndDrawsAndThePartyWalks)
{
    const std::string project = GetParam();
    TTestWorld world(
        project, [] { return std::unique_ptr<TCatalogItem>(std::make_unique<TTestEvent>()); }, 3);
    world.LoadProject();
    for (TLcfgShip* vessel : world.Context.Ships)
        vessel->Clear();
    const TLcfMapTree& tree = world.MapTree;
    TLcfgParty& party = world.Party;
    TLcfgMap& map = world.Map;
    TAuroraDraw display;
    display.SetHeadless(true);
    TMultiInput input(display);
    TLcfFieldScene field({display, input, world.Random}, world.Context);
    world.Context.Field = &field;

    int maps = 0;
    for (const TLcfMapTreeItem& node : tree.Nodes) {
        if (node.NodeType != ntMap || !std::filesystem::exists(project + MapFileName(node.Id())))
            continue;
        SCOPED_TRACE("map " + std::to_string(node.Id()));
        party.MapId = 0;
        ASSERT_NO_THROW(party.SetPosition(node.Id(), 0, 0));
        ASSERT_NO_THROW(field.Draw());
        ++maps;
    }
    EXPECT_GT(maps, 0);

    const auto& start = tree.StartPosition;
    // The start map may be the one drawn last; with MapId at 0 the call still names a different
    // map.
    party.MapId = 0;
    party.SetPosition(start.MapId(svParty), start.X(svParty), start.Y(svParty));
    for (int step = 0; step < 100; ++step) {
        party.Move(world.Random.Next(4));
        // The wait is bounded at 300 frames, so a step that does not finish fails the check below
        // instead of hanging the test.
        for (int frame = 0; frame < 300 && party.Remaining > 0; ++frame)
            world.Frame();
        EXPECT_EQ(party.Remaining, 0);
        EXPECT_TRUE(map.IsValidPosition(party.PosX, party.PosY));
    }
    field.Draw();
}

INSTANTIATE_TEST_SUITE_P(Games, CorpusWorldTest, ::testing::ValuesIn(CorpusGames()), [](const auto& info) {
    // The path ends in a slash, so parent_path gives the game's own folder. Test names take
    // letters, digits and underscores, so "My Game-2" becomes "My_Game_2".
    std::string name = std::filesystem::path(info.param).parent_path().filename().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

} // namespace
} // namespace tarnwell::testing
