#include "game/SaveData.h"

#include "core/Errors.h"
#include "core/ProjectPaths.h"
#include "core/ReplaceFile.h"
#include "data/LcfFile.h"

#include <cstdio>
#include <filesystem>

namespace tarnwell {

namespace {

constexpr const char* kSignature = "LcfSaveData";
constexpr uint32_t kHeaderChunk = 0x64;

} // namespace

TLcfgSaveData::TLcfgSaveData(std::string projectPath, std::string projectFolderName, bool exeReadOnly)
    : FProjectPath(std::move(projectPath)), FProjectFolderName(std::move(projectFolderName)),
      FExeReadOnly(exeReadOnly)
{
}

std::vector<std::pair<uint32_t, TCatalogBaseItem*>> TLcfgSaveData::StateObjects()
{
    return {{kHeaderChunk, &Header}, {0x65, &System}};
}

void TLcfgSaveData::ClearGameState()
{
    Header.Clear();
    System.Clear();
    System.ReserveSystemSounds();
}

std::string TLcfgSaveData::SavePath(int slot) const
{
    const std::string folder =
        FExeReadOnly ? DocumentsFolder() + FProjectFolderName + "/" : FProjectPath;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    char name[32];
    std::snprintf(name, sizeof name, "Save%.2d.lsd", slot);
    return folder + name;
}

void TLcfgSaveData::Read(const TBytes& bytes, bool headerOnly)
{
    TStreamReader stream(bytes);
    ReadSignature(stream, kSignature);
    const auto objects = StateObjects();
    while (!stream.AtLimit()) {
        const uint32_t id = ReadBer(stream);
        const size_t size = stream.Require(ReadBer(stream));
        const size_t end = stream.Position() + size;
        for (const auto& [chunk, object] : objects) {
            if (chunk == id) {
                TStreamReader::TLimit limit(stream, size);
                object->LoadFromStream(stream);
            }
        }
        stream.Seek(end);
        if (headerOnly && id == kHeaderChunk)
            return;
    }
}

bool TLcfgSaveData::LoadSlot(int slot)
{
    HeaderOnly = false;
    const std::string path = SavePath(slot);
    if (!std::filesystem::is_regular_file(path))
        return false;
    ClearGameState();
    LoadFileWith(path, [this](const TBytes& bytes) { Read(bytes, false); });
    return true;
}

bool TLcfgSaveData::LoadSlotHeader(int slot)
{
    Header.Clear();
    HeaderOnly = true;
    const std::string path = SavePath(slot);
    bool read = false;
    try {
        if (std::filesystem::is_regular_file(path)) {
            LoadFileWith(path, [this](const TBytes& bytes) { Read(bytes, true); });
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
    Header.TimeStamp = TLcfgSaveHeader::Now();
}

void TLcfgSaveData::SaveSlot(int slot)
{
    FillHeader();
    TStreamWriter stream;
    WriteSignature(stream, kSignature);
    for (const auto& [id, object] : StateObjects()) {
        WriteBer(stream, id);
        const TBytes body = object->ToBytes();
        WriteBer(stream, static_cast<uint32_t>(body.size()));
        stream.Write(body.data(), body.size());
    }
    ReplaceFile(SavePath(slot), stream.Bytes());
}

} // namespace tarnwell
