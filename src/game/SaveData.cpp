/*
 * Starts new games and moves the whole game state between memory and numbered save files. One
 * table, built by StateObjects, pairs chunk ids with state objects, and DefineField answers
 * lookups by id from it. Loading reads the signature, resets the state, reads the chunks and then
 * repairs what depends on loaded events. Saving refreshes the header, builds the complete file in
 * memory and then replaces the file on disk. The header can also be read by itself, which leaves
 * the other state objects as they are.
 */
#include "game/SaveData.h"

#include "core/Errors.h"
#include "core/ProjectPaths.h"
#include "core/ReplaceFile.h"
#include "data/DataBaseObj.h"
#include "data/LD_MapTree.h"
#include "data/LcfFile.h"
#include "field/LS_Field.h"
#include "world/LGD_Event.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace tarnwell {

namespace {

constexpr const char* kSignature = "LcfSaveData";
// Also the base for the name lookup in DefineField, so the ids must run on from here without gaps.
constexpr uint32_t kHeaderChunk = 0x64;

// The moment now, as days since 30 December 1899 with the time of day as the
// fraction, in local time as the clock on the wall shows it.
double SaveTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const double secondsOfDay = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    // timegm reads the local fields as if they were UTC, so the division gives the local calendar
    // day, not the UTC one. 1 January 2000 at 18:00 local time is day 10957, and the result is
    // 25569 + 10957 + 0.75 = 36526.75.
    const std::time_t days = timegm(&local) / 86400; // the local date's days since 1970
    return 25569.0 + static_cast<double>(days) + secondsOfDay / 86400.0;
}

// The constructor hands this to Map as its event factory, so the events Map makes through it are
// TLcfgEventItem objects.
std::unique_ptr<TCatalogItem> CreateMapEvent()
{
    return std::make_unique<TLcfgEventItem>();
}

} // namespace

// The project path must end in a slash, because SavePath and ReadPath append file names to it
// directly.
TLcfgSaveData::TLcfgSaveData(std::string projectPath, std::string projectFolderName, bool exeReadOnly)
    : Map(&CreateMapEvent), FProjectPath(std::move(projectPath)), FProjectFolderName(std::move(projectFolderName)),
      FExeReadOnly(exeReadOnly)
{
}

std::vector<TLcfgSaveData::TStateChunk> TLcfgSaveData::StateObjects()
{
    // Each entry sets exactly one of Record and List, and DefineField relies on that when it takes
    // List for a null Record. The order must match the Names array there.
    return {{kHeaderChunk, &Header, nullptr}, {0x65, &System, nullptr},      {0x66, &Screen, nullptr},
            {0x67, nullptr, &Pictures},       {0x68, &Party, nullptr},       {0x69, &Boat, nullptr},
            {0x6A, &Ship, nullptr},           {0x6B, &Airship, nullptr},     {0x6C, nullptr, &Heroes},
            {0x6D, &PartyInfo, nullptr},      {0x6E, nullptr, &Teleports},   {0x6F, &Map, nullptr},
            {0x70, &Panorama, nullptr},       {0x71, &Interpreter, nullptr}, {0x72, nullptr, &CommonEvents}};
}

void TLcfgSaveData::Attach(TGameContext& context)
{
    // The context receives plain pointers to members of this object, so this object must stay in
    // place for as long as the context is used.
    context.System = &System;
    context.Map = &Map;
    context.Party = &Party;
    context.Ships = {&Boat, &Ship, &Airship};
    context.Screen = &Screen;
    context.PictureList = &Pictures;
    context.Panorama = &Panorama;
    context.Teleports = &Teleports;
    Screen.Attach(&context);
    Pictures.Attach(&context, &Screen);
    Panorama.Attach(&context);
    Teleports.Attach(&context);
    Map.Attach(&context);
    Party.Attach(&context);
    CommonEvents.Attach(&context);
    context.CommonEvents = &CommonEvents;
    // Walks the array filled above, so context.Ships has to be set before this loop.
    for (TLcfgShip* vehicle : context.Ships)
        vehicle->Attach(&context);
    Heroes.Attach(&context, &PartyInfo, Heroes.Pool());
    PartyInfo.Attach(&context, &Heroes);
}

void TLcfgSaveData::ClearGameState()
{
    // Loading depends on this full reset too: a state object whose chunk is absent from the file
    // keeps its new-game values instead of those of the game played before.
    Header.Clear();
    System.Clear();
    System.ReserveSystemSounds();
    Screen.Clear();
    Pictures.Reset();
    Party.Clear();
    Boat.Clear();
    Ship.Clear();
    Airship.Clear();
    Teleports.Reset();
    Map.Clear();
    Panorama.Clear();
    Interpreter.Clear();
    CommonEvents.Rebuild();
    Heroes.Reset();
    PartyInfo.Reset();
}

void TLcfgSaveData::NewGame(TLcfFieldScene& field, const TLcfMapTree& mapTree)
{
    ClearGameState();
    const TLcfMapStartPosition& start = mapTree.StartPosition;
    // Map id 0 means that no start was set. The check comes after the reset, so the state is
    // already cleared when the error is thrown.
    if (start.MapId(svParty) == 0)
        throw EGameError("You must set a starting party position.");
    field.RequestTeleport(start.MapId(svParty), start.X(svParty), start.Y(svParty), 0);
    field.ExecuteTeleport();
}

