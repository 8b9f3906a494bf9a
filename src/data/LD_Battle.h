#pragma once

// The battle settings (database chunk 0x1D): placement, window layout, what
// a lost random battle does, and the battle command table.

#include "data/LD_BattleCMD.h"

namespace tarnwell {

class TLcfBattle : public TCatalogBaseItem {
public:
    int32_t AutoPlacement = 0;
    int32_t Value06 = 0;
    int32_t Layout = 0; // 0, 1 or 2
    bool Flag09 = false;
    TLcfBattleCMD Commands;
    int32_t DefeatContinues = 0; // stored under chunks 0x04 and 0x0F alike
    int32_t DefeatCommonEvent = 0;
    int32_t WindowStyle = 0; // 1: small windows with 15-pixel lines
    bool TransparentWindows = false;
    bool TeleportAfterDefeat = false;
    int32_t DefeatMap = 0;
    int32_t DefeatX = 0;
    int32_t DefeatY = 0;
    int32_t DefeatDirection = 0;

    TLcfBattle() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

} // namespace tarnwell
