#pragma once

// A hero's pictures in battle: for each pose of its battler animation set
// the strip of three 48 x 48 cells, as drawn (facing the enemies on the
// left) and flipped cell by cell for the other facing.

#include "graphics/AuroraSheet.h"

#include <array>
#include <optional>

namespace tarnwell {

class TAssetPictures;
class TLcfDataBase;

inline constexpr int BattlerPoseCount = 32;
inline constexpr int BattlerCellSize = 48;

class THeroBattleGraphics {
public:
    // Loads every pose of battler set `set` (nothing for a set that does
    // not exist or a pose without a picture).
    void Load(const TAssetPictures& pictures, const TLcfDataBase& dataBase, int32_t set);
    void Release();

    // The strip of battler-set pose `pose` (0-based) for the facing, or null.
    const TAuroraSheet* Pose(int pose, int facing) const;
    // The same strip, to be drawn with the hero's flash.
    TAuroraSheet* Pose(int pose, int facing);

private:
    std::array<std::array<std::optional<TAuroraSheet>, 2>, BattlerPoseCount> FPoses;
};

// The battler-set pose a hero's pose code shows (facing 1 swaps the two
// strike poses); -1 for codes without one.
int BattlerPoseFor(int poseCode, int facing, int castPose, int conditionPose);
// The cell (0..2) of the pose's strip after `counter` pose counts.
int BattlerCellFor(int poseCode, int counter);

} // namespace tarnwell
