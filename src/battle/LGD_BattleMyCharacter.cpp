#include "battle/LGD_BattleMyCharacter.h"

#include "data/DataBaseObj.h"
#include "graphics/AssetPictures.h"

namespace tarnwell {

void THeroBattleGraphics::Load(const TAssetPictures& pictures, const TLcfDataBase& dataBase, int32_t set)
{
    Release();
    const TLcfAnimation2Item* battler = dataBase.BattlerAnimations.Find(set);
    if (!battler)
        return;
    for (int pose = 0; pose < BattlerPoseCount; ++pose) {
        const TLcfBattleMyCharacterItem* entry = battler->Poses.Find(pose + 1);
        if (!entry || entry->Picture.empty())
            continue;
        TAuroraSheet strip;
        strip.SetSize(3 * BattlerCellSize, BattlerCellSize);
        pictures.LoadSheet(strip, "BattleCharSet", entry->Picture, {0, entry->Row * BattlerCellSize});
        strip.Transparent = true;
        // Mirroring the whole strip also reverses the order of its cells;
        // putting them back in order first flips each cell in place.
        TAuroraSheet turned = strip;
        for (int cell = 0; cell < 3; ++cell)
            turned.Draw((2 - cell) * BattlerCellSize, 0, strip,
                        TRect::Sized(cell * BattlerCellSize, 0, BattlerCellSize, BattlerCellSize));
        turned.Mirror();
        FPoses[static_cast<size_t>(pose)][0] = std::move(strip);
        FPoses[static_cast<size_t>(pose)][1] = std::move(turned);
    }
}

void THeroBattleGraphics::Release()
{
    for (auto& pose : FPoses)
        for (auto& facing : pose)
            facing.reset();
}

const TAuroraSheet* THeroBattleGraphics::Pose(int pose, int facing) const
{
    if (pose < 0 || pose >= BattlerPoseCount)
        return nullptr;
    const std::optional<TAuroraSheet>& sheet = FPoses[static_cast<size_t>(pose)][facing == 1 ? 1 : 0];
    return sheet ? &*sheet : nullptr;
}

TAuroraSheet* THeroBattleGraphics::Pose(int pose, int facing)
{
    return const_cast<TAuroraSheet*>(static_cast<const THeroBattleGraphics&>(*this).Pose(pose, facing));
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

} // namespace tarnwell
