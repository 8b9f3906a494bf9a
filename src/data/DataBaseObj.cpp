/*
 * Loads, saves and resets the whole game database. LoadDataBase finds the file in a project and
 * hands it to LoadFromFile, which skips a file it already holds and otherwise reads the bytes
 * through LoadFromStream. DefineField ties each chunk id to its table and its JSON name. The
 * remembered size and time describe the last file loaded with success, and any reset or new read
 * clears them first.
 */
#include "data/DataBaseObj.h"

#include "core/ProjectPaths.h"
#include "data/LcfFile.h"

#include <filesystem>

namespace tarnwell {

namespace {

// The modification time of a file as a plain number; 0 when unknown.
int64_t FileTimeOf(const std::string& path)
{
    // The error_code overloads do not throw, so a missing file gets past this point and is
    // reported by the load itself. The count is in clock ticks and serves only to be compared for
    // equality.
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    return error ? 0 : static_cast<int64_t>(time.time_since_epoch().count());
}

} // namespace

void TLcfDataBase::LoadDataBase(const std::string& projectPath)
{
    LoadFromFile(ProjectFile(projectPath, FileName));
}

void TLcfDataBase::LoadFromFile(const std::string& path)
{
    // Taken before the file is read: if the file changes during the load, the older time is
    // remembered and the next call reads it again.
    const int64_t time = FileTimeOf(path);
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(path, error);
    // The same file again: the tables already hold it. Only a load that
    // succeeded is remembered, so a damaged file never counts as loaded.
    if (!error && FFileSize != 0 && size == FFileSize && time == FFileTime)
        return;
    LoadFileWith(path, platform::DatabaseFileKind, [&](const TBytes& bytes) {
        TStreamReader stream(bytes);
        LoadFromStream(stream);
        // Must come after LoadFromStream, which zeroes both values. If that throws, they stay 0
        // and the next call cannot take the shortcut.
        FFileSize = bytes.size();
        FFileTime = time;
    });
}

void TLcfDataBase::SaveToFile(const std::string& path) const
{
    // The bytes are complete before the file is written, so a failure while building them leaves
    // an existing file alone.
    WriteFileBytes(path, ToBytes());
}

void TLcfDataBase::ResetTables()
{
    // The base call must stay qualified. A plain Clear() would reach this class's override, which
    // calls ResetTables again without end.
    TCatalogBaseItem::Clear();
    // The casts give the braced list one element type, which the loop needs. Vocabulary, System
    // and Battle are single records with no count to set. A new list table has to be added here as
    // well as in DefineField.
    for (TCatalog* list :
         {static_cast<TCatalog*>(&Players), static_cast<TCatalog*>(&Skills), static_cast<TCatalog*>(&Items),
          static_cast<TCatalog*>(&Monsters), static_cast<TCatalog*>(&MonGroups), static_cast<TCatalog*>(&Grounds),
          static_cast<TCatalog*>(&Attribs), static_cast<TCatalog*>(&Statuses), static_cast<TCatalog*>(&Animations),
          static_cast<TCatalog*>(&ChipSets), static_cast<TCatalog*>(&Switches), static_cast<TCatalog*>(&Variables),
          static_cast<TCatalog*>(&CommonEvents), static_cast<TCatalog*>(&Jobs),
          static_cast<TCatalog*>(&BattlerAnimations)})
        list->SetCount(1);
    // A size of 0 disables the shortcut in LoadFromFile; otherwise loading the same file after a
    // reset would leave the defaults in place.
    FFileSize = 0;
    FFileTime = 0;
}

void TLcfDataBase::LoadFromStream(TStreamReader& stream)
{
    // Whatever happens, this is no longer the file remembered as loaded.
    FFileSize = 0;
    FFileTime = 0;
    ReadSignature(stream, Signature);
    BeforeLoad();
    LoadChunks(stream);
    AfterLoad();
}

// The signature goes first because LoadFromStream reads it before any chunk.
void TLcfDataBase::SaveToStream(TStreamWriter& stream) const
{
    WriteSignature(stream, Signature);
    SaveChunks(stream);
}

// The text names are the keys of the JSON form, so renaming one makes existing JSON files fail
// with "no such field". An id without a case leaves field untouched.
void TLcfDataBase::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case dbPlayer: field.DefineList("heroes", Players); break;
    case dbSkill: field.DefineList("skills", Skills); break;
    case dbItem: field.DefineList("items", Items); break;
    case dbMonster: field.DefineList("enemies", Monsters); break;
    case dbMonGroup: field.DefineList("troops", MonGroups); break;
    case dbGround: field.DefineList("terrain", Grounds); break;
    case dbAttrib: field.DefineList("attributes", Attribs); break;
    case dbStatus: field.DefineList("states", Statuses); break;
    case dbAnimation: field.DefineList("battleAnimations", Animations); break;
    case dbChipSet: field.DefineList("chipsets", ChipSets); break;
    case dbVocabulary: field.DefineRecord("terms", Vocabulary); break;
    case dbSystem: field.DefineRecord("system", System); break;
    case dbSwitch: field.DefineList("switches", Switches); break;
    case dbVariable: field.DefineList("variables", Variables); break;
    case dbCommonEvent: field.DefineList("commonEvents", CommonEvents); break;
    case dbBattle: field.DefineRecord("battleSettings", Battle); break;
    case dbJob: field.DefineList("classes", Jobs); break;
    case dbAnimation2: field.DefineList("battlerAnimationSets", BattlerAnimations); break;
    }
}

} // namespace tarnwell
