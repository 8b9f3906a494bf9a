/*
 * Holds the global state of a running game and decides, for each replaceable setting, whether the
 * run-time value or the database's value applies. Setters empty a slot when given the database's
 * value, and getters fall back on the database while a slot is empty. The interface graphic and
 * the face picture are built from those effective values, so they are rebuilt after a clear or a
 * load. Music and sounds go through a borrowed sound library; without one, playback calls make no
 * sound. CurrentMusic and MusicStopped record what was last asked for and decide whether a piece
 * has to be started again.
 */
#include "world/LGD_System.h"

#include "core/AssetLookup.h"
#include "graphics/FacePicture.h"
#include "media/Sonorra.h"

#include <algorithm>

namespace tarnwell {

namespace {

// Marks an empty transition slot. It shares the byte with real types, so 255 cannot be stored as a
// replacement.
constexpr uint8_t kNoTransition = 255;

// Far above what any editor lets a game use, and low enough that a damaged
// script naming switch 2,000,000,000 cannot ask for gigabytes.
constexpr int kMaxStateId = 1 << 20;

// Chunk ids of the music replacements, in the database's order of kinds.
constexpr std::array<uint32_t, SystemMusicCount> kMusicChunks{0x47, 0x48, 0x49, 0x4A, 0x4F, 0x50, 0x51, 0x52};
// Runs parallel to kMusicChunks: the same index must mean the same kind in both tables, and in
// FMusicOverride.
constexpr std::array<const char*, SystemMusicCount> kMusicNames{
    "titleMusic", "battleMusic", "victoryMusic", "innMusic", "boatMusic", "shipMusic", "airshipMusic", "gameOverMusic"};
constexpr std::array<const char*, SystemSoundCount> kSoundNames{
    "cursorSound",      "decisionSound",     "cancelSound",      "buzzerSound",  "battleStartSound",   "escapeSound",
    "enemyAttackSound", "enemyDamagedSound", "allyDamagedSound", "evasionSound", "enemyDefeatedSound", "itemUseSound"};
constexpr std::array<const char*, SystemTransitionCount> kTransitionNames{
    "teleportEraseTransition",   "teleportShowTransition",   "battleStartEraseTransition",
    "battleStartShowTransition", "battleEndEraseTransition", "battleEndShowTransition"};

} // namespace

void TLcfgSystem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    // These ids are consecutive, so the distance from the first one is the slot: 0x5D gives index
    // 2, the cancel sound. The transitions below work the same way from 0x6F.
    if (id >= 0x5B && id <= 0x66) {
        field.DefineRecord(kSoundNames[id - 0x5B], FSoundOverride[id - 0x5B]);
        return;
    }
    if (id >= 0x6F && id <= 0x74) {
        field.DefineBlock(kTransitionNames[id - 0x6F], FTransitionOverride[id - 0x6F], kNoTransition);
        return;
    }
    // The music ids have a gap, since 0x4B to 0x4E hold the current and remembered pieces. The
    // slot is therefore searched for in the table instead of computed.
    for (int kind = 0; kind < SystemMusicCount; ++kind) {
        if (kMusicChunks[kind] == id) {
            field.DefineRecord(kMusicNames[kind], FMusicOverride[kind]);
            return;
        }
    }
    switch (id) {
    case 0x01: field.DefineBlock("sceneNumber", SceneNumber, uint8_t{snField}); break;
    case 0x0B: field.DefineInteger("frameCount", FrameCount, 0); break;
    case 0x15: field.DefineText("systemGraphic", SystemGraphicOverride, true); break;
    case 0x16: field.DefineInteger("windowStyle", WindowStyleOverride, 0); break;
    case 0x17: field.DefineInteger("messageFont", MessageFontOverride, 0); break;
    case 0x1F: field.DefineInteger("switchCount", FSwitchCount, 0); break;
    // SetSwitchCount keeps the count and the array in step, so nothing has to be refreshed before
    // writing. The variables follow the same pattern.
    case 0x20: field.DefineArray<uint8_t>("switches", FSwitches, FSwitchCount); break;
    case 0x21: field.DefineInteger("variableCount", FVariableCount, 0); break;
    case 0x22: field.DefineArray<int32_t>("variables", FVariables, FVariableCount); break;
    case 0x29: field.DefineInteger("messageTransparent", MessageTransparent, 0); break;
    case 0x2A: field.DefineInteger("messagePosition", MessagePosition, mpBottom); break;
    case 0x2B: field.DefineFlag("messageAvoidParty", MessageAvoidParty, true); break;
    case 0x2C: field.DefineFlag("continueMoving", ContinueMoving, false); break;
    case 0x33: field.DefineText("messageFaceName", MessageFaceName, true); break;
    case 0x34: field.DefineInteger("messageFaceIndex", MessageFaceIndex, 0); break;
    case 0x35: field.DefineInteger("messageFaceRight", MessageFaceRight, 0); break;
    case 0x36: field.DefineFlag("messageFaceMirrored", MessageFaceMirrored, false); break;
    case 0x37: field.DefineFlag("eventMessage", EventMessage, false); break;
    case 0x3D: field.DefineFlag("musicStopped", MusicStopped, false); break;
    case 0x4B: field.DefineRecord("currentMusic", CurrentMusic); break;
    case 0x4C: field.DefineRecord("vehicleReturnMusic", VehicleReturnMusic); break;
    case 0x4D: field.DefineRecord("battleReturnMusic", BattleReturnMusic); break;
    case 0x4E: field.DefineRecord("memorisedMusic", MemorisedMusic); break;
    case 0x79: field.DefineFlag("teleportAllowed", TeleportAllowed, true); break;
    case 0x7A: field.DefineFlag("escapeAllowed", EscapeAllowed, true); break;
    case 0x7B: field.DefineFlag("saveAllowed", SaveAllowed, true); break;
    case 0x7C: field.DefineFlag("menuAllowed", MenuAllowed, true); break;
    case 0x7D: field.DefineText("mapBattleBackdrop", MapBattleBackdrop, true); break;
    case 0x83: field.DefineInteger("saveCount", SaveCount, 0); break;
    case 0x84: field.DefineInteger("lastSaveSlot", LastSaveSlot, 1); break;
    case 0x8C: field.DefineFlag("battleWaitMode", BattleWaitMode, false); break;
    }
}

