/*
 * Converts game files to JSON and back, treating save data here through a temporary TLcfgSaveData
 * and handing every other kind to the project file functions.
 */
#include "game/GameFileJson.h"

#include "game/SaveData.h"

namespace tarnwell {

namespace {

// Save data on its own: no project, no game around it.
std::unique_ptr<TLcfgSaveData> DetachedSaveData()
{
    return std::make_unique<TLcfgSaveData>(std::string(), std::string(), false);
}

} // namespace

TJson GameFileToJson(const TBytes& bytes)
{
    if (DetectProjectFileKind(bytes) != TProjectFileKind::SaveData)
        return ProjectFileToJson(bytes);
    const auto save = DetachedSaveData();
    save->LoadFromBytes(bytes);
    return {{"kind", ProjectFileKindName(TProjectFileKind::SaveData)}, {"data", ProjectRecordToJson(*save)}};
}

TBytes GameFileFromJson(TJson document)
{
    const char* saveKind = ProjectFileKindName(TProjectFileKind::SaveData);
    // The object test comes first because value() throws on anything else. A missing "kind" reads
    // as null, matches nothing and goes to the project file functions.
    if (!document.is_object() || document.value("kind", TJson()) != saveKind)
        return ProjectFileFromJson(std::move(document));
    // Any other key stops the conversion, so a misspelt field is reported instead of silently
    // lost.
    for (const auto& item : document.items())
        if (item.key() != "kind" && item.key() != "data")
            throw EFileError("JSON " + item.key() + ": no such field");
    const auto save = DetachedSaveData();
    // Without "data" the record is filled from an empty object.
    ProjectRecordFromJson(*save, document.contains("data") ? std::move(document["data"]) : TJson::object());
    return save->SaveToBytes();
}

} // namespace tarnwell
