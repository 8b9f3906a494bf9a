/*
 * Feeds small ini texts to the settings reader and checks both what it stores and what it
 * complains about. ReadSettings gathers the reported lines beside the settings, so a test can tell
 * a refused value from an accepted one, and KeysOf picks one button's codes out of the key or
 * controller lists. Further tests check that the help text mentions the settings and that key
 * names and key codes convert both ways.
 */
#include "game/Settings.h"

#include "media/MultiInput.h"
#include "platform/IniFile.h"
#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwell {
namespace {

namespace vk = platform::vk;

// The outcome of one read. Reports keeps the order in which the lines were reported, and the tests
// index it by position.
struct TRead {
    TPlayerSettings Settings;
    std::vector<std::string> Reports;
};

TRead ReadSettings(const std::string& text)
{
    TRead read;
    // The callback adds to read.Reports while Read is still running. The assignment afterwards
    // replaces only the Settings member, so the reports survive it.
    read.Settings = TPlayerSettings::Read(platform::TIniFile::Parse(text),
                                          [&read](const std::string& line) { read.Reports.push_back(line); });
    return read;
}

// Answers the codes of the first entry for the button, or an empty list if it has none. An empty
// answer therefore covers both a missing entry and one without codes.
std::vector<int> KeysOf(const std::vector<std::pair<int, std::vector<int>>>& lists, int button)
{
    for (const auto& [which, codes] : lists)
        if (which == button)
            return codes;
    return {};
}

TEST(Settings, MissingFileAndEmptyValuesGiveTheDefaults)
{
    // An empty value counts as not set: WindowScale= is not refused as a bad number but silently
    // leaves the default of 2.
    const TRead read = ReadSettings("[Zephrine]\nRuntimePackagePath=\n[Tarnwell]\nFont=\nWindowScale=\n");
    EXPECT_TRUE(read.Reports.empty());
    EXPECT_EQ(read.Settings.WindowScale, 2);
    EXPECT_TRUE(read.Settings.FullScreen);
    EXPECT_FALSE(read.Settings.Smoothing);
    EXPECT_EQ(read.Settings.MusicVolume, 100);
    EXPECT_EQ(read.Settings.SoundVolume, 100);
    EXPECT_EQ(read.Settings.ScreenshotKey, vk::F10);
    EXPECT_EQ(read.Settings.FastForwardKey, vk::Tab);
    EXPECT_TRUE(read.Settings.Font.empty());
    EXPECT_TRUE(read.Settings.Keys.empty());
    EXPECT_TRUE(read.Settings.ControllerButtons.empty());
}

// Every key of [Tarnwell] with a value it takes and one it refuses; a
// refused value is reported once, naming the key and the value, and the
// default stays.
TEST(Settings, EachKeyTakesGoodValuesAndRefusesBadOnes)
{
    // The path settings refuse a file that does not exist, so their good value has to be a real
    // one. Its contents play no part, which is why a text file will do.
    const std::string existing = std::string(TARNWELL_SOURCE_DIR) + "/README.md";
    struct TCase {
        const char* Key;
        std::string Good;
        std::string Bad;
        std::function<bool(const TPlayerSettings&)> TookGood;
        std::function<bool(const TPlayerSettings&)> IsDefault;
    };
    // Every good value differs from the default, so TookGood cannot pass when a value was merely
    // ignored. The numbers probe the limits: a scale of 1 or 6 is taken, 0 or 7 refused, and
    // volumes of -1 and 101 are refused. F5 and F12 are refused here although function keys have
    // names.
    const TCase cases[] = {
        {"WindowScale", "6", "7", [](auto& s) { return s.WindowScale == 6; },
         [](auto& s) { return s.WindowScale == 2; }},
        {"WindowScale", "1", "two", [](auto& s) { return s.WindowScale == 1; },
         [](auto& s) { return s.WindowScale == 2; }},
        {"WindowScale", "3", "0", [](auto& s) { return s.WindowScale == 3; },
         [](auto& s) { return s.WindowScale == 2; }},
        {"FullScreen", "off", "maybe", [](auto& s) { return !s.FullScreen; }, [](auto& s) { return s.FullScreen; }},
        {"Smoothing", "on", "2x", [](auto& s) { return s.Smoothing; }, [](auto& s) { return !s.Smoothing; }},
        {"MusicVolume", "0", "101", [](auto& s) { return s.MusicVolume == 0; },
         [](auto& s) { return s.MusicVolume == 100; }},
        {"SoundVolume", "55", "-1", [](auto& s) { return s.SoundVolume == 55; },
         [](auto& s) { return s.SoundVolume == 100; }},
        {"SoundFont", existing, "/no/such.sf2", [&](auto& s) { return s.SoundFont == existing; },
         [](auto& s) { return s.SoundFont.empty(); }},
        {"Font", "Noto Sans Mono:style=Bold", "/no/such/font.ttf",
         [](auto& s) { return s.Font == "Noto Sans Mono:style=Bold"; }, [](auto& s) { return s.Font.empty(); }},
        {"Font", existing, "./missing.otf", [&](auto& s) { return s.Font == existing; },
         [](auto& s) { return s.Font.empty(); }},
        {"ControllerDatabase", existing, "/no/gamecontrollerdb.txt",
         [&](auto& s) { return s.ControllerDatabase == existing; },
         [](auto& s) { return s.ControllerDatabase.empty(); }},
        {"ScreenshotKey", "p", "F5", [](auto& s) { return s.ScreenshotKey == 'P'; },
         [](auto& s) { return s.ScreenshotKey == vk::F10; }},
        {"ScreenshotKey", "PrintScreen", "Jump", [](auto& s) { return s.ScreenshotKey == vk::Snapshot; },
         [](auto& s) { return s.ScreenshotKey == vk::F10; }},
        {"FastForwardKey", "Backspace", "F12", [](auto& s) { return s.FastForwardKey == vk::Back; },
         [](auto& s) { return s.FastForwardKey == vk::Tab; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " good " + c.Good + " bad " + c.Bad);
        // The good text has a lower-case section name and spaces around the equals sign, the bad
        // one has neither, so both spellings of the section are covered.
        const TRead good = ReadSettings("[tarnwell]\n" + std::string(c.Key) + " = " + c.Good + "\n");
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(good.Reports.empty()) << good.Reports.front();
        EXPECT_TRUE(c.TookGood(good.Settings));

        const TRead bad = ReadSettings("[Tarnwell]\n" + std::string(c.Key) + "=" + c.Bad + "\n");
        // This must be an ASSERT: the lines below read Reports[0], which does not exist if nothing
        // was reported.
        ASSERT_EQ(bad.Reports.size(), 1u);
        EXPECT_NE(bad.Reports[0].find(c.Key), std::string::npos) << bad.Reports[0];
        // The value is searched for with its quotes, so a bare 0 or 7 elsewhere in the line cannot
        // satisfy the check.
        EXPECT_NE(bad.Reports[0].find("\"" + c.Bad + "\""), std::string::npos) << bad.Reports[0];
        EXPECT_TRUE(c.IsDefault(bad.Settings));
    }
}

TEST(Settings, UnknownKeysAreReportedAndTheRestIsRead)
{
    const TRead read = ReadSettings("[Tarnwell]\nWindowScal=3\nSmoothing=yes\n[Keys]\njump=Space\n"
                                    "mouse-left=A\n[Controller]\nmouse-right=a\n");
    // One report for each refused line, in the order of the text. The accepted Smoothing=yes among
    // them adds none.
    ASSERT_EQ(read.Reports.size(), 4u);
    EXPECT_NE(read.Reports[0].find("WindowScal"), std::string::npos);
    EXPECT_NE(read.Reports[1].find("jump"), std::string::npos);
    EXPECT_NE(read.Reports[2].find("mouse-left"), std::string::npos);
    EXPECT_NE(read.Reports[3].find("mouse-right"), std::string::npos);
    EXPECT_TRUE(read.Settings.Smoothing);
    EXPECT_EQ(read.Settings.WindowScale, 2);
}

TEST(Settings, KeyMapTakesSeveralKeysPerButton)
{
    // Commas and runs of spaces both separate key names, and letter case does not matter: "s
    // numpad2 DOWN" gives 'S', Numpad0 + 2 and Down, in the order written.
    const TRead read = ReadSettings("[Keys]\n"
                                    "decision = Enter, Space  Z\n"
                                    "down=s numpad2 DOWN\n"
                                    "plus=Equals\n"
                                    "cancel=Escape Q W E R T Y U I\n" // nine keys: one too many
                                    "up=W Hyper\n");
    ASSERT_EQ(read.Reports.size(), 2u);
    EXPECT_NE(read.Reports[0].find("cancel"), std::string::npos);
    EXPECT_NE(read.Reports[1].find("\"Hyper\""), std::string::npos);
    EXPECT_EQ(KeysOf(read.Settings.Keys, ibDecision), (std::vector<int>{vk::Return, vk::Space, 'Z'}));
    EXPECT_EQ(KeysOf(read.Settings.Keys, ibDown), (std::vector<int>{'S', vk::Numpad0 + 2, vk::Down}));
    EXPECT_EQ(KeysOf(read.Settings.Keys, ibPlus), (std::vector<int>{vk::OemPlus}));
    // A faulty line is dropped whole. Neither the first eight keys of cancel nor the valid W of up
    // is kept.
    EXPECT_TRUE(KeysOf(read.Settings.Keys, ibCancel).empty());
    EXPECT_TRUE(KeysOf(read.Settings.Keys, ibUp).empty());
}

TEST(Settings, ControllerMapNamesPadButtons)
{
    // Names turn into button numbers that count from 1: A is 1, b 2, Y 4, leftshoulder 5 and start
    // 8. A plain number such as 12 is taken as it is, but 33 is refused.
    const TRead read = ReadSettings("[Controller]\ndecision=A start\ncancel=b Y\nshift=leftshoulder\n"
                                    "ctrl=12\nmenu=x\n0=33\n");
    ASSERT_EQ(read.Reports.size(), 2u);
    EXPECT_NE(read.Reports[0].find("menu"), std::string::npos);
    EXPECT_NE(read.Reports[1].find("\"33\""), std::string::npos);
    EXPECT_EQ(KeysOf(read.Settings.ControllerButtons, ibDecision), (std::vector<int>{1, 8}));
    EXPECT_EQ(KeysOf(read.Settings.ControllerButtons, ibCancel), (std::vector<int>{2, 4}));
    EXPECT_EQ(KeysOf(read.Settings.ControllerButtons, ibShift), (std::vector<int>{5}));
    EXPECT_EQ(KeysOf(read.Settings.ControllerButtons, ibCtrl), (std::vector<int>{12}));
}

TEST(Settings, HelpNamesEveryKey)
{
    const std::string help = TPlayerSettings::Help();
    for (const char* key : {"WindowScale", "FullScreen", "Smoothing", "MusicVolume", "SoundVolume", "SoundFont", "Font",
                            "ControllerDatabase", "ScreenshotKey", "FastForwardKey", "[Keys]", "[Controller]"})
        EXPECT_NE(help.find(key), std::string::npos) << key;
}

TEST(KeyNames, ReadBackAsTheSameKey)
{
    // Codes without a name are skipped. The loop starts at 1 because 0 is the answer for a name
    // that is not known.
    for (int code = 1; code < vk::Count; ++code) {
        const std::string name = platform::VirtualKeyName(code);
        if (!name.empty()) {
            EXPECT_EQ(platform::VirtualKeyFromName(name), code) << name;
        }
    }
    // The function keys have consecutive codes, so F24 lies 23 past F1. F25 and Numpad10 fall just
    // outside their rows and must give 0, not the code of some neighbouring key.
    EXPECT_EQ(platform::VirtualKeyFromName("f24"), vk::F1 + 23);
    EXPECT_EQ(platform::VirtualKeyFromName("F25"), 0);
    EXPECT_EQ(platform::VirtualKeyFromName("Numpad10"), 0);
    EXPECT_EQ(platform::VirtualKeyFromName("esc"), vk::Escape);
    EXPECT_EQ(platform::VirtualKeyFromName("LeftAlt"), 0);
}

} // namespace
} // namespace tarnwell
