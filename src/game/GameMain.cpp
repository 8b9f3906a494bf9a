/*
 * Builds the whole game around one form and drives its scenes frame by frame. The constructor sets
 * up settings, display and start options; the first run of the display's main callback loads the
 * project in FormShow, which ties sound, assets, database, save data, interpreter and scenes
 * together. ResetGame then picks the first scene, and RunSceneFrame is called over and over with
 * System().SceneNumber, the shared value by which one scene hands over to another. The order of
 * the creation steps matters, because later objects are given references to earlier ones.
 */
#include "game/GameMain.h"

#include "battle/BattleCommands.h"
#include "battle/LS_Battle.h"
#include "core/AssetLookup.h"
#include "core/Errors.h"
#include "core/ProjectPaths.h"
#include "core/RuntimePackage.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "field/LS_Field.h"
#include "game/GameTextEncoding.h"
#include "game/GameWindowHost.h"
#include "game/Harness.h"
#include "game/LS_GameOver.h"
#include "game/LS_SaveFile.h"
#include "game/LS_Title.h"
#include "game/SaveData.h"
#include "game/SceneCommands.h"
#include "game/Screenshot.h"
#include "game/Settings.h"
#include "graphics/AssetPictures.h"
#include "graphics/AuroraDraw.h"
#include "media/LeveledSonorra.h"
#include "media/MultiInput.h"
#include "media/Sonorra.h"
#include "menu/LS_Debug.h"
#include "menu/LS_Menu.h"
#include "menu/LS_Name.h"
#include "menu/LS_Shop.h"
#include "party/PartyServices.h"
#include "platform/IniFile.h"
#include "platform/KeyCodes.h"
#include "scene/LS_Base.h"
#include "script/ScriptSystem.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <unistd.h>

