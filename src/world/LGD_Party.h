#pragma once

#include "world/LGD_Character.h"

namespace tarnwell {

class TLcfgShip;

// Centred camera offsets: the party stands in the tenth column and the
// eighth row of the screen.
inline constexpr int CentredPanX = 2304;
inline constexpr int CentredPanY = 1792;

// The party's sprite on the map: steered with the direction keys, it
// starts events by touch and by the action key, counts steps towards random
// encounters, takes terrain damage, opens the menu, boards and leaves the
// vehicles, and is what a teleport moves. It also holds the camera.
class TLcfgParty : public TLcfgCharacter {
public:
    TLcfgParty() { Clear(); }

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    void Clear() override;
    // Copies the map file's and the database's save counters in first.
    void SaveToStream(TStreamWriter& stream) const override;
    // Reads the record, then loads its map into play.
    void LoadFromStream(TStreamReader& stream) override;

    bool Boarding = false;
    bool Aboard = false;
    int32_t VehicleType = 0;
    bool Leaving = false;
    int32_t WalkSpeed = 4;
    bool MenuRequested = false;
    bool CameraFollows = true;
    int32_t PanX = CentredPanX;
    int32_t PanY = CentredPanY;
    int32_t PanTargetX = CentredPanX;
    int32_t PanTargetY = CentredPanY;
    int32_t PanSpeed = 16;
    int32_t EncounterCounter = 0;
    bool EncounterPending = false;
    // Written from the project's data as the game is saved.
    mutable int32_t MapSaveCount = 0;
    mutable int32_t DatabaseSaveCount = 0;

    bool CollidesWith(const TLcfgCharacter& other, bool tileBlocks) const override;
    bool CanMove(int fromX, int fromY, int toX, int toY) override;
    void Move(int direction) override;
    void Advance(int amount) override;
    void UpdateSelfMovement() override;
    void SetSprite(const std::string& name, int index) override;
    void SetPosition(int map, int x, int y) override;
    void Update() override;
    void Draw(TAuroraBoard& board) override;

    void ResetAnimation();
    void RefreshSprite();
    bool TouchEventsHere(int trigger, bool byActionKey);
    bool TouchEventsAhead(int trigger, bool byActionKey);
    void CountEncounter();
    void StartEncounter();
    bool BoardOrLeave();
    void ForceLeaveVehicle();
    bool CanLandAirship() const;
    bool UpdateAirship();
    // The vehicle the party is in, or none.
    TLcfgShip* Vehicle() const;

    // ----- camera -----
    void PanScreen(int direction, int tiles, int speed);
    void ResetPan(int speed);
    int PanFramesLeft() const;
    void SetPanX(int value);
    void SetPanY(int value);

private:
    void FollowWithCamera(int amount, bool jumping);
    void PanStep();
    void ApplyTerrainEffects();
    bool StartTouched(TLcfgCharacter& event, bool byActionKey);
    // Leaving the boat or ship; true when done.
    bool LeaveVessel();
    bool BoardVessel();
    void BoardAirship(TLcfgShip& airship);
    // Back on foot after any vehicle.
    void SetOnFoot(TLcfgShip& vehicle);
    void PlayVehicleMusic(int kind);
    void PlayReturnMusic();
    void InheritMapSettings();
};

} // namespace tarnwell
