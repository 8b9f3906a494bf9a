/*
 * Tests the recorder by a round trip: it is told the held buttons and display keys frame by frame,
 * and the file it leaves is then loaded as an input script and asked for the same frames. The
 * file's text is also checked directly for the seed and the number of lines. A second test covers
 * a path that cannot be opened.
 */
#include "media/InputRecorder.h"

#include "core/Errors.h"
#include "media/MultiInput.h"
#include "platform/KeyCodes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tarnwell {
namespace {

namespace vk = platform::vk;

constexpr uint32_t Bit(int button)
{
    return 1u << button;
}

std::string ReadText(const std::string& path)
{
    // A file that does not open gives an empty string.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// What the recorder is told reads back as an input file that holds the same
// buttons at the same frames; only changes and keys make lines.
TEST(InputRecorder, WritesWhatEachFrameSawAsAnInputFile)
{
    testing::TTempFolder folder;
    const std::string path = folder.Path() + "session.txt";
    // One bit for every button: with three buttons this would be 0b111.
    const uint32_t every = (1u << TMultiInput::ButtonCount) - 1;
    {
        // The inner block destroys the recorder before the file is read, so nothing is left
        // unwritten.
        TInputRecorder recorder(path, 4711);
        recorder.Held(0, 0);
        recorder.Held(5, Bit(ibDown));
        recorder.Held(6, Bit(ibDown));
        recorder.Held(9, Bit(ibDown) | Bit(ibDecision));
        recorder.DisplayKey(12, vk::F5); // typed during the wait before frame 12
        recorder.Held(12, Bit(ibDown) | Bit(ibDecision));
        recorder.Held(13, 0);
        // This key comes after its frame's Held call, the one at frame 12 before it; both must
        // land on their own frame.
        recorder.DisplayKey(13, vk::F12);
        recorder.Held(20, every);
        recorder.Held(21, every);
    }
    const std::string text = ReadText(path);
    EXPECT_NE(text.find("# seed 4711\n"), std::string::npos) << text;
    // The calls make four button changes, at frames 5, 9, 13 and 20, and two keys; the repeats at
    // 6, 12 and 21 must add no line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 5 + 1) << text;

    const TInputScript script = TInputScript::LoadFromFile(path);
    EXPECT_EQ(script.HeldAt(4), 0u);
    EXPECT_EQ(script.HeldAt(5), Bit(ibDown));
    // Between changes the last state holds on: frame 8 still has that of frame 5, and frame 30
    // that of frame 20.
    EXPECT_EQ(script.HeldAt(8), Bit(ibDown));
    EXPECT_EQ(script.HeldAt(12), Bit(ibDown) | Bit(ibDecision));
    EXPECT_EQ(script.DisplayKeysAt(12), std::vector<int>{vk::F5});
    EXPECT_EQ(script.HeldAt(13), 0u);
    EXPECT_EQ(script.DisplayKeysAt(13), std::vector<int>{vk::F12});
    EXPECT_EQ(script.HeldAt(30), every);
}

TEST(InputRecorder, AFileThatCannotBeWrittenIsNamed)
{
    testing::TTempFolder folder;
    try {
        TInputRecorder recorder(folder.Path() + "missing/session.txt", 0);
        FAIL() << "no error";
    } catch (const EFileError& error) {
        EXPECT_NE(std::string(error.what()).find("missing/session.txt"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace tarnwell
