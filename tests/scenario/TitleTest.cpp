// The demo game's start: the logo, the title with its three commands, the
// cursor, new game, and continue with and without a save.

#include "scenario/TitleScenario.h"

#include "game/Logo.h"
#include "platform/FontRasterizer.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

namespace tarnwell {
namespace {

using namespace testing;

// The demo's terms are "New Game", "Continue" and "Quit": a window 64 wide at
// (128, 148). Item k's cursor has its top-left corner at (132, 156 + 16k).
constexpr int CursorLeft = 132;
constexpr int FirstCursorTop = 156;
constexpr int TextLeft = 136;
constexpr int TextWidth = 50;

// The demo skin's colours (tools/demo-art/SystemArt.cpp): both cursor
// blink frames, and the lower shade of text colours 0 and 3.
bool IsCursorOutline(const uint8_t* rgb)
{
    return SameOnBoard(rgb, 255, 255, 255) || SameOnBoard(rgb, 120, 132, 200);
}
int NormalTextPixels(const TPicture& shot, int item)
{
    return CountColor(shot, TextLeft, FirstCursorTop + 16 * item, TextWidth, 16, 196, 200, 224);
}
int DisabledTextPixels(const TPicture& shot, int item)
{
    return CountColor(shot, TextLeft, FirstCursorTop + 16 * item, TextWidth, 16, 150, 150, 160);
}
int CursorRow(const TPicture& shot)
{
    int row = -1;
    for (int k = 0; k < 3; ++k)
        if (IsCursorOutline(PixelAt(shot, CursorLeft, FirstCursorTop + 16 * k)))
            row = row == -1 ? k : -2;
    return row;
}

// The title is ready from about frame 175 on (20 frames of reset, the logo,
// the title's fade-in and the window opening).
constexpr int TitleReady = 250;

TEST(TitleScenarioTest, LogoThenTitleWhoseCursorFollowsTheKeysThenNewGame)
{
    TScratch scratch;
    const std::string input = scratch.Write("input.txt", "260 down\n261\n280 down\n281\n300 up\n301\n"
                                                         "320 up\n321\n340 decision\n341\n");
    const TPlayerRun run = RunPlayer(
        scratch, TARNWELL_DEMO_DIR,
        {"--frames", "520", "--input", input, "--screenshot", "60:" + scratch.Path("logo.png"), "--screenshot",
         "250:" + scratch.Path("row0.png"), "--screenshot", "270:" + scratch.Path("row1.png"), "--screenshot",
         "290:" + scratch.Path("row2.png"), "--screenshot", "330:" + scratch.Path("back.png"), "--dump-state",
         "250:" + scratch.Path("title.json"), "--dump-state", "520:" + scratch.Path("field.json")});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;

    // Our own logo, shown at full brightness, pixel for pixel.
    const TPicture logo = LogoPicture();
    const TPicture logoShot = ReadScreenshot(scratch.Path("logo.png"));
    int mismatches = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const TPaletteEntry& colour = logo.Palette[logo.ScanLine(y)[x]];
            mismatches += !SameOnBoard(PixelAt(logoShot, x, y), colour.Red, colour.Green, colour.Blue);
        }
    EXPECT_EQ(mismatches, 0);

    EXPECT_EQ(ReadDump(scratch.Path("title.json"))["scene"], 6);
    EXPECT_EQ(CursorRow(ReadScreenshot(scratch.Path("row0.png"))), 0);
    EXPECT_EQ(CursorRow(ReadScreenshot(scratch.Path("row1.png"))), 1);
    EXPECT_EQ(CursorRow(ReadScreenshot(scratch.Path("row2.png"))), 2);
    EXPECT_EQ(CursorRow(ReadScreenshot(scratch.Path("back.png"))), 0);

    const nlohmann::json field = ReadDump(scratch.Path("field.json"));
    EXPECT_EQ(field["scene"], 0);
}

TEST(TitleScenarioTest, ContinueIsGreyAndRefusedWithoutSavesAndLoadsWithOne)
{
    const std::string input = "260 down\n261\n280 decision\n281\n";
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "with a save" : "without saves");
        TScratch scratch;
        const std::string project = scratch.CopyOfDemo();
        if (saved)
            WriteProjectFile(project + "/Save04.lsd",
                             {{"kind", "save"}, {"data", {{"header", {{"timeStamp", 46000.25}}}}}});
        const TPlayerRun run = RunPlayer(scratch, project,
                                         {"--frames", "340", "--input", scratch.Write("input.txt", input),
                                          "--screenshot", std::to_string(TitleReady) + ":" + scratch.Path("title.png"),
                                          "--dump-state", "340:" + scratch.Path("after.json")});
        ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
        const TPicture shot = ReadScreenshot(scratch.Path("title.png"));
        EXPECT_GT(NormalTextPixels(shot, 0), 20) << "new game is always offered";
        EXPECT_EQ(DisabledTextPixels(shot, 0), 0);
        if (saved) {
            EXPECT_GT(NormalTextPixels(shot, 1), 20);
            EXPECT_EQ(DisabledTextPixels(shot, 1), 0);
        } else {
            EXPECT_EQ(NormalTextPixels(shot, 1), 0);
            EXPECT_GT(DisabledTextPixels(shot, 1), 20);
        }
        EXPECT_EQ(ReadDump(scratch.Path("after.json"))["scene"], saved ? 5 : 6);
    }
}