std::string TLcfgSaveData::SavePath(int slot) const
{
    const std::string folder = FExeReadOnly ? DocumentsFolder() + FProjectFolderName + "/" : FProjectPath;
    std::error_code error;
    // A failure to make the folder is not reported here, since this path is also used for reading;
    // a save into a missing folder then fails at the write.
    std::filesystem::create_directories(folder, error);
    char name[32];
    // The precision pads with zeros to two digits: slot 3 gives "Save03.lsd" and slot 12 gives
    // "Save12.lsd".
    std::snprintf(name, sizeof name, "Save%.2d.lsd", slot);
    return folder + name;
}

std::string TLcfgSaveData::ReadPath(int slot) const
{
    const std::string path = SavePath(slot);
    // The player's own save wins over a shipped one for the same slot. When neither exists the
    // save path comes back, and the callers find no file there.
    if (!FExeReadOnly || std::filesystem::exists(path))
        return path;
    // A game installed where we may not write can still ship saves of its own.
    const std::string shipped = FProjectPath + std::filesystem::path(path).filename().string();
    return std::filesystem::exists(shipped) ? shipped : path;
}

void TLcfgSaveData::DefineField(uint32_t id, TCatalogVarData& field, bool /*reading*/)
{
    // The names are the file's, whether or not the object is built yet.
    static constexpr const char* Names[] = {"header",    "system", "screen",   "pictures",    "party",
                                            "boat",      "ship",   "airship",  "heroes",      "partyInfo",
                                            "teleports", "map",    "panorama", "interpreter", "commonEvents"};
    // Keeps the index into Names in range; ids outside the table are left undefined. Id 0x6C gives
    // index 8, "heroes".
    if (id < kHeaderChunk || id >= kHeaderChunk + std::size(Names))
        return;
    for (const TStateChunk& chunk : StateObjects()) {
        if (chunk.Id != id)
            continue;
        if (chunk.Record)
            field.DefineRecord(Names[id - kHeaderChunk], *chunk.Record);
        else
            field.DefineList(Names[id - kHeaderChunk], *chunk.List);
    }
}

// Only the header is taken, whatever order the file's chunks come in: a
// header read must never change the running game.
void TLcfgSaveData::ReadHeader(const TBytes& bytes)
{
    TStreamReader stream(bytes);
    ReadSignature(stream, kSignature);
    while (!stream.AtLimit()) {
        const uint32_t id = ReadBer(stream);
        const size_t size = stream.Require(ReadBer(stream));
        // Measured after the id and length have been read, so it is the start of the next chunk.
        const size_t end = stream.Position() + size;
        if (id == kHeaderChunk) {
            // Confines the header's reader to its own chunk, so it cannot run on into the chunk
            // that follows.
            TStreamReader::TLimit limit(stream, size);
            Header.LoadFromStream(stream);
            return;
        }
        stream.Seek(end);
    }
}

void TLcfgSaveData::LoadFromBytes(const TBytes& bytes)
{
    TStreamReader stream(bytes);
    // Read before anything is cleared, so an error raised here leaves the running game as it was.
    // An error further down leaves it reset or partly loaded.
    ReadSignature(stream, kSignature);
    // Drops what an earlier file left (its unknown chunks) before the
    // objects take their new-game state.
    TCatalogBaseItem::Clear();
    ClearGameState();
    LoadChunks(stream);
    // The map animation follows an event, and the events exist only now.
    Screen.RebindMapAnimation();
}

TBytes TLcfgSaveData::SaveToBytes() const
{
    TStreamWriter stream;
    WriteSignature(stream, kSignature);
    SaveChunks(stream);
    return stream.Take();
}

bool TLcfgSaveData::LoadSlot(int slot)
{
    HeaderOnly = false;
    const std::string path = ReadPath(slot);
    // Checked before loading, so an empty slot returns false with the game state untouched.
    if (!std::filesystem::is_regular_file(path))
        return false;
    LoadFileWith(path, platform::SaveFileKind, [this](const TBytes& bytes) { LoadFromBytes(bytes); });
    return true;
}

bool TLcfgSaveData::LoadSlotHeader(int slot)
{
    // Cleared first so that a missing file does not leave the header of the slot read before.
    Header.Clear();
    HeaderOnly = true;
    const std::string path = ReadPath(slot);
    bool read = false;
    try {
        if (std::filesystem::is_regular_file(path)) {
            LoadFileWith(path, platform::SaveFileKind, [this](const TBytes& bytes) { ReadHeader(bytes); });
            read = true;
        }
    } catch (const EGameError&) {
        // A damaged save only shows as an empty slot.
    }
    HeaderOnly = false;
    return read;
}

void TLcfgSaveData::FillHeader()
{
    Header.Clear();
    Header.TimeStamp = SaveTimeNow();
    // Stops at the smaller of the party size and the number of faces the header holds. A missing
    // hero is skipped but keeps its place, so later faces do not move up; if it is the first, the
    // leader fields stay cleared.
    for (int k = 0; k < PartyInfo.MemberCount() && k < static_cast<int>(std::size(Header.Faces)); ++k) {
        const TLcfgPlayerItem* hero = PartyInfo.Member(k);
        if (!hero)
            continue;
        if (k == 0) {
            Header.LeaderName = hero->GetName();
            Header.LeaderLevel = hero->Level;
            Header.LeaderHp = hero->Hp;
        }
        Header.Faces[k] = {hero->FaceName(), hero->FaceIndex()};
    }
}

void TLcfgSaveData::SaveSlot(int slot)
{
    // SaveToBytes is const and writes Header as it stands, so the time, leader and faces must be
    // filled in first. The bytes are complete before ReplaceFile starts, so an error while
    // building them leaves the old save alone.
    FillHeader();
    ReplaceFile(SavePath(slot), SaveToBytes());
}

} // namespace tarnwell