void TLcfgSystem::Clear()
{
    TCatalogBaseItem::Clear();
    // A replacement slot starts empty: the database's value applies.
    for (TLcfMusic& music : FMusicOverride)
        music.Name.clear();
    for (TLcfSound& sound : FSoundOverride)
        sound.Name.clear();
    FSwitches.Clear();
    FVariables.Clear();
    // Not among the described fields, so it has to be reset by hand.
    MapBattleTerrain = 0;
    // Comes after the replacements are gone, so that the graphic is built from the values that now
    // apply.
    RebuildSystemGraphic();
    RebuildFacePicture();
}

void TLcfgSystem::LoadFromStream(TStreamReader& stream)
{
    TCatalogBaseItem::LoadFromStream(stream);
    // Neither picture is part of the save; both are made again from the names and options just
    // read.
    RebuildSystemGraphic();
    RebuildFacePicture();
}

void TLcfgSystem::RebuildFacePicture()
{
    // The face is loaded through the graphic's picture source. Without a graphic the old picture
    // is released, so no outdated face stays behind.
    if (!FGraphic) {
        FFacePicture.Release();
        return;
    }
    LoadFacePicture(FGraphic->PictureSource(), FFacePicture, MessageFaceName, MessageFaceIndex);
    if (MessageFaceMirrored)
        FFacePicture.Mirror();
}

int TLcfgSystem::Switch(int id) const
{
    // Ids start at 1 and the array at 0, so switch 1 is byte 0. The range is tested before the
    // array is touched, and any stored byte other than 0 reads as 1.
    return id >= 1 && id <= FSwitchCount && FSwitches.At<uint8_t>(id - 1) != 0 ? 1 : 0;
}

void TLcfgSystem::SetSwitch(int id, int value)
{
    // The upper limit must be tested here as well as in SetSwitchCount. For id 2,000,000 the count
    // would be clamped to 1,048,576, and the write below would still aim past it.
    if (id < 1 || id > kMaxStateId)
        return;
    if (id > FSwitchCount)
        SetSwitchCount(id);
    FSwitches.Put<uint8_t>(id - 1, value != 0 ? 1 : 0);
}

void TLcfgSystem::SetSwitchCount(int count)
{
    // A negative count becomes 0. Growing fills the new switches with 0; shrinking drops the ones
    // past the new end.
    FSwitchCount = std::clamp(count, 0, kMaxStateId);
    FSwitches.Bytes.resize(static_cast<size_t>(FSwitchCount), 0);
}

int32_t TLcfgSystem::Variable(int id) const
{
    return id >= 1 && id <= FVariableCount ? FVariables.At<int32_t>(id - 1) : 0;
}

void TLcfgSystem::SetVariable(int id, int32_t value)
{
    if (id < 1 || id > kMaxStateId)
        return;
    // Writing variable 50 in a list of 10 grows it to 50, with 11 to 49 set to 0.
    if (id > FVariableCount)
        SetVariableCount(id);
    FVariables.Put<int32_t>(id - 1, value);
}

