#pragma once

#include "world/LGD_Character.h"

namespace tarnwell {

class TLcfgParty;

// A vehicle: the boat (kind 1), the ship (2) or the airship (3). Three
// exist for the whole run. They move only by forced routes and by carrying
// the party; the airship takes off and lands with two countdowns.
class TLcfgShip : public TLcfgCharacter {
public:
    explicit TLcfgShip(int kind = 1);

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    // At the map tree's start position for its kind, facing left.
    void Clear() override;
    void LoadFromStream(TStreamReader& stream) override;

    int32_t VehicleKind = 1;
    int32_t Ascent = 0;
    int32_t Descent = 0;
    std::string SpriteNameOverride;
    int32_t SpriteIndexOverride = 0;

    bool IsOnScreen() const override;
    bool CollidesWith(const TLcfgCharacter& other, bool tileBlocks) const override;
    bool CanMove(int fromX, int fromY, int toX, int toY) override;
    void UpdateAnimation() override;
    void UpdateSelfMovement() override;
    void Draw(TAuroraBoard& board) override;

    // Whether it stands on the party's map.
    bool OnPartyMap() const;
    void ApplyVehicleSprite();
    void FollowParty(TLcfgParty& party);
    void SetVehicleSprite(const std::string& name, int index);

private:
    // The database's sheet and index for this kind.
    std::string DefaultSpriteName() const;
    int DefaultSpriteIndex() const;

    // The kind given at construction, which Clear keeps.
    int32_t FKind;
};

} // namespace tarnwell
