/*
 * Maps the save header's chunk ids to its fields and gives the current local time as a day count.
 */
#include "game/SaveHeader.h"

#include <chrono>
#include <ctime>

namespace tarnwell {

void TLcfgSaveHeader::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    static constexpr const char* faceNames[FaceCount] = {"face1", "face2", "face3", "face4"};
    static constexpr const char* indexNames[FaceCount] = {"face1Index", "face2Index", "face3Index",
                                                          "face4Index"};
    // Faces take two ids each, the name at an even offset and the index at an odd one. Id 0x18 has
    // offset 3, so it is member 1 and an odd offset: "face2Index".
    if (id >= 0x15 && id <= 0x1C) {
        const int member = static_cast<int>(id - 0x15) / 2;
        if ((id - 0x15) % 2 == 0)
            field.DefineText(faceNames[member], FaceName[member], true);
        else
            field.DefineInteger(indexNames[member], FaceIndex[member], 0);
        return;
    }
    switch (id) {
    case 0x01: field.DefineReal("timeStamp", TimeStamp, 0.0); break;
    case 0x0B: field.DefineText("leaderName", LeaderName, true); break;
    case 0x0C: field.DefineInteger("leaderLevel", LeaderLevel, 0); break;
    case 0x0D: field.DefineInteger("leaderHp", LeaderHp, 0); break;
    }
}

double TLcfgSaveHeader::Now()
{
    // Local time, as the player's clock on the wall shows it.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Taken before timegm, which may adjust the fields of the struct it is given.
    const double secondsOfDay = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    // Days from 1899-12-30 to 1970-01-01 are 25569.
    const std::time_t midnightUtcDays = timegm(&local) / 86400;
    // Noon on 2 January 1970 gives 25569 + 1 + 0.5 = 25570.5.
    return 25569.0 + static_cast<double>(midnightUtcDays) + secondsOfDay / 86400.0;
}

} // namespace tarnwell
