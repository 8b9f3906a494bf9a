#pragma once

// Save files "SaveNN.lsd" as stored: the signature and the top-level chunks,
// one per run-time state object (0x64 header, 0x65 system, ... 0x72 common
// events; games may add more, such as 0xC8). The header is decoded; every
// other chunk is kept as its bytes until the state classes that own them
// read it, so load -> save gives the same file.

#include "data/Catalog.h"

#include <cstdint>
#include <string>

namespace tarnwell {

// What the save and load screens show of a slot.
class TLcfgSaveHeader : public TCatalogBaseItem {
public:
    double TimeStamp = 0; // days since 30 December 1899; above 0: the slot holds a save
    std::string LeaderName;
    int32_t LeaderLevel = 0;
    int32_t LeaderHp = 0;
    struct TFace {
        std::string Name; // picture in folder "FaceSet"
        int32_t Index = 0;
    };
    TFace Faces[4];

    TLcfgSaveHeader() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfSaveFile : public TCatalogBaseItem {
public:
    static constexpr const char* Signature = "LcfSaveData";

    TLcfgSaveHeader Header;

    TLcfSaveFile() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    // The top level has no closing 0: the chunks run to the end of the data.
    void LoadFromStream(TStreamReader& stream) override;
    void SaveToStream(TStreamWriter& stream) const override;

    void LoadFromBytes(const TBytes& bytes);
    TBytes SaveToBytes() const;
    // Errors name the file.
    void LoadFromFile(const std::string& path);
};

} // namespace tarnwell
