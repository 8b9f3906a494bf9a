/*
 * Runs the whole game with scripted keys and checks the save screen in both its uses, loading from
 * the title and saving from the field. TSaveProject lays out the project and its save files, and
 * TSaveWatch records through a hook what the screen and the party look like after each frame. The
 * tests then compare single frames or the last one. Key times are frame numbers and must fall
 * after the screen is ready, so a change to a fade or glide length can shift what a script does.
 */
#include "game/LS_SaveFile.h"

#include "game/GameMain.h"
#include "game/LS_Title.h"
#include "game/SaveData.h"
#include "game/TitleFixture.h"
#include "world/LGD_Party.h"
#include "world/LGD_System.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

namespace tarnwell {
namespace {

using testing::TTitleProject;

// The title project with the save screen's terms and a second map.
class TSaveProject : public TTitleProject {
public:
    TSaveProject()
    {
        TJson database = testing::TitleDatabase();
        // Merges the three terms into those already there, so the title's own terms stay.
        database["data"]["terms"].update(
            {{"savePrompt", "Save where?"}, {"loadPrompt", "Load which?"}, {"saveSlot", "File"}});
        WriteJson("TARNWELL_RT.ldb", database);
        TJson tree = testing::TitleMapTree();
        // The second map needs a node, a place in the tree order and a file of its own.
        tree["data"]["nodes"].push_back({{"id", 2}, {"name", "Cave"}, {"nodeType", 1}});
        tree["data"]["treeOrder"].push_back(2);
        WriteJson("TARNWELL_RT.lmt", tree);
        WriteJson("Map0002.lmu", TJson::parse(R"({"kind": "map", "data": {"chipSet": 1}})"));
    }

    // A save of a fresh game standing on `map` at (x, y), saved at `timeStamp`.
    void WriteSave(int slot, double timeStamp, int map, int x, int y, const std::string& leader = "Ada") const
    {
        char name[16];
        std::snprintf(name, sizeof name, "Save%02d.lsd", slot);
        // The party is passed as a raw chunk with id 0x68 next to the readable header, so map and
        // position are set without the rest of the party's data.
        WriteJson(name, {{"kind", "save"},
                         {"data",
                          {{"header", {{"timeStamp", timeStamp}, {"leaderName", leader}, {"leaderLevel", 3}}},
                           {"unknown", {{{"id", 0x68}, {"bytes", PartyChunk(map, x, y)}}}}}}});
    }

    // The party character's chunk: map, x and y (ids 0x0B, 0x0C, 0x0D).
    static std::string PartyChunk(int map, int x, int y)
    {
        // Each field is its id, a length of 01 and one byte of value, and 00 ends the chunk. Map 2
        // at (4, 6) gives 0b0102 0c0104 0d0106 00 without the spaces, 10 bytes in all. Values must
        // lie between 0 and 127 to fit in a single BER byte.
        char hex[32];
        std::snprintf(hex, sizeof hex, "0b01%02x0c01%02x0d01%02x00", map, x, y);
        return hex;
    }
};

// What the save screen and the game showed after each frame.
struct TSaveWatch {
    struct TFrame {
        int Scene = -1;
        bool Prepared = false;
        int Selected = 0;
        int Top = 0;
        int Scroll = 0;
        // Slot n is at index n - 1.
        std::vector<bool> Holds;
        std::string Help;
    };
    // Ordered by frame number, which is what lets Last() take the final entry.
    std::map<int64_t, TFrame> Frames;
    std::optional<int64_t> ReadyAt; // first frame the screen was prepared
    int MapId = -1;
    int X = -1;
    int Y = -1;