void TLcfgSystem::SetVariableCount(int count)
{
    FVariableCount = std::clamp(count, 0, kMaxStateId);
    // The array is sized in bytes, four for each variable: 10 variables take 40 bytes.
    FVariables.Bytes.resize(static_cast<size_t>(FVariableCount) * sizeof(int32_t), 0);
}

TLcfMusic TLcfgSystem::Music(TSystemMusic kind) const
{
    // Without a database there is nothing to fall back on, so the slot is returned even when it is
    // empty. The other getters do the same.
    if (!FMusicOverride[kind].Name.empty() || !FDataBase)
        return FMusicOverride[kind];
    return FDataBase->Music[kind];
}

void TLcfgSystem::SetMusic(TSystemMusic kind, const TLcfMusic& music)
{
    FMusicOverride[kind] = music;
    // Clearing the name is enough to empty the slot. The other values stay in it but are not read
    // while a database is set.
    if (FDataBase && music == FDataBase->Music[kind])
        FMusicOverride[kind].Name.clear();
}

TLcfSound TLcfgSystem::SystemSound(TSystemSound kind) const
{
    if (!FSoundOverride[kind].Name.empty() || !FDataBase)
        return FSoundOverride[kind];
    return FDataBase->Sound[kind];
}

void TLcfgSystem::SetSound(TSystemSound kind, const TLcfSound& sound)
{
    FSoundOverride[kind] = sound;
    // The whole sound is compared, not just its name, so the same file at another volume stays a
    // replacement.
    if (FDataBase && sound == FDataBase->Sound[kind])
        FSoundOverride[kind].Name.clear();
}

int TLcfgSystem::Transition(TSystemTransition kind) const
{
    if (FTransitionOverride[kind] != kNoTransition || !FDataBase)
        return FTransitionOverride[kind];
    return FDataBase->Transition[kind];
}

void TLcfgSystem::SetTransition(TSystemTransition kind, int type)
{
    // With a database value of 3, setting 5 stores 5, while setting 3 stores 255 and Transition
    // still answers 3.
    const bool isDataBase = FDataBase && type == FDataBase->Transition[kind];
    FTransitionOverride[kind] = isDataBase ? kNoTransition : static_cast<uint8_t>(type);
}

std::string TLcfgSystem::SystemGraphic() const
{
    if (!SystemGraphicOverride.empty() || !FDataBase)
        return SystemGraphicOverride;
    return FDataBase->SystemGraphic;
}

int32_t TLcfgSystem::WindowStyle() const
{
    // The graphic's name decides for style and font too, because 0 is a valid choice for both and
    // could not mark an empty slot. The three values are replaced or dropped together.
    if (!SystemGraphicOverride.empty() || !FDataBase)
        return WindowStyleOverride;
    return FDataBase->WindowStyle;
}

int32_t TLcfgSystem::MessageFont() const
{
    if (!SystemGraphicOverride.empty() || !FDataBase)
        return MessageFontOverride;
    return FDataBase->MessageFont;
}

void TLcfgSystem::SetSystemGraphic(const std::string& name, int32_t style, int32_t font)
{
    // All three must match the database. The database's own graphic with another font is kept as a
    // replacement under that same name.
    if (FDataBase && name == FDataBase->SystemGraphic && style == FDataBase->WindowStyle &&
        font == FDataBase->MessageFont) {
        SystemGraphicOverride.clear();
        WindowStyleOverride = 0;
        MessageFontOverride = 0;
    } else {
        SystemGraphicOverride = name;
        WindowStyleOverride = style;
        MessageFontOverride = font;
    }
    RebuildSystemGraphic();
}

void TLcfgSystem::AttachSystemGraphic(std::unique_ptr<TLcfSystemGraphic> graphic)
{
    // Takes ownership, and any graphic attached before is destroyed. References obtained from
    // Graphic() must not be kept across this call.
    FGraphic = std::move(graphic);
    RebuildSystemGraphic();
}

void TLcfgSystem::RebuildSystemGraphic()
{
    // Nothing to rebuild before the game attaches the graphic (the state is
    // cleared once while it is made).
    if (!FGraphic)
        return;
    // Goes through the getters, not the override fields, so the database's graphic is loaded while
    // no replacement is set. Any style other than 0 means a tiled background.
    FGraphic->LoadGraphics(SystemGraphic(), FDataBase ? FDataBase->BattleSystemGraphic : std::string(),
                           FDataBase ? FDataBase->FramePicture : std::string());
    FGraphic->BackgroundTiled = WindowStyle() != 0;
    FGraphic->SetFontChoice(MessageFont());
}

