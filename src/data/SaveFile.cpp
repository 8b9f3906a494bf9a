/*
 * Converts a save between its bytes and its record. Loading takes the signature off the front,
 * clears the record and hands the rest to the chunk reader; saving writes the signature, then the
 * chunks. The DefineField methods tie chunk ids to members.
 */
#include "data/SaveFile.h"

#include "data/LcfFile.h"

namespace tarnwell {

void TLcfgSaveHeader::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineReal("timeStamp", TimeStamp, 0); break;
    case 0x0B: field.DefineText("leaderName", LeaderName, true); break;
    case 0x0C: field.DefineInteger("leaderLevel", LeaderLevel, 0); break;
    case 0x0D: field.DefineInteger("leaderHp", LeaderHp, 0); break;
    // Each face takes two ids, name then index: Faces[i] has 0x15 + 2 * i and 0x16 + 2 * i, so
    // Faces[2] is 0x19 and 0x1A.
    case 0x15: field.DefineText("face1", Faces[0].Name, true); break;
    case 0x16: field.DefineInteger("face1Index", Faces[0].Index, 0); break;
    case 0x17: field.DefineText("face2", Faces[1].Name, true); break;
    case 0x18: field.DefineInteger("face2Index", Faces[1].Index, 0); break;
    case 0x19: field.DefineText("face3", Faces[2].Name, true); break;
    case 0x1A: field.DefineInteger("face3Index", Faces[2].Index, 0); break;
    case 0x1B: field.DefineText("face4", Faces[3].Name, true); break;
    case 0x1C: field.DefineInteger("face4Index", Faces[3].Index, 0); break;
    }
}

void TLcfSaveFile::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    if (id == 0x64)
        field.DefineRecord("header", Header);
}

void TLcfSaveFile::LoadFromStream(TStreamReader& stream)
{
    Clear();
    LoadChunks(stream);
}

void TLcfSaveFile::SaveToStream(TStreamWriter& stream) const
{
    SaveChunks(stream);
}

void TLcfSaveFile::LoadFromBytes(const TBytes& bytes)
{
    TStreamReader stream(bytes);
    // LoadFromStream expects the stream to stand just past the signature, at the first chunk id.
    ReadSignature(stream, Signature);
    LoadFromStream(stream);
}

TBytes TLcfSaveFile::SaveToBytes() const
{
    TStreamWriter stream;
    WriteSignature(stream, Signature);
    SaveToStream(stream);
    return stream.Take();
}

void TLcfSaveFile::LoadFromFile(const std::string& path)
{
    LoadFileWith(path, platform::SaveFileKind, [this](const TBytes& bytes) { LoadFromBytes(bytes); });
}

} // namespace tarnwell