// A window whose first line is Japanese (Shift-JIS, chosen by the project's
// ini) and whose second is Western. The screenshot is kept for looking at
// when TARNWELL_KEEP_SCREENSHOTS names a folder.
TEST(TitleScenarioTest, JapaneseAndWesternCommandsShareTheWindow)
{
    TScratch scratch;
    const std::string project = scratch.CopyOfDemo();
    std::ifstream source(std::string(TARNWELL_SOURCE_DIR) + "/demo/Database.json");
    TJson database = TJson::parse(source);
    // "はじめから" (from the beginning): five two-byte characters.
    database["data"]["terms"]["newGame"] = {{"bytes", "82cd82b682df82a982e7"}};
    WriteProjectFile(project + "/TARNWELL_RT.ldb", database);
    std::ofstream(project + "/TARNWELL_RT.ini", std::ios::app) << "Encoding=CP932\n";

    const std::string shotPath = scratch.Path("mixed.png");
    const TPlayerRun run = RunPlayer(scratch, project, {"--frames", "250", "--screenshot", "250:" + shotPath});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    if (const char* keep = std::getenv("TARNWELL_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(shotPath, std::string(keep) + "/title-japanese-western.png",
                                   std::filesystem::copy_options::overwrite_existing);

    // The window is 6 x 10 + 16 = 76 wide at x 122; the Japanese line is ten
    // bytes (60 pixels) and reaches well past where eight bytes would end.
    const TPicture shot = ReadScreenshot(shotPath);
    auto textColumns = [&](int row) {
        int last = -1;
        for (int x = 130; x < 198; ++x)
            for (int y = 156 + 16 * row; y < 172 + 16 * row; ++y)
                if (SameOnBoard(PixelAt(shot, x, y), 196, 200, 224) || SameOnBoard(PixelAt(shot, x, y), 255, 255, 255))
                    last = x;
        return last;
    };
    EXPECT_GT(textColumns(0), 130 + 6 * 8);
    EXPECT_GT(textColumns(2), 130) << "the Western line is drawn too";
}

// The UTF-8 text in a code page, as hex bytes for the project's JSON.
std::string HexIn(const std::string& utf8, const char* encoding)
{
    const std::string command = "printf %s " + Quoted(utf8) + " | iconv -f UTF-8 -t " + encoding + " | od -An -tx1";
    std::string hex;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        for (int c; (c = std::fgetc(pipe)) != EOF;)
            if (std::isxdigit(c))
                hex += static_cast<char>(c);
        pclose(pipe);
    }
    return hex;
}

// The share of the glyph's lit pixels that the picture shows in the text's
// colours, with the glyph's cell at the best place near (left, top).
double GlyphShown(const TPicture& shot, const platform::TGlyphMask& glyph, int left, int top)
{
    int lit = 0;
    int best = 0;
    for (int dy = -2; dy <= 4; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int shown = 0;
            lit = 0;
            for (int y = 0; y < glyph.Height; ++y)
                for (int x = 0; x < glyph.Width; ++x) {
                    if (!glyph.Lit(x, y))
                        continue;
                    ++lit;
                    const uint8_t* rgb = PixelAt(shot, left + dx + x, top + dy + y);
                    shown += SameOnBoard(rgb, 196, 200, 224) || SameOnBoard(rgb, 255, 255, 255);
                }
            best = std::max(best, shown);
        }
    return lit ? double(best) / lit : 0;
}

