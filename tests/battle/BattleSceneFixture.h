#pragma once

// The real battle scene on a small project written by the tests: one hero
// with a battler set, one enemy, pictures painted in flat colours whose
// board values are known, the screen effects and a headless display. The
// tests change the database before `Begin`, then run frames and look at
// the board.

#include "battle/LS_Battle.h"
#include "graphics/AssetPictures.h"
#include "graphics/AuroraDraw.h"
#include "graphics/AuroraPng.h"
#include "graphics/GR_System.h"
#include "media/MultiInput.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "scene/SceneNumber.h"
#include "script/ScriptSystem.h"
#include "ui/WindowHost.h"
#include "world/LGD_Screen.h"

#include "support/BattleHost.h"
#include "support/PictureFiles.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnwell::testing {

// Flat colours of the fixture's pictures, as 8-bit values and as the board
// shows them untouched.
struct TFlatColour {
    uint8_t Red, Green, Blue;
    uint16_t Board() const { return Pack565(Red >> 3, Green >> 2, Blue >> 3); }
};
inline constexpr TFlatColour BackdropColour{0, 128, 0};
inline constexpr TFlatColour EnemyColour{128, 0, 0};
inline constexpr TFlatColour HeroColour{0, 0, 128};
inline constexpr TFlatColour WeaponColour{128, 128, 0};
inline constexpr TFlatColour SkinColour{200, 200, 200};

class TBattleSceneFixture : public ::testing::Test, protected TTestProjectFolder, protected TTestWorld {
protected:
    static constexpr int TroopId = 1;
    static constexpr int EnemyX = 80;
    static constexpr int EnemyY = 80;
    static constexpr int HeroX = 240;
    static constexpr int HeroY = 96;

    TBattleSceneFixture()
        : TTestWorld(
              Project.Path(), [] { return std::unique_ptr<TCatalogItem>(std::make_unique<TStillEvent>()); }, 5),
          Pictures(Assets, TMissingPicture::Blank), Input(Display), Host(System, Display, DataBase, {0, 3, 4, 5}),
          Scripts(Context, Host, MapState)
    {
        System.SetDataBaseSystem(&DataBase.System);
        Display.SetHeadless(true);
        Context.Display = &Display;
        Context.Input = &Input;
        Context.Pictures = &Pictures;
        Context.Screen = &ScreenEffects;
        ScreenEffects.Attach(&Context);
        WritePicture("Backdrop/Plain.png", Flat(320, 160, BackdropColour));
        WritePicture("Monster/Blob.png", Flat(32, 32, EnemyColour));
        WritePicture("BattleCharSet/Hero.png", Flat(144, 48, HeroColour));
        WritePicture("System/Skin.png", Flat(160, 80, SkinColour));
        DataBase.System.SystemGraphic = "Skin";
        BuildDatabase();
    }

    // A picture of W x H in palette index 1 with colour 1 as given; index
    // 0 (the see-through colour) is black.
    static TPicture Flat(int width, int height, TFlatColour colour)
    {
        TPicture picture;
        picture.SetSize(width, height, TPixelFormat::pf8bit);
        picture.Palette[0] = {0, 0, 0, 0};
        picture.Palette[1] = {colour.Red, colour.Green, colour.Blue, 0};
        for (int y = 0; y < height; ++y)
            std::fill_n(picture.ScanLine(y), width, 1);
        return picture;
    }

    void WritePicture(const std::string& name, const TPicture& picture) { WritePng(Project, name, picture); }

    // One hero whose every pose is the flat strip, one slow enemy that
    // cannot be beaten, the backdrop picture and no animations yet.
    void BuildDatabase()
    {
        DataBase.Battle.Layout = 0;
        TLcfAnimation2Item& set = DataBase.BattlerAnimations.Add(1);
        for (int pose = 1; pose <= 32; ++pose)
            set.Poses.Add(pose).Picture = "Hero";
        TLcfPlayerItem& hero = DataBase.Players.Add(1);
        hero.Name = "Ada";
        hero.InitialLevel = 1;
        hero.MaxLevel = 99;
        hero.BattleX = HeroX;
        hero.BattleY = HeroY;
        hero.BattlerAnimation = 1;
        for (int p = 0; p < ParameterCount; ++p)
            hero.Curves.Put<uint16_t>(static_cast<size_t>(p * 99), static_cast<uint16_t>(p == paMaxHp ? 999 : 50));
        DataBase.Statuses.Add(1).Name = "Dead";
        TLcfMonsterItem& enemy = DataBase.Monsters.Add(1);
        enemy.Name = "Blob";
        enemy.Picture = "Blob";
        enemy.MaxHp = 99999;
        enemy.Attack = enemy.Defense = enemy.Spirit = 10;
        enemy.Agility = 1;
        TLcfMonGroupMonsterItem& member = DataBase.MonGroups.Add(TroopId).Members.Append();
        member.Monster = 1;
        member.X = EnemyX;
        member.Y = EnemyY;
        System.Battle.TroopId = TroopId;
        System.Battle.Backdrop = "Plain";
    }

    // The party of one and the battle scene; its first update starts the
    // battle. A hero that fights on its own acts without input.
    void Begin(bool automatic = false)
    {
        Assemble(automatic);
        Frame();
    }

    // The same without the first update, so the test can change the party.
    void Assemble(bool automatic)
    {
        System.AttachSystemGraphic(std::make_unique<TLcfSystemGraphic>(Pictures));
        System.RebuildSystemGraphic();
        Heroes.Attach(&Context, &PartyInfo, &Scripts.Pool);
        PartyInfo.Attach(&Context, &Heroes);
        Heroes.Reset();
        PartyInfo.Reset();
        PartyInfo.AddMember(1);
        Heroes.Lookup(1).AutoBattle = automatic;
        const TBattleParts parts{Context,      Host,   Scripts.Context, Scripts.Message,
                                 Scripts.Pool, Heroes, PartyInfo,       MapState};
        Battle = std::make_unique<TLcfBattleScene>(TSceneContext{Display, Input, Random}, parts);
        System.SceneNumber = snBattle;
    }

    // One frame of the main loop: input, the scene's update, its drawing
    // and the frame wait (where scripted input is sampled).
    void Frame()
    {
        Input.Update();
        Battle->Update();
        Battle->DrawFrame();
        ++System.FrameCount;
    }

    // Frames until `done` holds (at most `limit`); answers whether it did.
    bool RunUntil(const std::function<bool()>& done, int limit = 2000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    uint16_t At(int x, int y) { return Display.Board().ScanLine(y)[x]; }
    TLcfgPlayerItem& Hero() { return *PartyInfo.Member(0); }

    TAssetPictures Pictures;
    TAuroraDraw Display;
    TMultiInput Input;
    TBattleWindowHost Host;
    TLcfgScriptState MapState;
    TScriptSystem Scripts;
    TLcfgScreen ScreenEffects;
    TLcfgPlayer Heroes;
    TLcfgPartyInfo PartyInfo;
    std::unique_ptr<TLcfBattleScene> Battle;
};

} // namespace tarnwell::testing
