// The automation harness itself: repeatable headless runs and the sound
// recording, on the demo game.
#include "TitleScenario.h"

#include <cmath>

namespace tarnwell::testing {
namespace {

TEST(HarnessTest, HeadlessRunsRepeatToTheByte)
{
    TScratch scratch;
    for (const char* name : {"a.png", "b.png"}) {
        const TPlayerRun run = RunPlayer(scratch, TARNWELL_DEMO_DIR,
                                         {"--frames", "100", "--screenshot", std::string("50:") + scratch.Path(name)});
        ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    }
    const TBytes first = ReadFileBytes(scratch.Path("a.png"));
    EXPECT_EQ(first, ReadFileBytes(scratch.Path("b.png")));
    const TPicture picture = ReadScreenshot(scratch.Path("a.png"));
    EXPECT_EQ(picture.Width(), 320);
    EXPECT_EQ(picture.Height(), 240);
}

TEST(HarnessTest, F12InTheMiddleOfAGameReturnsToTheTitleWithoutTheLogo)
{
    TScratch scratch;
    const std::string input = scratch.Write("input.txt", "300 decision\n301\n500 F12\n900 decision\n901\n");
    const TPlayerRun run = RunPlayer(
        scratch, TARNWELL_DEMO_DIR,
        {"--frames", "1300", "--input", input, "--dump-state", "480:" + scratch.Path("game.json"), "--dump-state",
         "560:" + scratch.Path("reset.json"), "--dump-state", "1290:" + scratch.Path("again.json")});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    EXPECT_EQ(ReadDump(scratch.Path("game.json"))["scene"], 0);
    // 60 frames after the reset the title's commands are open: the logo,
    // which alone takes longer than that, is shown once per run.
    const nlohmann::json reset = ReadDump(scratch.Path("reset.json"));
    EXPECT_EQ(reset["scene"], 6);
    EXPECT_TRUE(reset["title"]["windowOpen"].get<bool>());
    EXPECT_EQ(ReadDump(scratch.Path("again.json"))["scene"], 0);
}

// The 16-bit stereo samples of a WAV file the recorder wrote.
std::vector<int16_t> ReadWaveSamples(const std::string& path)
{
    const TBytes bytes = ReadFileBytes(path);
    EXPECT_GE(bytes.size(), 44u);
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = GetLittleEndian<uint32_t>(bytes.data() + at + 4);
        if (std::string(bytes.begin() + at, bytes.begin() + at + 4) == "data") {
            std::vector<int16_t> samples(std::min<size_t>(size, bytes.size() - at - 8) / 2);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = GetLittleEndian<int16_t>(bytes.data() + at + 8 + 2 * i);
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    ADD_FAILURE() << "no data chunk in " << path;
    return {};
}

TEST(HarnessTest, TheRecordedMixFollowsTheFramesAndCarriesTheTitleMusic)
{
    TScratch scratch;
    const std::string wave = scratch.Path("mix.wav");
    const TPlayerRun run = RunPlayer(scratch, TARNWELL_DEMO_DIR, {"--frames", "600", "--audio-out", wave});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    const std::vector<int16_t> samples = ReadWaveSamples(wave);
    // One frame of 44.1 kHz stereo per frame waited: 600 frames are 10 seconds.
    const double seconds = samples.size() / 2 / 44100.0;
    EXPECT_NEAR(seconds, 10.0, 0.1);
    // The logo is silent; the title's music plays over the last seconds.
    double energy = 0;
    for (size_t i = samples.size() * 3 / 4; i < samples.size(); ++i)
        energy += std::abs(static_cast<double>(samples[i]));
    EXPECT_GT(energy / (samples.size() / 4.0), 50.0);
}

} // namespace
// A session recorded while an input file drives it (walking, the menu, a
// zoom and a reset) replays from its recording to the same states.
TEST(HarnessTest, ARecordedSessionReplaysToTheSameStates)
{
    TScratch scratch;
    const std::string input = scratch.Write(
        "input.txt", "300 decision\n301\n400 down\n430\n450 left\n470 down left\n520\n560 cancel\n561\n"
                     "600 F5\n650 F12\n900 decision\n901\n960 right\n1000\n");
    const std::string recording = scratch.Path("recording.txt");
    const auto run = [&](const std::string& inputFile, const std::string& tag, std::vector<std::string> extra) {
        std::vector<std::string> arguments{"--frames", "1100", "--seed", "31", "--input", inputFile};
        for (int frame : {545, 700, 1050})
            arguments.insert(
                arguments.end(),
                {"--dump-state", std::to_string(frame) + ":" + scratch.Path(tag + std::to_string(frame) + ".json")});
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const TPlayerRun result = RunPlayer(scratch, TARNWELL_DEMO_DIR, arguments);
        ASSERT_EQ(result.ExitCode, 0) << result.ErrorOutput;
    };
    run(input, "live", {"--record", recording});
    run(recording, "replay", {});
    const TBytes bytes = ReadFileBytes(recording);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("# seed 31\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" F12\n"), std::string::npos) << text;
    for (int frame : {545, 700, 1050}) {
        const nlohmann::json live = ReadDump(scratch.Path("live" + std::to_string(frame) + ".json"));
        EXPECT_EQ(live, ReadDump(scratch.Path("replay" + std::to_string(frame) + ".json"))) << "frame " << frame;
    }
    // The recorded reset took the replay back to the title.
    EXPECT_EQ(ReadDump(scratch.Path("replay700.json"))["scene"], 6);
}

} // namespace tarnwell::testing