std::string Unhexed(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Chinese and Korean games: the hero's name and title tell the code page,
// and the first title command, five full-width characters, is drawn with
// each character's own glyph, those the Japanese face lacks (咧, Hangul)
// from a fallback face.
TEST(TitleScenarioTest, ChineseAndKoreanCommandsAreDrawnWhole)
{
    struct Case {
        const char* encoding;
        const char* hero;
        const char* title;
        std::u32string_view command;
    };
    const Case cases[] = {
        {"CP950", "勇者", "旅行者", U"開新遊戲咧"},
        {"CP949", "용사", "여행자", U"새게임시작"},
    };
    platform::TFontRasterizer font;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        TScratch scratch;
        const std::string project = scratch.CopyOfDemo();
        std::ifstream source(std::string(TARNWELL_SOURCE_DIR) + "/demo/Database.json");
        TJson database = TJson::parse(source);
        database["data"]["heroes"][0]["name"] = {{"bytes", HexIn(c.hero, c.encoding)}};
        database["data"]["heroes"][0]["title"] = {{"bytes", HexIn(c.title, c.encoding)}};
        const std::string command = HexIn(platform::Utf32ToUtf8(c.command), c.encoding);
        ASSERT_EQ(command.size(), 20u) << "five two-byte characters";
        database["data"]["terms"]["newGame"] = {{"bytes", command}};
        WriteProjectFile(project + "/TARNWELL_RT.ldb", database);

        const std::string shotPath = scratch.Path("title.png");
        const TPlayerRun run = RunPlayer(scratch, project, {"--frames", "250", "--screenshot", "250:" + shotPath});
        ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
        if (const char* keep = std::getenv("TARNWELL_KEEP_SCREENSHOTS"))
            std::filesystem::copy_file(shotPath, std::string(keep) + "/title-" + c.encoding + ".png",
                                       std::filesystem::copy_options::overwrite_existing);

        // Ten bytes make the window 76 wide at x 122; the first line's
        // characters are 12 pixels apart from x 130.
        const TPicture shot = ReadScreenshot(shotPath);
        for (size_t cell = 0; cell < c.command.size(); ++cell) {
            const platform::TGlyphMask& glyph = font.Render(c.command[cell]);
            EXPECT_GT(std::count(glyph.Bits.begin(), glyph.Bits.end(), 1), 10) << "no face has character " << cell + 1;
            EXPECT_GE(GlyphShown(shot, glyph, 130 + 12 * int(cell), 158), 0.9) << "character " << cell + 1;
        }
    }
}

// A title in the game's code page names the game in UTF-8 wherever it
// shows: here as the caption of an error on standard error.
TEST(TitleScenarioTest, TheGameTitleIsShownInUtf8)
{
    struct Case {
        const char* encoding;
        const char* title;
        std::vector<std::string> options;
        const char* iniEncoding;
    };
    const Case cases[] = {
        {"CP932", "勇者の旅", {"--encoding", "CP932"}, nullptr},
        {"CP950", "魔法之旅", {}, nullptr}, // told by the hero's name below
        {"CP949", "용사의 모험", {}, "CP949"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        TScratch scratch;
        const std::string project = scratch.CopyOfDemo();
        std::string ini = "[TARNWELL_RT]\nGameTitle=" + Unhexed(HexIn(c.title, c.encoding)) + "\nFullPackageFlag=1\n";
        if (c.iniEncoding)
            ini += std::string("Encoding=") + c.iniEncoding + "\n";
        std::ofstream(project + "/TARNWELL_RT.ini", std::ios::binary) << ini;
        std::ifstream source(std::string(TARNWELL_SOURCE_DIR) + "/demo/Database.json");
        TJson database = TJson::parse(source);
        database["data"]["heroes"][0]["name"] = {{"bytes", HexIn("勇者之劍", c.encoding)}};
        WriteProjectFile(project + "/TARNWELL_RT.ldb", database);

        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--input", scratch.Write("bad.txt", "1 jump\n"), "--frames", "10"});
        const TPlayerRun run = RunPlayer(scratch, project, arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.ErrorOutput.rfind(std::string(c.title) + ": Input file", 0), 0u) << run.ErrorOutput;
    }
}

// A Western game names its files in Windows-1252; reports name them in UTF-8.
TEST(TitleScenarioTest, MissingAssetsAreReportedInUtf8)
{
    TScratch scratch;
    const std::string project = scratch.CopyOfDemo();
    std::ifstream source(std::string(TARNWELL_SOURCE_DIR) + "/demo/Database.json");
    TJson database = TJson::parse(source);
    database["data"]["heroes"][0]["name"] = {{"bytes", "4afc7267656e"}};    // Jürgen
    database["data"]["system"]["titlePicture"] = {{"bytes", "57fc737465"}}; // Wüste
    WriteProjectFile(project + "/TARNWELL_RT.ldb", database);

    const TPlayerRun run = RunPlayer(scratch, project, {"--placeholders", "--frames", "250"});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    EXPECT_NE(run.ErrorOutput.find("the picture \"Title/W\xC3\xBCste\" was not found"), std::string::npos)
        << run.ErrorOutput;
}

} // namespace
} // namespace tarnwell
