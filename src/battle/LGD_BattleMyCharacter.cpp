#include "battle/LGD_BattleMyCharacter.h"

#include "data/DataBaseObj.h"
#include "graphics/AssetPictures.h"
#include "graphics/AuroraTables.h"

#include <cmath>

namespace tarnwell {

namespace {

// The strip of three cells at `row` of a picture, as drawn and turned.
void LoadStrip(const TAssetPictures& pictures, const std::string& folder, const std::string& name, int row,
               int cellSize, TFacingSheets& into)
{
    TAuroraSheet strip;
    strip.SetSize(3 * cellSize, cellSize);
    pictures.LoadSheet(strip, folder, name, {0, row * cellSize});
    strip.Transparent = true;
    // Mirroring the whole strip also reverses the order of its cells;
    // putting them back in order first flips each cell in place.
    TAuroraSheet turned = strip;
    for (int cell = 0; cell < 3; ++cell)
        turned.Draw((2 - cell) * cellSize, 0, strip, TRect::Sized(cell * cellSize, 0, cellSize, cellSize));
    turned.Mirror();
    into[0] = std::move(strip);
    into[1] = std::move(turned);
}

TAuroraSheet* FacingOf(TFacingSheets& sheets, int facing)
{
    std::optional<TAuroraSheet>& sheet = sheets[facing == 1 ? 1 : 0];
    return sheet ? &*sheet : nullptr;
}

} // namespace

void THeroBattleGraphics::Load(const TAssetPictures& pictures, const TLcfDataBase& dataBase, int32_t set,
                               const std::array<int32_t, 2>& weapons)
{
    Release();
    const TLcfAnimation2Item* battler = dataBase.BattlerAnimations.Find(set);
    if (!battler)
        return;
    for (int pose = 0; pose < BattlerPoseCount; ++pose) {
        const TLcfBattleMyCharacterItem* entry = battler->Poses.Find(pose + 1);
        if (entry && !entry->Picture.empty())
            LoadStrip(pictures, "BattleCharSet", entry->Picture, entry->Row, BattlerCellSize,
                      FPoses[static_cast<size_t>(pose)]);
    }
    for (int hand = 0; hand < 2; ++hand)
        LoadWeapon(pictures, dataBase, set, hand, weapons[static_cast<size_t>(hand)]);
}

// A weapon's entries in its battler data are indices into the set's
// weapon animations, below 0 for none.
void THeroBattleGraphics::LoadWeapon(const TAssetPictures& pictures, const TLcfDataBase& dataBase, int32_t set,
                                     int hand, int32_t weapon)
{
    const TLcfItemItem* item = dataBase.Items.Find(weapon);
    const TLcfCBADataItem* data = item ? item->BattlerAnimationData.Find(set) : nullptr;
    const TLcfAnimation2Item* battler = dataBase.BattlerAnimations.Find(set);
    if (!data || !battler)
        return;
    const auto load = [&](int32_t index, TFacingSheets& into) {
        if (index < 0)
            return;
        const TLcfCBAWeaponItem* entry = battler->Weapons.Find(index + 1);
        if (entry && !entry->Picture.empty())
            LoadStrip(pictures, "BattleWeapon", entry->Picture, entry->Row, WeaponCellSize, into);
    };
    load(data->WeaponSprite, FWeapons[static_cast<size_t>(hand)]);
    if (data->Ranged)
        load(data->ProjectileSprite, FProjectiles[static_cast<size_t>(hand)]);
}

void THeroBattleGraphics::Release()
{
    FPoses = {};
    FWeapons = {};
    FProjectiles = {};
}

const TAuroraSheet* THeroBattleGraphics::Pose(int pose, int facing) const
{
    return const_cast<THeroBattleGraphics&>(*this).Pose(pose, facing);
}

TAuroraSheet* THeroBattleGraphics::Pose(int pose, int facing)
{
    if (pose < 0 || pose >= BattlerPoseCount)
        return nullptr;
    return FacingOf(FPoses[static_cast<size_t>(pose)], facing);
}

TAuroraSheet* THeroBattleGraphics::Weapon(int hand, int facing)
{
    return FacingOf(FWeapons[hand == 1 ? 1 : 0], facing);
}

TAuroraSheet* THeroBattleGraphics::Projectile(int hand, int facing)
{
    return FacingOf(FProjectiles[hand == 1 ? 1 : 0], facing);
}

int BattlerPoseFor(int poseCode, int facing, int castPose, int conditionPose)
{
    switch (poseCode) {
    case 0:
    case 11:
    case 15:
    case 17:
    case 18: return 0;
    case 1: return facing == 1 ? 2 : 1;
    case 2: return facing == 1 ? 1 : 2;
    case 4:
    case 12: return 8;
    case 5: return castPose;
    case 6: return 11;
    case 7: return 4;
    case 8: return 5;
    case 9: return conditionPose;
    case 10: return 7;
    case 13:
    case 16: return 9;
    case 14: return 10;
    default: return -1;
    }
}

int BattlerCellFor(int poseCode, int counter)
{
    const int step = counter / 20;
    if (poseCode == 1 || poseCode == 2 || poseCode == 10)
        return step < 2 ? step : 2;
    if (poseCode == 8) {
        static constexpr int Cycle[] = {0, 1, 2, 2};
        return Cycle[step % 4];
    }
    static constexpr int Cycle[] = {0, 1, 2, 1};
    return Cycle[step % 4];
}

// The blade is held on the side away from the viewer: behind the hero,
// except for the second hand facing left and the first facing right.
bool WeaponInFront(int poseCode, int facing)
{
    return (poseCode == 2 && facing == 0) || (poseCode == 1 && facing == 1);
}

TPoint ProjectilePosition(TPoint from, TPoint to, int counter, int flightTime, bool outAndBack)
{
    if (flightTime <= 0)
        return to;
    if (!outAndBack)
        return {from.X + (to.X - from.X) * counter / flightTime, from.Y + (to.Y - from.Y) * counter / flightTime};
    // Half a turn of the circle out to the goal, the other half back; it
    // rises by half the radius on the way.
    const double r = std::hypot(to.X - from.X, to.Y - from.Y) / 2;
    const size_t k = static_cast<size_t>(counter * 255 / flightTime) & 0xFF;
    const TPoint middle{(from.X + to.X) / 2, (from.Y + to.Y) / 2};
    const int along = static_cast<int>(CosineTable[k] * r);
    return {to.X < from.X ? middle.X + along : middle.X - along, middle.Y - static_cast<int>(r * SineTable[k] * 0.5)};
}

} // namespace tarnwell
