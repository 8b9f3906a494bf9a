#pragma once

#include "core/Random.h"
#include "game/CommandLine.h"
#include "world/GameContext.h"
#include "world/SceneRequests.h"

#include <array>
#include <memory>
#include <string>

namespace tarnwell {

class TAssetLookup;
class TAssetPictures;
class TAuroraDraw;
class TBattleCommands;
class TLcfBattleScene;
class TGameWindowHost;
class THarness;
class TLcfFieldScene;
class TLcfDataBase;
class TLcfMap;
class TLcfMapTree;
class TLcfScene;
class TLcfgSaveData;
class TSceneCommands;
class TScriptSystem;
class TPartyServices;
class TLcfgSystem;
class TMultiInput;
class TSonorra;
class TLeveledSonorra;
struct TPlayerSettings;

// The main form: owner of every long-lived object of the game, and the main
// loop that runs the scenes. Tests build one, run it headless and tear it down.
class TFormLcfGameMain {
public:
    explicit TFormLcfGameMain(TCommandLine commandLine);
    ~TFormLcfGameMain();
    TFormLcfGameMain(const TFormLcfGameMain&) = delete;
    TFormLcfGameMain& operator=(const TFormLcfGameMain&) = delete;

    // The folder of --project (else the current one), ending in '/'.
    static std::string ProjectPathOf(const TCommandLine& commandLine);
    // The entry's check: unless the project carries every asset itself, the
    // run-time package must be registered. False after reporting the failure.
    static bool CheckRuntimePackage(const TCommandLine& commandLine);

    // Runs the game until it ends and closes the form; the result is the
    // process exit code.
    int Run();

    // Process-wide values of the run.
    std::string ProjectPath; // always ends in '/'
    std::string ProjectFolderName;
    bool BattleTestMode = false;
    bool TestPlayMode = false;
    bool ShowLogo = true;
    bool ShowTitle = true;
    bool ExeReadOnly = false;
    std::string GameTitle;

    TAuroraDraw& Display() { return *FDisplay; }
    TMultiInput& Input() { return *FInput; }
    TSonorra& Sound() { return *FSound; }
    TRandom& Random() { return FRandom; }
    // The seed the run's random numbers started from.
    uint64_t Seed() const { return FSeed; }
    const TAssetLookup& Assets() const { return *FAssets; }
    // Every game picture is loaded through this (stand-ins with --placeholders).
    const TAssetPictures& Pictures() const { return *FPictures; }
    TLcfMapTree& MapTree() { return *FMapTree; }
    TLcfMap& Map() { return *FMap; }
    TLcfDataBase& DataBase() { return *FDataBase; }
    TLcfgSaveData& SaveData() { return *FSaveData; }
    TLcfgSystem& System();
    TLcfScene* Scene(int number) const;
    TLcfFieldScene& Field() { return *FField; }
    TLcfBattleScene& Battle() { return *FBattle; }
    // The references the world, interpreter, party and battle reach each other through.
    TGameContext& Context() { return FContext; }
    TScriptSystem& Scripts() { return *FScripts; }
    // What callers ask of the scene they hand over to.
    TSceneRequests& Requests() { return FRequests; }

private:
    void FormCreate();
    void FormShow();
    void FormCloseQuery();
    void AuroraDrawMain();
    // One main-loop frame of the scene: input, update, and (unless the scene
    // handed over) draw and the frame wait.
    void RunSceneFrame(int number);
    // Runs the scene's frames inside the caller's until it hands over.
    void RunNestedScene(int number);
    void ResetGame();
    void TakeScreenshot();
    void CreateWorld();
    void CreateBattle();
    void SetupBattleTest();
    void CreateMenuScenes();

    TCommandLine CommandLine;
    std::unique_ptr<TPlayerSettings> FSettings;
    std::unique_ptr<TAuroraDraw> FDisplay;
    std::unique_ptr<TSonorra> FSound;
    TLeveledSonorra* FLeveledSound = nullptr; // FSound
    std::unique_ptr<TAssetLookup> FAssets;
    std::unique_ptr<TAssetPictures> FPictures;
    std::unique_ptr<TMultiInput> FInput;
    std::unique_ptr<TLcfMapTree> FMapTree;
    std::unique_ptr<TLcfMap> FMap;
    std::unique_ptr<TLcfDataBase> FDataBase;
    std::unique_ptr<TLcfgSaveData> FSaveData;
    std::unique_ptr<TGameWindowHost> FWindowHost;
    std::unique_ptr<THarness> FHarness;
    std::unique_ptr<TScriptSystem> FScripts;
    std::unique_ptr<TPartyServices> FParty;
    std::unique_ptr<TSceneCommands> FSceneCommands;
    TGameContext FContext;
    TSceneRequests FRequests;
    TLcfFieldScene* FField = nullptr;
    TLcfBattleScene* FBattle = nullptr;
    std::unique_ptr<TBattleCommands> FBattleCommands;
    TRandom FRandom;
    uint64_t FSeed = 0;
    std::array<std::unique_ptr<TLcfScene>, 9> Scenes;
};

} // namespace tarnwell