namespace tarnwell {

namespace {

// A scene number the loop cannot run (one not built yet, or a damaged save's
// number) would leave the screen black for good; the run ends saying why.
std::string MissingSceneMessage(int number)
{
    // The index is the scene number, so the names must stay in number order. Scene 1 gives "scene
    // 1 (menu)", while 9 or -1 falls outside the list and is reported as not existing.
    static constexpr const char* Names[] = {"field",         "menu",  "battle",    "shop", "name entry",
                                            "save and load", "title", "game over", "debug"};
    const bool known = number >= 0 && number < static_cast<int>(std::size(Names));
    return "The game asked for scene " + std::to_string(number) +
           (known ? std::string(" (") + Names[number] + "), which this player does not have yet."
                  : std::string(", which does not exist."));
}

} // namespace

std::string TFormLcfGameMain::ProjectPathOf(const TCommandLine& commandLine)
{
    const std::filesystem::path project = commandLine.ProjectDir.empty()
                                              ? std::filesystem::current_path()
                                              : std::filesystem::absolute(commandLine.ProjectDir);
    // Normalizing only edits the text: "/games/tool/../demo" becomes "/games/demo", and the
    // separator is then added so that file names can be appended directly.
    return IncludeTrailingSeparator(project.lexically_normal().string());
}

bool TFormLcfGameMain::CheckRuntimePackage(const TCommandLine& commandLine)
{
    // Placeholder pictures or a full project make the package unnecessary; its path is looked up
    // only when neither applies.
    if (commandLine.Placeholders || IsFullPackage(ProjectPathOf(commandLine)) ||
        !TRuntimePackage().GetRuntimePackagePath().empty())
        return true;
    TAuroraDraw::ShowStartupError("Zephrine", "The Zephrine Runtime Package is not present or not registered.",
                                  commandLine.Headless);
    return false;
}

// ProjectPath is declared before CommandLine and so is initialized first, while the parameter
// still holds its values. Swapping the two declarations would read a moved-from command line.
TFormLcfGameMain::TFormLcfGameMain(TCommandLine commandLine)
    : ProjectPath(ProjectPathOf(commandLine)), CommandLine(std::move(commandLine))
{
    FormCreate();
}

TFormLcfGameMain::~TFormLcfGameMain()
{
    // FAssets is declared after FSound and so is destroyed before it, although the sound was given
    // a pointer to it; releasing here comes ahead of both. After a normal Run this is a second
    // Release, so that call has to tolerate repetition.
    if (FSound)
        FSound->Release();
}

TLcfgSystem& TFormLcfGameMain::System()
{
    // Valid only once FormShow has made FSaveData.
    return FSaveData->System;
}

TLcfScene* TFormLcfGameMain::Scene(int number) const
{
    // Null stands both for a number outside the array and for a slot that holds no scene, so
    // callers need one check.
    return number >= 0 && number < static_cast<int>(Scenes.size()) ? Scenes[number].get() : nullptr;
}

void TFormLcfGameMain::FormCreate()
{
    FDisplay = std::make_unique<TAuroraDraw>();
    FDisplay->SetHeadless(CommandLine.Headless);
    // A later run of this callback finds FSaveData set, keeps the loaded objects and starts over
    // through ResetGame.
    FDisplay->OnMain = [this] {
        // The objects are made on the first run of the main routine, so that
        // an error while loading the project is reported like any other.
        if (!FSaveData)
            FormShow();
        AuroraDrawMain();
    };
    FDisplay->SetFrameRate(60);
    // RunSceneFrame stops drawing at half this value, so 20 means that frames are skipped from a
    // lag of 10.
    FDisplay->SetMaxLag(20);
    FDisplay->SetScreenZoom(true);
    FDisplay->SetUseMovie(true);
    FSettings = std::make_unique<TPlayerSettings>(TPlayerSettings::Load(TRuntimePackage::DefaultSettingsPath()));
    FDisplay->SetWindowScale(FSettings->WindowScale);
    FDisplay->SetSmoothing(FSettings->Smoothing);
    FDisplay->SetScreenshotKey(FSettings->ScreenshotKey);
    FDisplay->SetFastForwardKey(FSettings->FastForwardKey);
    FDisplay->SetControllerDatabase(FSettings->ControllerDatabase);
    FDisplay->OnScreenshot = [this] { TakeScreenshot(); };
    // Fast-forwarded sound would be a garble of sped-up effects: it is muted.
    FDisplay->OnFastForward = [this](bool fast) {
        // The display is set up before the sound, so this pointer stays null until FormShow.
        if (FLeveledSound)
            FLeveledSound->SetMuted(fast);
    };

    const std::string mode = CommandLine.Argument(1);
    BattleTestMode = mode == "BattleTest";
    // A battle test counts as a test play too, so it also drops the logo and sets the world's
    // TestPlay flag.
    TestPlayMode = mode == "TestPlay" || BattleTestMode;
    ShowLogo = !TestPlayMode;
    ShowTitle = CommandLine.Argument(2) != "HideTitle";
    // The editor asks for a window by argument 3; otherwise the user's setting decides.
    const bool window = CommandLine.Argument(3) == "Window" || !FSettings->FullScreen;
    FDisplay->SetScreenMode(window ? smWindow : smFullScreen);

    // Saves go to the user's documents folder when the project folder is not ours to write.
    ExeReadOnly = access(ProjectPath.c_str(), W_OK) != 0;

    FDisplay->Start();
    // Because of the trailing '/', parent_path removes only the separator: "/games/demo/" gives
    // "/games/demo", whose file name is "demo".
    ProjectFolderName = std::filesystem::path(ProjectPath).parent_path().filename().string();

    const auto ini = platform::TIniFile::LoadFromFile(ProjectFile(ProjectPath, "TARNWELL_RT.ini"));
    GameTitle = ini.ReadString("TARNWELL_RT", "GameTitle", "Untitled");
    // The title is in the game's encoding, which is known for sure only once
    // the database is read; until then the title's own bytes tell.
    FDisplay->SetTitle(platform::TTextEncoding::Detect({GameTitle}).ToUtf8(GameTitle));
}

void TFormLcfGameMain::FormShow()
{
    FAssets = std::make_unique<TAssetLookup>(ProjectPath, TRuntimePackage().GetRuntimePackagePath());
    TSonorraOptions soundOptions;
    soundOptions.Output = CommandLine.Headless ? soOffline : soDevice;
    soundOptions.Assets = FAssets.get();
    soundOptions.SoundFont = FSettings->SoundFont;
    auto sound = std::make_unique<TLeveledSonorra>(soundOptions, FSettings->MusicVolume, FSettings->SoundVolume);
    // The typed pointer is taken before ownership moves to the base-class pointer; the
    // fast-forward callback needs it for muting.
    FLeveledSound = sound.get();
    FSound = std::move(sound);
    FSound->Create();
    FSound->InitMidi();
    FSound->InitWave();
    FDisplay->SetMovieAudio(FSound->Engine());

    // Headless runs repeat exactly, so they start from a fixed seed unless told otherwise.
    const uint64_t clockSeed = CommandLine.Headless
                                   ? 0
                                   : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // A seed on the command line wins in both modes, and FSeed keeps the value in use so that
    // Seed() can report it.
    FSeed = CommandLine.Seed.value_or(clockSeed);
    FRandom.Seed(FSeed);
    FPictures = std::make_unique<TAssetPictures>(*FAssets, CommandLine.Placeholders);
    FInput = std::make_unique<TMultiInput>(*FDisplay);
    for (const auto& [button, keys] : FSettings->Keys)
        FInput->SetKeys(button, keys);
    for (const auto& [button, numbers] : FSettings->ControllerButtons)
        FInput->SetJoystickButtons(button, numbers);
    FMapTree = std::make_unique<TLcfMapTree>();
    FMap = std::make_unique<TLcfMap>();
    FMapTree->LoadMapTree(ProjectPath);
    FDataBase = std::make_unique<TLcfDataBase>();
    FDataBase->LoadDataBase(ProjectPath);

    FSaveData = std::make_unique<TLcfgSaveData>(ProjectPath, ProjectFolderName, ExeReadOnly);
    FSaveData->System.SetDataBaseSystem(&FDataBase->System);
    FSaveData->System.AttachPlayback(FSound.get(), FAssets.get(), [this] { FDisplay->ResetTiming(); });
    auto graphic = std::make_unique<TLcfSystemGraphic>(*FPictures, FSettings->Font);
    // The choice may rest on the database's texts, so it waits for LoadDataBase. The encoding is
    // moved into the graphic last, after the window title and the asset lookup have used it.
    platform::TTextEncoding encoding = ChooseGameEncoding(CommandLine.Encoding, ProjectPath, *FDataBase);
    FDisplay->SetTitle(encoding.ToUtf8(GameTitle));
    FAssets->SetNameEncoding(encoding);
    graphic->SetTextEncoding(std::move(encoding));
    FSaveData->System.AttachSystemGraphic(std::move(graphic));
    FWindowHost = std::make_unique<TGameWindowHost>(*this);
    // FContext has to be filled before the interpreter and the scenes receive it; its Field
    // pointer follows once the field scene exists.
    CreateWorld();
    FScripts = std::make_unique<TScriptSystem>(FContext, *FWindowHost, FSaveData->Interpreter);
    FScripts->SetVerbose(CommandLine.Verbose);
    FScripts->Context.Heroes = &FSaveData->Heroes;
    FScripts->Context.PartyInfo = &FSaveData->PartyInfo;
    const TSceneContext scene{*FDisplay, *FInput, FRandom};
    auto field = std::make_unique<TLcfFieldScene>(scene, FContext, FScripts.get());
    // Scenes owns the field. FField is a plain pointer that reaches it with its full type, valid
    // as long as that slot is not replaced.
    FField = field.get();
    FField->PartyInfo = &FSaveData->PartyInfo;
    FContext.Field = FField;
    Scenes[snField] = std::move(field);
    // The battle needs FField and FScripts, and the debug scene made in CreateMenuScenes needs the
    // battle's troop, which fixes this order.
    CreateBattle();
    Scenes[snTitle] = std::make_unique<TLcfTitleScene>(*this, *FWindowHost);
    Scenes[snSaveFile] = std::make_unique<TLcfSaveFileScene>(*this, *FWindowHost);
    Scenes[snGameOver] = std::make_unique<TLcfGameOverScene>(*this);
    CreateMenuScenes();
    FSaveData->ClearGameState();

    FHarness = std::make_unique<THarness>(CommandLine, *this);
}

void TFormLcfGameMain::CreateWorld()
{
    // The flash of a hurting step belongs to the screen effects, which the
    // game does not hold yet.
    FParty = std::make_unique<TPartyServices>(FSaveData->Heroes, FSaveData->PartyInfo, std::function<void()>());
    // The context only borrows these pointers; the form owns the objects. FParty fills three roles
    // at once.
    FContext.DataBase = FDataBase.get();
    FContext.MapTree = FMapTree.get();
    FContext.MapFile = FMap.get();
    FContext.Display = FDisplay.get();
    FContext.Input = FInput.get();
    FContext.Random = &FRandom;
    FContext.Assets = FAssets.get();
    FContext.Pictures = FPictures.get();
    FContext.Members = FParty.get();
    FContext.PartyQueries = FParty.get();
    FContext.HeroNames = FParty.get();
    FContext.TestPlay = TestPlayMode;
    FSaveData->Attach(FContext);
}

void TFormLcfGameMain::CreateBattle()
{
    // The pool belongs to FScripts, so the heroes can't be attached in CreateWorld, which runs
    // before the interpreter is made.
    FSaveData->Heroes.Attach(&FContext, &FSaveData->PartyInfo, &FScripts->Pool);
    const TSceneContext scene{*FDisplay, *FInput, FRandom};
    const TBattleParts parts{FContext,       *FWindowHost,      FScripts->Context,    FScripts->Message,
                             FScripts->Pool, FSaveData->Heroes, FSaveData->PartyInfo, FSaveData->Interpreter};
    auto battle = std::make_unique<TLcfBattleScene>(scene, parts);
    FBattle = battle.get();
    FBattleCommands = std::make_unique<TBattleCommands>(FContext, *FBattle, *FField);
    FScripts->Context.Battle = FBattleCommands.get();
    Scenes[snBattle] = std::move(battle);
}

void TFormLcfGameMain::CreateMenuScenes()
{
    FSceneCommands = std::make_unique<TSceneCommands>(*this);
    FScripts->Context.Scenes = FSceneCommands.get();
    const TSceneContext scene{*FDisplay, *FInput, FRandom};
    Scenes[snMenu] = std::make_unique<TLcfMenuScene>(scene, *FWindowHost, FContext, FSaveData->PartyInfo,
                                                     FSaveData->Heroes, FRequests);
    Scenes[snShop] = std::make_unique<TLcfShopScene>(scene, *FWindowHost, FContext, FSaveData->PartyInfo, FRequests);
    Scenes[snName] = std::make_unique<TLcfNameScene>(scene, *FWindowHost, FSaveData->System, FSaveData->Heroes,
                                                     FRequests);
    Scenes[snDebug] = std::make_unique<TLcfDebugScene>(scene, *FWindowHost, FSaveData->System, *FDataBase,
                                                       FSaveData->Map, FBattle->Troop);
    // Lets the battle run the debug scene from inside its own code and continue where it left off.
    FBattle->RunDebugScene = [this] { RunNestedScene(snDebug); };
}

int TFormLcfGameMain::Run()
{
    const int exitCode = FDisplay->Run();
    // FScripts is null when the run ended before FormShow got that far.
    if (FScripts)
        FScripts->ListSkipped();
    FormCloseQuery();
    return exitCode;
}

void TFormLcfGameMain::FormCloseQuery()
{
    // Both buffers of a flipping display turn black.
    for (int i = 0; i < 2; ++i) {
        FDisplay->Board().Clear();
        FDisplay->Present();
    }
    if (FSound)
        FSound->Release();
}

// The screenshot key: a failure to save is reported, and the game goes on.
void TFormLcfGameMain::TakeScreenshot()
{
    try {
        std::cerr << "tarnwell: screenshot saved as " << SaveScreenshot(*FDisplay, FDisplay->Title()) << "\n";
    } catch (const EFileError& error) {
        std::cerr << "tarnwell: screenshot not saved: " << error.what() << "\n";
    }
}

void TFormLcfGameMain::ResetGame()
{
    // Sound stops and the screen goes black before the state is cleared, so nothing of the old run
    // lingers during the waits below.
    FSound->StopMusic();
    FSound->StopSound();

    TAuroraBoard& board = FDisplay->Board();
    board.Clear();
    board.Brightness = 0;
    FDisplay->Present();

    FSaveData->ClearGameState();
    // The scene objects survive a reset, so each has to drop its own leftovers; empty slots are
    // skipped.
    for (int number = snField; number <= snGameOver; ++number)
        if (TLcfScene* scene = Scene(number))
            scene->Reset();

    // A reset key still held would reset again at once.
    while (FDisplay->InputState().KeyDown(platform::vk::F12))
        FDisplay->WaitFrame();
    // At the 60 frames a second set in FormCreate, this adds a third of a second.
    for (int i = 0; i < 20; ++i)
        FDisplay->WaitFrame();

    // The title scene is entered even with HideTitle, since ShowTitle is not consulted here.
    if (BattleTestMode)
        SetupBattleTest();
    else
        System().SceneNumber = snTitle;
}

// The editor's battle test: arguments 4 to 7 are the troop, formation,
// battle condition and terrain; the test party of the system table fights
// with 99 of every item usable in battle.
void TFormLcfGameMain::SetupBattleTest()
{
    TLcfgSystem& system = System();
    // AuroraDrawMain tests this number right after the setup, and a battle test ends as soon as it
    // is no longer snBattle.
    system.SceneNumber = snBattle;
    TLcfBattleScene& battle = *FBattle;
    battle.TestBattle = true;
    static constexpr const char* Names[] = {"troop", "formation", "battle condition", "terrain"};
    int values[4] = {};
    for (int k = 0; k < 4; ++k) {
        const std::string text = CommandLine.Argument(static_cast<size_t>(4 + k));
        size_t used = 0;
        // The whole argument must be used up: "12" passes, "12a" stops after two of three
        // characters and is refused. Text without a number, or one too large for an int, makes
        // stoi throw, which leaves used at 0 and leads to the same error. Negative numbers pass.
        try {
            values[k] = std::stoi(text, &used, 10);
        } catch (const std::exception&) {
            used = 0;
        }
        if (text.empty() || used != text.size())
            throw EGameError("Battle test: argument " + std::to_string(4 + k) + " (" + Names[k] + ") \"" + text +
                             "\" is not a whole number.");
    }
    TBattleSetup setup;
    setup.TroopId = values[0];
    setup.Formation = values[1];
    setup.SpecialCondition = values[2];
    setup.TerrainId = values[3];
    setup.EscapeAllowed = true;
    setup.DefeatEndsGame = true;
    battle.ResultTarget = nullptr;
    const TLcfDataBase& database = *FDataBase;
    // The terrain's own backdrop is used only when all three conditions hold: formation 0,
    // automatic placement and terrain 3 take it from ground entry 3, while formation 1 with the
    // same terrain takes the system table's test backdrop. A terrain id with no entry ends the run
    // with an error.
    if (setup.Formation == 0 && database.Battle.AutoPlacement == 1 && setup.TerrainId >= 1) {
        const TLcfGroundItem* terrain = database.Grounds.Find(setup.TerrainId);
        if (!terrain)
            throw EGameError("Event script referenced a monster group that does not exist.");
        setup.Backdrop = terrain->Backdrop;
    } else {
        setup.Backdrop = database.System.TestBackdrop;
    }
    system.Battle = setup;

    TLcfgPartyInfo& party = FSaveData->PartyInfo;
    // Removing the first member moves the next one to the front, so index 0 serves until the party
    // is empty.
    while (party.MemberCount() > 0)
        party.RemoveMember(party.MemberId(0));
    for (const TLcfTestPlayerItem& entry : database.System.TestParty) {
        // A test entry whose hero does not exist is passed over, so the Lookup below is reached
        // only for heroes that were found.
        if (!FSaveData->Heroes.Find(entry.Hero))
            continue;
        party.AddMember(entry.Hero);
        TLcfgPlayerItem& hero = FSaveData->Heroes.Lookup(entry.Hero);
        // The hero goes down to level 1 first and then up to the wanted level: from 5 to 12 means
        // 4 down and 11 up.
        hero.LevelDown(hero.Level - 1);
        hero.LevelUp(entry.Level - 1, false);
        hero.RecoverAll();
        // A first pass empties the slots, so that no old item is still worn in a later slot while
        // CanEquip checks an earlier one.
        for (int slot = 0; slot < EquipmentSlotCount; ++slot)
            hero.Unequip(slot);
        // An entry of 0 or less, or an item this hero can't wear, leaves the slot empty.
        for (int slot = 0; slot < EquipmentSlotCount; ++slot)
            if (const int32_t item = entry.Equipment(slot); item > 0 && hero.CanEquip(slot, item))
                hero.SetEquipmentDirect(slot, item);
    }
    // Item ids start at 1, and an id without an entry in the table is skipped.
    for (int32_t item = 1; item <= static_cast<int32_t>(database.Items.Count()); ++item)
        if (database.Items.Find(item) && party.IsItemUsableNow(item))
            party.AddItem(item, 99);
    // This is a copy, so dropping the fade-in here leaves the stored battle music as it was.
    TLcfMusic music = system.Music(smBattle);
    music.FadeIn = 0;
    system.PlayMusic(music, true);
    system.PlaySound(system.SystemSound(ssBattleStart));
}

void TFormLcfGameMain::AuroraDrawMain()
{
    ResetGame();
    TLcfgSystem& system = System();
    // In normal play this condition stays true, so the loop is left only from within a frame;
    // Terminate below serves the end of a battle test.
    while (!BattleTestMode || system.SceneNumber == snBattle)
        RunSceneFrame(system.SceneNumber);
    FDisplay->Terminate();
}

void TFormLcfGameMain::RunSceneFrame(int number)
{
    TLcfgSystem& system = System();
    // Counts update frames, including those that are never drawn and those of nested scenes.
    ++system.FrameCount;
    FInput->Update();
    TLcfScene* scene = Scene(number);
    if (!scene)
        throw EGameError(MissingSceneMessage(number));
    // The update may change SceneNumber, which is why the number the frame began with is kept as a
    // parameter and compared afterwards.
    scene->Update();
    // A scene that hands over is not drawn: the next one starts at once.
    if (system.SceneNumber != number)
        return;
    // The field keeps drawing while a message types, even when behind.
    const bool forced = number == snField && FField->ForceDraw;
    // Frames a fast-forward runs between two shown ones are not drawn.
    if (FDisplay->PresentDue() && (FDisplay->Lag() < FDisplay->MaxLag() / 2 || forced)) {
        scene->Draw();
        FDisplay->Present();
    }
    FDisplay->WaitFrame();
}

void TFormLcfGameMain::RunNestedScene(int number)
{
    TLcfgSystem& system = System();
    // The number is not restored here: the nested scene must set the one to go on with. The
    // caller's own RunSceneFrame is still waiting for its Update to return, so a battle that gets
    // snBattle back is drawn as usual, while another number ends its frame undrawn.
    system.SceneNumber = number;
    while (system.SceneNumber == number)
        RunSceneFrame(number);
}

} // namespace tarnwell
