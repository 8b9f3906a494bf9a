// Game folders come from strangers. Each case below is a crafted file a
// hostile author could ship; the player must answer it with a clear message
// naming the file, or play on within bounds, in limited memory and time.

#include "core/AssetLookup.h"
#include "core/ReplaceFile.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "data/SaveFile.h"
#include "game/SaveData.h"
#include "graphics/AssetPictures.h"
#include "graphics/AuroraSheet.h"
#include "media/Sonorra.h"
#include "platform/movie/MovieDecoder.h"
#include "world/LGD_System.h"

#include "support/AudioFixtures.h"
#include "support/BoundedRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwell {
namespace {

namespace fs = std::filesystem;
using testing::TTempFolder;

constexpr size_t kMegabyte = 1024 * 1024;

// A file of `size` bytes that takes no room on disk.
void WriteSparse(const std::string& path, uint64_t size)
{
    // An ofstream fails without a word when its folder is missing, so the subfolder comes first.
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the file exists with one byte
    // before resize_file stretches it; the added part reads as zeros.
    std::ofstream(path, std::ios::binary).put('\x0B');
    fs::resize_file(path, size);
}

// Opening a FIFO for reading blocks until somebody opens it for writing, which nobody does here. A
// loader that opens it without looking at the file type first would hang until the time limit.
void MakeFifo(const std::string& path)
{
    fs::create_directories(fs::path(path).parent_path());
    ::mkfifo(path.c_str(), 0600);
}

// A relative target counts from the folder that holds the link, not from the working folder:
// "../Music/Bell.wav" in Sound leads to Music/Bell.wav of the same project.
void Link(const std::string& target, const std::string& path)
{
    fs::create_directories(fs::path(path).parent_path());
    fs::create_symlink(target, path);
}

// What the sound library reports while the game's system state plays
// `name` as a sound (or as music) and a second of game frames is mixed.
std::string Play(const std::string& project, const std::string& name, bool music)
{
    // The sound library gets pointers to assets and, through the callback, to reports, so both are
    // declared before it and outlive it.
    const TAssetLookup assets(project, "");
    std::string reports;
    TSonorraOptions options;
    options.Output = soOffline;
    options.Assets = &assets;
    options.Report = [&](const std::string& message) { reports += message + "\n"; };
    TSonorra sound(options);
    sound.Create();
    sound.InitWave();
    TLcfSystem database;
    TLcfgSystem system;
    system.SetDataBaseSystem(&database);
    system.AttachPlayback(&sound, &assets, {});
    // The name is played twice, at frames 0 and 30, so a repeated request for the same file is
    // covered as well.
    for (int frame = 0; frame < 60; ++frame) {
        if (frame % 30 == 0) {
            if (music) {
                TLcfMusic song;
                song.Name = name;
                system.PlayMusic(song, true);
            } else {
                TLcfSound effect;
                effect.Name = name;
                system.PlaySound(effect);
            }
        }
        sound.MixFrame();
    }
    return reports;
}

// A damaged Ogg Vorbis file: a real one with its middle overwritten.
std::string DamagedOgg(const TTempFolder& scratch)
{
    const std::string wave = scratch.Write("tone.wav",
                                           testing::AsText(testing::PcmWave(22050, 1, testing::Sine(440, 22050, 1))));
    const std::string ogg = scratch.Path() + "tone.ogg";
    // When ffmpeg fails the result is empty, and the case then writes an empty sound file.
    if (!testing::RunFfmpeg("-i " + wave + " -c:a libvorbis " + ogg))
        return {};
    std::string bytes;
    {
        std::ifstream in(ogg, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The first 200 bytes stay as they are, so the file still begins like a real Ogg file and the
    // damage turns up later. XOR with a value other than zero changes each byte it touches.
    for (size_t i = 200; i < bytes.size(); i += 3)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    return bytes;
}

// Ten hours of silence in a few hundred kilobytes of FLAC would be 12 GB
// decoded whole; one hour at 8 kHz already fills 230 MB.
std::string LongSilentFlac(const TTempFolder& scratch)
{
    const std::string flac = scratch.Path() + "silence.flac";
    if (!testing::RunFfmpeg("-f lavfi -i anullsrc=r=8000:cl=mono -t 3600 -c:a flac " + flac))
        return {};
    std::ifstream in(flac, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A song that loops one tick at a microsecond per quarter note, at the
// finest resolution a file can give, with its loop crowded with notes.
std::string InstantLoopSong(int notes)
{
    // 0x7FFF is 32767 ticks to the quarter note, so at one microsecond a quarter a tick lasts
    // 1/32767 of a microsecond. A player that followed the loop literally would go round it about
    // 32.8 billion times for a second of music.
    platform::TMidiFileWriter song(0x7FFF, 1);
    song.Tempo(0, 0, 1);
    song.LoopPoint(0, 0);
    for (int i = 0; i < notes; ++i)
        song.Note(0, 0, 0, 60 + i % 12, 100, 1);
    song.End(0, 1);
    return testing::AsText(song.Bytes());
}

// One row of the table below. Prepare runs in the test itself, before any limit applies, while Act
// runs inside RunBounded with the second folder as its working folder.
struct THostileCase {
    const char* Name;
    // Lays out the crafted files in the project folder.
    std::function<void(const TTempFolder& project, const TTempFolder& outside)> Prepare;
    // What the player says about them.
    std::function<std::string(const std::string& project)> Act;
    // Every text must appear in what it says; an empty list means it must
    // say nothing at all.
    std::vector<std::string> Expected;
};

// An exception from the load is not caught here, so its message has to reach the test through
// RunBounded. The empty return is reached only when the load raised no error, and it adds no text
// of its own. The other loaders below work the same way.
std::string LoadDatabase(const std::string& project)
{
    TLcfDataBase database;
    database.LoadDataBase(project);
    return {};
}

std::string LoadMapTree(const std::string& project)
{
    TLcfMapTree tree;
    tree.LoadMapTree(project);
    return {};
}

// Map 1 is the file Map0001.lmu that the case lays out.
std::string LoadMap(const std::string& project)
{
    TLcfMap map;
    map.LoadMap(project, 1);
    return {};
}

// The last constructor argument says the project is not read-only, which keeps slot 1 at
// Save01.lsd in the project folder instead of the user's data folder.
std::string LoadSave(const std::string& project)
{
    TLcfgSaveData save(project, "Hostile", false);
    save.LoadSlot(1);
    return {};
}

std::string LoadCharSet(const std::string& project)
{
    const TAssetLookup assets(project, "");
    TAssetPictures pictures(assets);
    TAuroraSheet sheet;
    pictures.LoadSheet(sheet, "CharSet", "Hero");
    return {};
}

// The decoder gets a full path and no asset lookup is involved, so the check for a regular file
// has to happen in the decoder or below it.
std::string OpenMovie(const std::string& project)
{
    platform::TMovieDecoder movie(project + "Movie/Intro.avi", {});
    return {};
}

// Saves over an old save under a file-size limit smaller than the new one.
std::string SaveOverLimit(const std::string& project)
{
    // The old save is written before the limit is lowered. Its 100 bytes fit under the 1000
    // allowed and the 5000 new ones do not, so only the second ReplaceFile can fail on size. The
    // limit is not put back, since only reading follows.
    const std::string path = project + "Save01.lsd";
    ReplaceFile(path, std::string(100, 'o'));
    const rlimit small{1000, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string said;
    try {
        ReplaceFile(path, std::string(5000, 'n'));
    } catch (const EFileError& error) {
        said = error.what();
    }
    std::ifstream in(path, std::ios::binary);
    const std::string kept(std::istreambuf_iterator<char>(in), {});
    // The file is read again after the failure, so the verdict rests on what is on disk and not on
    // the error message.
    return said + (kept == std::string(100, 'o') ? " [old save intact]" : " [old save lost]");
}

// Saves into a slot whose last save was killed half-way.
std::string SaveAfterKill(const std::string& project)
{
    // The leftover has the name of the target, a dot and six more characters. Saving slot 1 has to
    // clear away its own leftover and leave the one of slot 2 alone.
    ReplaceFile(project + "Save01.lsd", std::string("new"));
    std::string left;
    // A space follows each name, so the expected text "Save01.lsd " matches the finished save only
    // and not Save01.lsd.a1B2c3.
    for (const auto& entry : fs::directory_iterator(project))
        left += entry.path().filename().string() + " ";
    return left + (fs::exists(project + "Save01.lsd.a1B2c3") ? "[stale temporary kept]" : "[stale temporary gone]");
}

// The 1 GB and 3 GB files are far above the 256 MB a run may use, so a loader must compare the
// size with its limit before it reads the content. The expected texts are fragments of the
// message: mostly the file name, and where it matters the reason.
const THostileCase kCases[] = {
    {"database that is a FIFO",
     [](auto& p, auto&) { MakeFifo(p.Path() + "TARNWELL_RT.ldb"); },
     LoadDatabase,
     {"TARNWELL_RT.ldb", "not a regular file"}},
    {"database with a 3 GB sparse tail",
     [](auto& p, auto&) { WriteSparse(p.Path() + "TARNWELL_RT.ldb", 3ull << 30); },
     LoadDatabase,
     {"TARNWELL_RT.ldb", "more than the 64 MB a database file may have"}},
    {"database that is a folder",
     [](auto& p, auto&) { fs::create_directories(p.Path() + "TARNWELL_RT.ldb"); },
     LoadDatabase,
     {"TARNWELL_RT.ldb", "it is a folder, not a file"}},
    {"map tree linked to /dev/zero",
     [](auto& p, auto&) { Link("/dev/zero", p.Path() + "TARNWELL_RT.lmt"); },
     LoadMapTree,
     {"TARNWELL_RT.lmt", "not a regular file"}},
    {"map of 1 GB",
     [](auto& p, auto&) { WriteSparse(p.Path() + "Map0001.lmu", 1ull << 30); },
     LoadMap,
     {"Map0001.lmu", "more than the 32 MB a map file may have"}},
    {"save of 1 GB",
     [](auto& p, auto&) { WriteSparse(p.Path() + "Save01.lsd", 1ull << 30); },
     LoadSave,
     {"Save01.lsd", "more than the 32 MB a save file may have"}},
    {"picture of 1 GB",
     [](auto& p, auto&) { WriteSparse(p.Path() + "CharSet/Hero.png", 1ull << 30); },
     LoadCharSet,
     {"Hero.png", "more than the 32 MB a picture file may have"}},
    {"picture linked to a file outside the game",
     [](auto& p, auto& o) { Link(o.Write("secret.png", "private"), p.Path() + "CharSet/Hero.png"); },
     LoadCharSet,
     {"CharSet/Hero", "was not found"}},
    {"damaged picture",
     [](auto& p, auto&) { p.Write("CharSet/Hero.png", "\x89PNG\r\n\x1a\n broken"); },
     LoadCharSet,
     {"Hero.png"}},
    {"movie that is a FIFO",
     [](auto& p, auto&) { MakeFifo(p.Path() + "Movie/Intro.avi"); },
     OpenMovie,
     {"Intro.avi", "not a regular file"}},
    {"sound named /dev/zero",
     [](auto&, auto&) {},
     [](auto& p) { return Play(p, "/dev/zero", false); },
     {"/dev/zero", "not in the game's folders"}},
    {"sound named ../../../../../../dev/urandom",
     [](auto&, auto&) {},
     [](auto& p) { return Play(p, "../../../../../../dev/urandom", false); },
     {"../../../../../../dev/urandom", "not in the game's folders"}},
    {"music named /proc/self/mem",
     [](auto&, auto&) {},
     [](auto& p) { return Play(p, "/proc/self/mem", true); },
     {"/proc/self/mem", "not in the game's folders"}},
    {"sound only in the working folder",
     [](auto&, auto& o) {
         // This folder becomes the working folder during the run. The sound lies there both with
         // and without extension, so opening the plain name "Bell" would succeed if the lookup
         // ever fell back to the working folder.
         o.Write("Bell.wav", testing::AsText(testing::PcmWave(8000, 1, testing::Sine(440, 8000, 0.1))));
         o.Write("Bell", testing::AsText(testing::PcmWave(8000, 1, testing::Sine(440, 8000, 0.1))));
     },
     [](auto& p) { return Play(p, "Bell", false); },
     {"Bell", "not in the game's folders"}},
    {"sound linked to a file outside the game",
     [](auto& p, auto& o) {
         // The target is a proper sound file, so the refusal can only come from where the link
         // leads.
         Link(o.Write("x.wav", testing::AsText(testing::PcmWave(8000, 1, testing::Sine(440, 8000, 0.1)))),
              p.Path() + "Sound/Bell.wav");
     },
     [](auto& p) { return Play(p, "Bell", false); },
     {"Bell", "not in the game's folders"}},
    {"sound linked to another file of the game",
     [](auto& p, auto&) {
         // The counterpart of the case above: a link that stays within the game is followed, and
         // the empty list of expected texts demands that nothing is reported.
         p.Write("Music/Bell.wav", testing::AsText(testing::PcmWave(8000, 1, testing::Sine(440, 8000, 0.1))));
         Link("../Music/Bell.wav", p.Path() + "Sound/Bell.wav");
     },
     [](auto& p) { return Play(p, "Bell", false); },
     {}},
    {"sound of an hour of FLAC silence",
     [](auto& p, auto& o) { p.Write("Sound/Hush.wav", LongSilentFlac(o)); },
     [](auto& p) { return Play(p, "Hush", false); },
     {"Hush.wav", "longer than 2 minutes"}},
    {"music of an hour of FLAC silence",
     [](auto& p, auto& o) { p.Write("Music/Hush.wav", LongSilentFlac(o)); },
     [](auto& p) { return Play(p, "Hush", true); },
     {"Hush.wav", "longer than 8 minutes"}},
    {"damaged Ogg sound",
     [](auto& p, auto& o) { p.Write("Sound/Crack.wav", DamagedOgg(o)); },
     [](auto& p) { return Play(p, "Crack", false); },
     {"Crack.wav"}},
    {"MIDI looping one tick at a microsecond a quarter",
     [](auto& p, auto&) { p.Write("Music/Spin.mid", InstantLoopSong(1)); },
     [](auto& p) { return Play(p, "Spin", true); },
     {}},
    {"MIDI looping one tick crowded with 100,000 notes",
     [](auto& p, auto&) { p.Write("Music/Crowd.mid", InstantLoopSong(100000)); },
     [](auto& p) { return Play(p, "Crowd", true); },
     {}},
    {"save under a file-size limit",
     [](auto&, auto&) {},
     SaveOverLimit,
     {"Save01.lsd", "File too large", "[old save intact]"}},
    {"save after a killed save",
     [](auto& p, auto&) {
         p.Write("Save01.lsd.a1B2c3", std::string(4096, 's'));
         p.Write("Save02.lsd.Zz9Yy8", "other slot");
     },
     SaveAfterKill,
     {"Save01.lsd ", "Save02.lsd.Zz9Yy8", "[stale temporary gone]"}},
};

class HostileFolder : public ::testing::TestWithParam<THostileCase> {};

TEST_P(HostileFolder, IsAnsweredClearlyInBoundedMemoryAndTime)
{
    const THostileCase& c = GetParam();
    // The second folder serves both as the place for files outside the game and as the working
    // folder.
    TTempFolder project, outside;
    // Done before RunBounded, so running ffmpeg and writing the files do not count against the
    // memory and the time allowed.
    c.Prepare(project, outside);
    const std::string path = project.Path();
    const std::string cwd = outside.Path();
    const testing::TBoundedResult result = testing::RunBounded(
        [&] {
            // Nothing may come from the working folder.
            if (::chdir(cwd.c_str()) != 0)
                return std::string("cannot enter the working folder");
            // The project path must be absolute, or it would no longer lead to the project after
            // the chdir.
            return c.Act(path);
        },
        256 * kMegabyte, 60);
    // Generous for a loaded machine; a hang never ends.
    ASSERT_FALSE(result.TimedOut) << "took longer than 60 s";
    ASSERT_TRUE(result.Finished) << "crashed or ran out of memory; said: " << result.Output;
    // With no expected texts the loop below checks nothing, so silence needs a check of its own.
    if (c.Expected.empty()) {
        EXPECT_EQ(result.Output, "");
    }
    for (const std::string& text : c.Expected)
        EXPECT_NE(result.Output.find(text), std::string::npos) << "missing \"" << text << "\" in: " << result.Output;
    // Puts the message into the test report, where its wording can be read even when the case
    // passes.
    RecordProperty("said", result.Output);
    // These are texts of library exceptions and errors that name no file. Finding one means that a
    // problem was noticed too late and passed on raw.
    for (const char* bare : {"std::bad_alloc", "basic_filebuf", "vector::", "Insufficient memory"})
        EXPECT_EQ(result.Output.find(bare), std::string::npos) << result.Output;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileFolder, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    // GoogleTest accepts only letters, digits and underscores here, so "map of 1 GB" becomes
    // map_of_1_GB. The results must also differ from each other, so two case names may not differ
    // in punctuation alone. The cast matters because isalnum is undefined for negative char
    // values.
    for (const char ch : std::string(info.param.Name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

} // namespace
} // namespace tarnwell
