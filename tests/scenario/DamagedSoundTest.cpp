// A long run of the demo whose cursor sound is a damaged Ogg file: the title
// cursor moves every 30 frames for 100,000 frames, and the player's memory
// stays flat (a sound that failed once is neither decoded nor lost again).

#include "TitleScenario.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

namespace tarnwell::testing {
namespace {

// The peak resident memory, in kilobytes, of one headless run of `frames`.
// The run happens in a child of a child, so the figure is that run's alone.
long PeakKilobytes(const TScratch& scratch, const std::string& project, const std::string& input, int frames)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const TPlayerRun run = RunPlayer(scratch, project, {"--frames", std::to_string(frames), "--input", input});
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        const long peak = run.ExitCode == 0 ? usage.ru_maxrss : -1;
        const ssize_t written = ::write(channel[1], &peak, sizeof peak);
        ::_exit(written == sizeof peak ? 0 : 1);
    }
    ::close(channel[1]);
    long peak = -1;
    if (::read(channel[0], &peak, sizeof peak) != sizeof peak)
        peak = -1;
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return peak;
}

TEST(DamagedSound, PlayedEveryThirtyFramesForAHundredThousandFramesKeepsMemoryFlat)
{
    TScratch scratch;
    const std::string project = scratch.CopyOfDemo();
    const std::string wave = scratch.Write("tone.wav", AsText(PcmWave(22050, 1, Sine(440, 22050, 1))));
    const std::string ogg = scratch.Path("tone.ogg");
    ASSERT_TRUE(RunFfmpeg("-i " + Quoted(wave) + " -c:a libvorbis " + Quoted(ogg)));
    std::string bytes = AsText(ReadFileBytes(ogg));
    for (size_t i = 28; i < bytes.size(); i += 3)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    scratch.Write("demo/Sound/Cursor.wav", bytes);

    // The title cursor moves down every 30 frames.
    std::string input;
    for (int frame = 30; frame < 100000; frame += 30)
        input += std::to_string(frame) + " down\n" + std::to_string(frame + 1) + "\n";
    const std::string inputFile = scratch.Write("cursor.txt", input);

    const long shortRun = PeakKilobytes(scratch, project, inputFile, 10000);
    const long longRun = PeakKilobytes(scratch, project, inputFile, 100000);
    RecordProperty("peak_kB_after_10000_frames", std::to_string(shortRun));
    RecordProperty("peak_kB_after_100000_frames", std::to_string(longRun));
    ASSERT_GT(shortRun, 0);
    ASSERT_GT(longRun, 0);
    // The first 10,000 frames hold everything start-up needs; 3,000 more
    // plays of the sound may not add more than a few megabytes after them.
    EXPECT_LT(longRun - shortRun, 4 * 1024)
        << "peak after 10,000 frames: " << shortRun << " kB, after 100,000: " << longRun << " kB";

    const TPlayerRun run = RunPlayer(scratch, project, {"--frames", "300", "--input", inputFile});
    EXPECT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    size_t reports = 0;
    for (size_t at = run.ErrorOutput.find("Cursor.wav"); at != std::string::npos;
         at = run.ErrorOutput.find("Cursor.wav", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << run.ErrorOutput;
}

} // namespace
} // namespace tarnwell::testing
