#pragma once

#include "data/Catalog.h"
#include "data/LD_System.h"
#include "graphics/GR_System.h"
#include "scene/SceneNumber.h"
#include "ui/MessageHost.h"
#include "world/BattleSetup.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarnwell {

class TAssetLookup;
class TSonorra;

// The run-time record of everything global that is neither a map, a
// character nor a party member: the scene the main loop runs, the frame
// counter, switches and variables, the message options and face, the music
// now playing, and the run-time replacements of the database's music, sound
// effects, transitions and system graphic.
//
// Replacements follow one rule: a slot is empty (an empty name, 255 for a
// transition) while the database's value applies, and setting the
// database's value empties it again; readers ask for the effective value.
class TLcfgSystem : public TCatalogBaseItem {
public:
    TLcfgSystem() { Clear(); }

    // The database's system table, which the replacements fall back on.
    void SetDataBaseSystem(const TLcfSystem* system) { FDataBase = system; }

    uint8_t SceneNumber = snField;
    int32_t FrameCount = 0;

    std::string SystemGraphicOverride;
    int32_t WindowStyleOverride = 0;
    int32_t MessageFontOverride = 0;

    int32_t MessageTransparent = 0;
    int32_t MessagePosition = mpBottom;
    bool MessageAvoidParty = true;
    bool ContinueMoving = false;
    std::string MessageFaceName;
    int32_t MessageFaceIndex = 0;
    int32_t MessageFaceRight = 0;
    bool MessageFaceMirrored = false;
    bool EventMessage = false;

    bool MusicStopped = false;
    TLcfMusic CurrentMusic;
    TLcfMusic VehicleReturnMusic;
    TLcfMusic BattleReturnMusic;
    TLcfMusic MemorisedMusic;

    bool TeleportAllowed = true;
    bool EscapeAllowed = true;
    bool SaveAllowed = true;
    bool MenuAllowed = true;
    std::string MapBattleBackdrop;
    int32_t MapBattleTerrain = 0; // not saved: set with the backdrop on arrival
    int32_t SaveCount = 0;
    int32_t LastSaveSlot = 1;
    bool BattleWaitMode = false;
    // Not saved: what the next battle starts with, written by whoever
    // starts it (a random encounter, an event) and read by the battle.
    TBattleSetup Battle;

    // Switch n is 0 or 1; ids outside 1..count read as 0.
    int Switch(int id) const;
    // Ids below 1 are ignored; an id past the end grows the list.
    void SetSwitch(int id, int value);
    void SetSwitchCount(int count);
    int SwitchCount() const { return FSwitchCount; }

    int32_t Variable(int id) const;
    void SetVariable(int id, int32_t value);
    void SetVariableCount(int count);
    int VariableCount() const { return FVariableCount; }

    // Effective values: the run-time replacement when set, else the database's.
    TLcfMusic Music(TSystemMusic kind) const;
    void SetMusic(TSystemMusic kind, const TLcfMusic& music);
    TLcfSound SystemSound(TSystemSound kind) const;
    void SetSound(TSystemSound kind, const TLcfSound& sound);
    int Transition(TSystemTransition kind) const;
    void SetTransition(TSystemTransition kind, int type);
    std::string SystemGraphic() const;
    int32_t WindowStyle() const;
    int32_t MessageFont() const;
    void SetSystemGraphic(const std::string& name, int32_t style, int32_t font);

    // The interface pictures and text drawing, made once the asset lookup
    // exists. Rebuilding loads the effective system graphic with the
    // database's battle system graphic and frame, and applies the effective
    // background style and font.
    void AttachSystemGraphic(std::unique_ptr<TLcfSystemGraphic> graphic);
    TLcfSystemGraphic& Graphic() { return *FGraphic; }
    bool HasGraphic() const { return FGraphic != nullptr; }
    void RebuildSystemGraphic();

    // Playback goes through the sound library; finding the files through the
    // asset lookup. Starting music can take long, so the frame timing is
    // restarted afterwards.
    // The sound library, none in a world built without playback (movies
    // need it directly: they take the wave output away while they play).
    TSonorra* Sound() const { return FSound; }
    void AttachPlayback(TSonorra* sound, const TAssetLookup* assets, std::function<void()> resetTiming);
    void PlayMusic(const TLcfMusic& music, bool force);
    void FadeOutMusic(int milliseconds);
    void StopMusic();
    void PlaySound(const TLcfSound& sound);
    void StopAllSounds();
    // The music stopped, or has played through and started over.
    bool MusicEndedOrLooped() const;
    // Cursor, decision, cancel and buzzer sounds are kept ready in the sound
    // library, so replacing one releases the old file and reserves the new.
    void SetSystemSound(TSystemSound kind, const TLcfSound& sound);
    void ReserveSystemSounds();

    // The 48 x 48 face of the message window: the cell (index mod 4, index
    // div 4) of the face sheet in folder "FaceSet", mirrored when asked;
    // empty without a face name. The face command and loading rebuild it.
    const TAuroraSheet& FacePicture() const { return FFacePicture; }
    void RebuildFacePicture();

    // A face is drawn only for messages that come from an event command.
    bool FaceShown() const { return !MessageFaceName.empty() && EventMessage; }

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    // Back to the state of a new game.
    void Clear() override;
    // A loaded replacement of the system graphic takes effect at once.
    void LoadFromStream(TStreamReader& stream) override;

private:
    std::string SoundPath(const std::string& name) const;
    std::string MusicPath(const std::string& name) const;

    int32_t FSwitchCount = 0;
    TCatalogArray FSwitches;
    int32_t FVariableCount = 0;
    TCatalogArray FVariables;
    // Replacements in the database's order (title has none of its own slot
    // setter, but is kept like the others).
    std::array<TLcfMusic, SystemMusicCount> FMusicOverride;
    std::array<TLcfSound, SystemSoundCount> FSoundOverride;
    std::array<uint8_t, SystemTransitionCount> FTransitionOverride{};
    const TLcfSystem* FDataBase = nullptr;
    TSonorra* FSound = nullptr;
    const TAssetLookup* FAssets = nullptr;
    std::function<void()> FResetTiming;
    std::unique_ptr<TLcfSystemGraphic> FGraphic;
    TAuroraSheet FFacePicture;
};

} // namespace tarnwell