void TLcfgSystem::AttachPlayback(TSonorra* sound, const TAssetLookup* assets, std::function<void()> resetTiming)
{
    // The library and the asset lookup are borrowed, not owned, so they must outlive their use
    // here.
    FSound = sound;
    FAssets = assets;
    FResetTiming = std::move(resetTiming);
}

std::string TLcfgSystem::MusicPath(const std::string& name) const
{
    if (!FAssets)
        return name;
    const std::string path = FAssets->FindAsset(name, "Music", MusicExtensions);
    // A file that is nowhere is passed by its name, so the report names it.
    return path.empty() ? FAssets->ShownName(name) : path;
}

std::string TLcfgSystem::SoundPath(const std::string& name) const
{
    if (!FAssets)
        return name;
    const std::string path = FAssets->FindAsset(name, "Sound", SoundExtensions);
    return path.empty() ? FAssets->ShownName(name) : path;
}

void TLcfgSystem::PlayMusic(const TLcfMusic& music, bool force)
{
    if (!FSound)
        return;
    // Asking for the piece that is already playing does not restart it, and only its volume, tempo
    // and balance change below. It starts anew when forced, after a stop or fade, or under another
    // name.
    if (force || MusicStopped || music.Name != CurrentMusic.Name) {
        if (music.IsOff()) {
            FSound->StopMusic();
        } else {
            FSound->PlayMusic(MusicPath(music.Name));
            FSound->FadeInMusic(music.FadeIn);
        }
    }
    FSound->SetMusicVolume(music.Volume);
    FSound->SetMusicSpeed(music.Tempo);
    FSound->SetMusicPanpot(music.Balance);
    // Must follow the comparison above, which needs the name of the previous piece.
    CurrentMusic = music;
    // "(OFF)" leaves nothing playing, so it counts as stopped music.
    MusicStopped = music.IsOff();
    if (FResetTiming)
        FResetTiming();
}

void TLcfgSystem::FadeOutMusic(int milliseconds)
{
    if (!FSound || MusicStopped)
        return;
    FSound->FadeOutMusic(milliseconds);
    // Set as soon as the fade begins, not when it ends. A second fade is then ignored, and asking
    // for the same piece again starts it instead of only adjusting it.
    MusicStopped = true;
}

void TLcfgSystem::StopMusic()
{
    if (FSound)
        FSound->StopMusic();
    // Recorded even without a sound library, so the state answers the same way in a world built
    // without playback.
    MusicStopped = true;
}

void TLcfgSystem::PlaySound(const TLcfSound& sound)
{
    if (FSound && !sound.IsOff())
        FSound->PlaySoundEx(SoundPath(sound.Name), sound.Volume, sound.Tempo, sound.Balance);
}

void TLcfgSystem::StopAllSounds()
{
    if (FSound)
        FSound->StopSound();
}

bool TLcfgSystem::MusicEndedOrLooped() const
{
    // Without a library the answer is true, so that a caller waiting for the music to end is not
    // held up forever. The null test has to come before the two queries.
    return MusicStopped || !FSound || FSound->GetMusicLooping() || !FSound->GetMusicPlaying();
}

void TLcfgSystem::SetSystemSound(TSystemSound kind, const TLcfSound& sound)
{
    // Relies on the cursor, decision, cancel and buzzer kinds coming first in the enumeration, the
    // same four that ReserveSystemSounds lists.
    const bool reserved = kind <= ssBuzzer && FSound;
    // Read before the slot changes, since afterwards the file that was reserved can no longer be
    // told.
    const TLcfSound old = SystemSound(kind);
    if (reserved && !old.IsOff())
        FSound->CancelSound(SoundPath(old.Name));
    SetSound(kind, sound);
    // Asked for again instead of using the argument, because setting the database's sound empties
    // the slot and the effective value then comes from the database.
    const TLcfSound now = SystemSound(kind);
    if (reserved && !now.IsOff())
        FSound->ReserveSound(SoundPath(now.Name));
}

void TLcfgSystem::ReserveSystemSounds()
{
    // Does nothing until AttachPlayback has supplied a library. The database should be set by then
    // too, since the effective sounds are the ones reserved.
    if (!FSound)
        return;
    for (TSystemSound kind : {ssCursor, ssDecision, ssCancel, ssBuzzer}) {
        const TLcfSound sound = SystemSound(kind);
        if (!sound.IsOff())
            FSound->ReserveSound(SoundPath(sound.Name));
    }
}

} // namespace tarnwell