    // The hook keeps a pointer to this object, so the watch must live until Run returns. All it
    // records is kept here, so calling Hook() anew for each frame adds to the same record.
    auto Hook()
    {
        return [this](TFormLcfGameMain& game, int64_t frame) {
            // Creates the frame's entry. The hook may run only once per frame, or Holds would get
            // its slots twice.
            TFrame& seen = Frames[frame];
            seen.Scene = game.System().SceneNumber;
            const auto& scene = static_cast<const TLcfSaveFileScene&>(*game.Scene(snSaveFile));
            seen.Prepared = scene.Prepared();
            seen.Selected = scene.Selected();
            seen.Top = scene.TopSlot();
            seen.Scroll = scene.ScrollOffset();
            seen.Help = scene.HelpWindow().Text();
            for (int slot = 1; slot <= TLcfSaveFileScene::SlotCount; ++slot)
                seen.Holds.push_back(scene.SlotWindow(slot).HoldsSave());
            if (seen.Prepared && !ReadyAt)
                ReadyAt = frame;
            // Overwritten on each frame, so after the run these hold the final position.
            MapId = game.Context().Party->MapId;
            X = game.Context().Party->PosX;
            Y = game.Context().Party->PosY;
        };
    }
    // Needs at least one recorded frame.
    const TFrame& Last() const { return Frames.rbegin()->second; }
};

// The test-play title takes keys from frame 70; continue is the second command.
constexpr const char* Continue = "80 down\n81\n90 decision\n91\n";

// The screen is ready to take keys by frame 110.
std::string ContinueThen(const std::string& keys)
{
    // The added keys must come after frame 91, where the first part lets go of its last key.
    return std::string(Continue) + keys;
}

TEST(SaveFileSceneTest, LoadingStartsAtTheNewestGameAndShowsUnreadableFilesAsEmpty)
{
    TSaveProject project;
    project.WriteSave(2, 45000.5, 2, 4, 6);
    project.WriteSave(9, 45001.5, 1, 3, 3);
    project.Write("Save04.lsd", "\x93\x11garbage\xff\x00 bytes");
    project.Write("Save05.lsd", "");
    // The header chunk announces 0x30 (48) bytes and only two follow.
    project.Write("Save06.lsd", std::string("\x0bLcfSaveData\x64\x30\x01\x08", 16)); // header cut short
    TSaveWatch watch;
    ASSERT_EQ(project.Run({"TestPlay"}, Continue, 200, watch.Hook()), 0) << project.ErrorOutput;
    const TSaveWatch::TFrame& seen = watch.Last();
    EXPECT_EQ(seen.Scene, snSaveFile);
    EXPECT_EQ(seen.Selected, 9);
    // Three slots are shown at a time, so with 7 at the top the chosen slot 9 is the last one
    // visible.
    EXPECT_EQ(seen.Top, 7);
    // The space of the term "Load which?" appears as character 1 in the window's text.
    EXPECT_EQ(seen.Help, "Load\x01which?");
    for (int slot = 1; slot <= TLcfSaveFileScene::SlotCount; ++slot)
        EXPECT_EQ(seen.Holds[slot - 1], slot == 2 || slot == 9) << "slot " << slot;
}

TEST(SaveFileSceneTest, MovingPastTheShownSlotsGlidesAndIgnoresKeysMeanwhile)
{
    TSaveProject project;
    project.WriteSave(9, 45001.5, 1, 3, 3);
    TSaveWatch watch;
    // Up twice within the three shown slots, once more past the top, and
    // again while the list still glides.
    ASSERT_EQ(project.Run({"TestPlay"}, ContinueThen("110 up\n111\n120 up\n121\n130 up\n131\n133 up\n134\n"), 200,
                          watch.Hook()),
              0)
        << project.ErrorOutput;
    std::vector<int> glide;
    // Takes frames 131 to 144, fourteen values from just after the third key press.
    for (const auto& [frame, seen] : watch.Frames)
        if (frame > 130 && frame < 145)
            glide.push_back(seen.Scroll);
    // The offset starts at 64 and shrinks by 8 a frame, so it reaches 0 at the ninth value, frame
    // 139. The key at frame 133 falls inside the glide.
    EXPECT_EQ(glide, (std::vector<int>{64, 56, 48, 40, 32, 24, 16, 8, 0, 0, 0, 0, 0, 0}));
    // From slot 9 the first three presses lead to 8, 7 and 6. Had the fourth counted, this would
    // be 5.
    EXPECT_EQ(watch.Last().Selected, 6);
    EXPECT_EQ(watch.Last().Top, 6);
}

TEST(SaveFileSceneTest, CancelWhileLoadingReturnsToTheTitleOnContinue)
{
    TSaveProject project;
    project.WriteSave(1, 45001.5, 1, 3, 3);
    int cursor = -1;
    int scene = -1;
    ASSERT_EQ(project.Run({"TestPlay"}, ContinueThen("110 cancel\n111\n"), 250,
                          [&](TFormLcfGameMain& game, int64_t) {
                              // Read on every frame, so the values left after the run are those of
                              // the last one.
                              scene = game.System().SceneNumber;
                              cursor = static_cast<TLcfTitleScene&>(*game.Scene(snTitle)).CommandWindow().Index();
                          }),
              0)
        << project.ErrorOutput;
    EXPECT_EQ(scene, snTitle);
    EXPECT_EQ(cursor, TLcfTitleScene::tcContinue);
}

TEST(SaveFileSceneTest, LoadingGoesOnFromTheSavedMapAndCell)
{
    TSaveProject project;
    project.WriteSave(2, 45000.5, 1, 3, 3);
    // The two saves differ in map and cell, so the position checked below can only come from slot
    // 9, the newer one.
    project.WriteSave(9, 45001.5, 2, 4, 6);
    TSaveWatch watch;
    ASSERT_EQ(project.Run({"TestPlay"}, ContinueThen("110 decision\n111\n"), 300, watch.Hook()), 0)
        << project.ErrorOutput;
    EXPECT_EQ(watch.Last().Scene, snField);
    EXPECT_EQ(watch.MapId, 2);
    EXPECT_EQ(watch.X, 4);
    EXPECT_EQ(watch.Y, 6);
}

TEST(SaveFileSceneTest, AGameThatDoesNotLoadIsReportedAndItsSlotRefused)
{
    // In the first case 68 is the party chunk's id and 0a its length, the 10 bytes PartyChunk
    // gives; it reads well but names map 7, which has no file. In the second, 65 is the system
    // chunk's id and 7f claims 127 bytes where two follow.
    const struct {
        const char* name;
        std::string unknownChunks; // hex of the chunks after the header
        const char* reported;
    } cases[] = {
        {"a map that does not exist", "680a" + TSaveProject::PartyChunk(7, 1, 1), "Map0007.lmu"},
        {"a system chunk cut short", "657f0101", "Save09.lsd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSaveProject project;
        project.WriteSave(2, 45000.5, 2, 4, 6);
        // The header reads; what follows it is damaged.
        TJson save = {{"kind", "save"}, {"data", {{"header", {{"timeStamp", 45001.5}, {"leaderName", "Ada"}}}}}};
        // Yields a file that ends after the header, so further chunks can simply be added behind
        // it.
        TBytes bytes = ProjectFileFromJson(save);
        // Two hex digits make one byte: "68" becomes 0x68.
        for (size_t i = 0; i < c.unknownChunks.size(); i += 2)
            bytes.push_back(static_cast<uint8_t>(std::stoi(c.unknownChunks.substr(i, 2), nullptr, 16)));
        std::ofstream(project.Root / "Save09.lsd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

        TSaveWatch watch;
        ASSERT_EQ(project.Run({"TestPlay"}, ContinueThen("110 decision\n111\n"), 300, watch.Hook()), 0)
            << project.ErrorOutput;
        const TSaveWatch::TFrame& seen = watch.Last();
        EXPECT_EQ(seen.Scene, snSaveFile) << project.ErrorOutput;
        EXPECT_TRUE(seen.Prepared);
        // The damaged game is not offered again; the other one is.
        EXPECT_FALSE(seen.Holds[8]);
        // With slot 9 refused, the choice moves to the one save left.
        EXPECT_EQ(seen.Selected, 2);
        EXPECT_TRUE(seen.Holds[1]);
        EXPECT_NE(seen.Help.find(c.reported), std::string::npos) << seen.Help;
        // The same cause is shown to the player in the help window and written to the error
        // output, while the run itself still ends with exit code 0.
        EXPECT_NE(project.ErrorOutput.find(c.reported), std::string::npos) << project.ErrorOutput;
    }
}

// Opens the save screen from the field the way an event does, once the new
// game has started (by frame 250); the screen takes keys from frame 290.
auto OpenSavingAt250(int lastSlot)
{
    return [lastSlot](TFormLcfGameMain& game, int64_t frame) {
        if (frame != 250)
            return;
        // A failed ASSERT only leaves this lambda: the run goes on, but the save screen is not
        // opened.
        ASSERT_EQ(game.System().SceneNumber, snField);
        // Mode and slot are set before the scene number, so they are in place when the screen
        // starts.
        game.Requests().SaveMode = true;
        game.System().LastSaveSlot = lastSlot;
        game.System().SceneNumber = snSaveFile;
    };
}

TEST(SaveFileSceneTest, SavingFromAnEventWritesTheSlotAndReturnsToTheField)
{
    TSaveProject project;
    TSaveWatch watch;
    const auto open = OpenSavingAt250(4);
    int lastSlot = 0;
    int saveCount = 0;
    ASSERT_EQ(project.Run({"TestPlay"}, "80 decision\n81\n300 down\n301\n310 decision\n311\n", 400,
                          [&](TFormLcfGameMain& game, int64_t frame) {
                              // Called before the watch, so the entry for frame 250 already shows
                              // the new scene number.
                              open(game, frame);
                              watch.Hook()(game, frame);
                              lastSlot = game.System().LastSaveSlot;
                              saveCount = game.System().SaveCount;
                          }),
              0)
        << project.ErrorOutput;
    // The choice starts at the last used slot, 4. The key at frame 300 moves it to 5, and the one
    // at 310 saves there.
    EXPECT_EQ(watch.Frames.at(295).Selected, 4);
    EXPECT_EQ(watch.Frames.at(295).Help, "Save\x01where?");
    EXPECT_EQ(watch.Last().Scene, snField);
    EXPECT_EQ(lastSlot, 5);
    EXPECT_EQ(saveCount, 1);
    const TJson written = ProjectFileToJson(ReadFileBytes((project.Root / "Save05.lsd").string()));
    EXPECT_GT(written["data"]["header"]["timeStamp"].get<double>(), 45000);
    EXPECT_EQ(written["data"]["header"]["leaderName"], "Ada");
}

TEST(SaveFileSceneTest, AFailedSaveIsReportedAndTheGameGoesOn)
{
    TSaveProject project;
    // A folder where the file should go: writing it fails.
    std::filesystem::create_directories(project.Root / "Save04.lsd");
    TSaveWatch watch;
    const auto open = OpenSavingAt250(4);
    int saveCount = -1;
    ASSERT_EQ(project.Run({"TestPlay"}, "80 decision\n81\n310 decision\n311\n350 cancel\n351\n", 450,
                          [&](TFormLcfGameMain& game, int64_t frame) {
                              open(game, frame);
                              watch.Hook()(game, frame);
                              saveCount = game.System().SaveCount;
                          }),
              0)
        << project.ErrorOutput;
    // Frame 340 lies between the decision at 310 and the cancel at 350, when the screen is still
    // open and shows the message.
    const TSaveWatch::TFrame& failed = watch.Frames.at(340);
    EXPECT_EQ(failed.Scene, snSaveFile);
    EXPECT_NE(failed.Help.find("Save04.lsd"), std::string::npos) << failed.Help;
    EXPECT_NE(project.ErrorOutput.find("Save04.lsd"), std::string::npos);
    EXPECT_EQ(watch.Last().Scene, snField);
    // The count starts at -1 in this test, so 0 is the game's own value: a save that failed is not
    // counted.
    EXPECT_EQ(saveCount, 0);
}

TEST(SaveFileSceneTest, ASceneNumberWithNothingBehindItEndsTheRunSayingSo)
{
    TSaveProject project;
    const int exitCode = project.Run({"TestPlay"}, "", 200, [](TFormLcfGameMain& game, int64_t frame) {
        // No keys are pressed, so this number alone changes the scene. The run must then end with
        // an error that names it instead of going on to frame 200.
        if (frame == 100)
            game.System().SceneNumber = 42;
    });
    EXPECT_NE(exitCode, 0);
    EXPECT_NE(project.ErrorOutput.find("scene 42"), std::string::npos) << project.ErrorOutput;
}

} // namespace
} // namespace tarnwell
