#pragma once

// The database file "TARNWELL_RT.ldb": every table the game is built from.
// The file is the signature "LcfDataBase", then one chunk per table until
// the file ends (no closing 0 at this level).

#include "data/LD_Animation.h"
#include "data/LD_Battle.h"
#include "data/LD_ChipSet.h"
#include "data/LD_CmnEvent.h"
#include "data/LD_Ground.h"
#include "data/LD_Item.h"
#include "data/LD_MonGroup.h"
#include "data/LD_Monster.h"
#include "data/LD_Player.h"
#include "data/LD_Skill.h"
#include "data/LD_Status.h"
#include "data/LD_Switch.h"
#include "data/LD_System.h"
#include "data/LD_Variable.h"
#include "data/LD_Vocabulary.h"

#include <cstdint>
#include <string>

namespace tarnwell {

// Top-level chunk ids of the tables.
enum TDataBaseTable : uint32_t {
    dbPlayer = 0x0B,
    dbSkill = 0x0C,
    dbItem = 0x0D,
    dbMonster = 0x0E,
    dbMonGroup = 0x0F,
    dbGround = 0x10,
    dbAttrib = 0x11,
    dbStatus = 0x12,
    dbAnimation = 0x13,
    dbChipSet = 0x14,
    dbVocabulary = 0x15,
    dbSystem = 0x16,
    dbSwitch = 0x17,
    dbVariable = 0x18,
    dbCommonEvent = 0x19,
    dbBattle = 0x1D,
    dbJob = 0x1E,
    dbAnimation2 = 0x20
};

class TLcfDataBase : public TCatalogBaseItem {
public:
    static constexpr const char* FileName = "TARNWELL_RT.ldb";
    static constexpr const char* Signature = "LcfDataBase";

    TLcfPlayer Players;
    TLcfJob Jobs;
    TLcfSkill Skills;
    TLcfItem Items;
    TLcfMonster Monsters;
    TLcfMonGroup MonGroups;
    TLcfGround Grounds;
    TLcfAttrib Attribs;
    TLcfStatus Statuses;
    TLcfAnimation Animations;
    TLcfChipSet ChipSets;
    TLcfVocabulary Vocabulary;
    TLcfSystem System;
    TLcfSwitch Switches;
    TLcfVariable Variables;
    TLcfCommonEvent CommonEvents;
    TLcfAnimation2 BattlerAnimations;
    TLcfBattle Battle;

    TLcfDataBase() { ResetTables(); }

    // Loads FileName from the project folder (its name matched without
    // regard to case, as games made on Windows ship it either way).
    void LoadDataBase(const std::string& projectPath);
    // Loads the file at path. Errors (missing or unreadable file, wrong
    // signature, damaged chunks) come out as EFileError naming the path; the
    // tables read before the damage keep their content.
    void LoadFromFile(const std::string& path);
    // Writes the file form (signature and tables) to path.
    void SaveToFile(const std::string& path) const;

    // Every table to its default: one default item in each list.
    void ResetTables();

    // The file form: signature, then the tables. Reading starts from
    // ResetTables. A table the file lacks (older formats stop at 0x19) is
    // not written back while it holds its default.
    void LoadFromStream(TStreamReader& stream) override;
    void SaveToStream(TStreamWriter& stream) const override;
    void Clear() override { ResetTables(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    // Size and modification time of the last file loaded (0 after a reset).
    uint64_t FileSize() const { return FFileSize; }
    int64_t FileTime() const { return FFileTime; }

private:
    uint64_t FFileSize = 0;
    int64_t FFileTime = 0;
};

} // namespace tarnwell
