#pragma once

// A hero's pictures in battle: for each pose of its battler animation set
// the strip of three 48 x 48 cells, and for each weapon hand the weapon's
// strip and its projectile's strip of three 64 x 64 cells, each as drawn
// (facing the enemies on the left) and flipped cell by cell for the other
// facing. Beside them, where the hero is in the presentation of an attack
// or a cast.

#include "core/Geometry.h"
#include "graphics/AuroraSheet.h"
#include "graphics/GR_Animation.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tarnwell {

class TAssetPictures;
class TLcfDataBase;

inline constexpr int BattlerPoseCount = 32;
inline constexpr int BattlerCellSize = 48;
inline constexpr int WeaponCellSize = 64;
// A ranged strike at every enemy at once sends one projectile to each.
inline constexpr int MaxProjectiles = 8;
// Positions a moving hero leaves behind for its after-images.
inline constexpr int TrailLength = 3;

// A hero's place in the presentation of its attack or cast.
struct THeroStage {
    int PoseCounter = 0;   // + 2 each frame
    int StrikeCounter = 0; // strikes done
    int TotalStrikes = 1;
    int Hand = 0;  // weapon slot 0 or 1
    int Combo = 1; // strikes of a combo command, each repeated
    bool Casting = false;
    bool FromItem = false;
    int Movement = 0; // 0 none, 1 step, 2 jump, 3 to the target
    int ApproachX = 0;
    int ApproachY = 0;
    // The after-images of a moving hero: the positions it was at, oldest first.
    bool AfterImages = false;
    std::array<TPoint, TrailLength> Trail{};
    // The weapon in the hand shoots.
    bool Ranged = false;
    int Trajectory = 0; // 0 straight, 1 out and back
    int TargetMode = 0; // 0 the target, 1 the enemies' middle, 2 every enemy, 3 each enemy in turn
    int FlightTime = 40;
    std::vector<TPoint> Projectiles;
    // The battle animation the pose is shown as (0 none), the pose and
    // facing it was started for, and its counter (one a frame).
    int32_t PoseAnimation = 0;
    int PoseAnimationPose = -1;
    int PoseAnimationFacing = 0;
    int PoseAnimationCounter = 0;
};

// Both facings of a strip of three cells.
using TFacingSheets = std::array<std::optional<TAuroraSheet>, 2>;

class THeroBattleGraphics {
public:
    // Loads every pose of battler set `set` (nothing for a set that does
    // not exist or a pose without a picture) and the sprites of the
    // weapons in the two hands (item ids, 0 for an empty hand).
    void Load(const TAssetPictures& pictures, const TLcfDataBase& dataBase, int32_t set,
              const std::array<int32_t, 2>& weapons);
    void Release();

    // The strip of battler-set pose `pose` (0-based) for the facing, or null.
    const TAuroraSheet* Pose(int pose, int facing) const;
    // The same strip, to be drawn with the hero's flash.
    TAuroraSheet* Pose(int pose, int facing);
    // The weapon's and the projectile's strip of a hand, or null.
    TAuroraSheet* Weapon(int hand, int facing);
    TAuroraSheet* Projectile(int hand, int facing);
    // The battle animation a pose is shown as instead of its picture.
    TLcfAnimationGraphic& PoseAnimation() { return FPoseAnimation; }

private:
    void LoadWeapon(const TAssetPictures& pictures, const TLcfDataBase& dataBase, int32_t set, int hand,
                    int32_t weapon);

    std::array<TFacingSheets, BattlerPoseCount> FPoses;
    std::array<TFacingSheets, 2> FWeapons;
    std::array<TFacingSheets, 2> FProjectiles;
    TLcfAnimationGraphic FPoseAnimation;
};

// The battler-set pose a hero's pose code shows (facing 1 swaps the two
// strike poses); -1 for codes without one.
int BattlerPoseFor(int poseCode, int facing, int castPose, int conditionPose);
// The cell (0..2) of the pose's strip after `counter` pose counts.
int BattlerCellFor(int poseCode, int counter);
// Whether a weapon is drawn over the hero (true) or under it, by the
// strike's pose code and the hero's facing.
bool WeaponInFront(int poseCode, int facing);
// Where a projectile is after `counter` of its `flightTime` counts from
// `from` towards `to`: straight, or out to the goal and back.
TPoint ProjectilePosition(TPoint from, TPoint to, int counter, int flightTime, bool outAndBack);

} // namespace tarnwell
