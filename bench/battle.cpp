// A battle's frame (the scene's update: gauges, commands, actions, poses
// and animations; then its drawing: backdrop, battlers, numbers, windows)
// with four heroes against eight enemies on the demo's art, beside a plain
// copy of the board's pixels. The battlers are too tough to fall, so every
// frame is a frame of a running fight; the heroes act on their own.

#include "battle/LS_Battle.h"
#include "graphics/AssetPictures.h"
#include "graphics/AuroraDraw.h"
#include "graphics/GR_System.h"
#include "media/MultiInput.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "script/ScriptSystem.h"
#include "ui/WindowHost.h"

#include "support/BattleHost.h"
#include "support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace tarnwell {
namespace {

constexpr int BenchTroop = 99;

struct TBattleWorld : testing::TTestWorld {
    explicit TBattleWorld(const std::string& project)
        : TTestWorld(
              project, [] { return std::unique_ptr<TCatalogItem>(std::make_unique<testing::TStillEvent>()); }, 1),
          Pictures(Assets, TMissingPicture::Blank), Input(Display), Host(System, Display, DataBase, {0, 1, 3, 4, 5}),
          Scripts(Context, Host, MapState)
    {
        LoadProject();
        Display.SetHeadless(true);
        Context.Display = &Display;
        Context.Input = &Input;
        Context.Pictures = &Pictures;
        System.AttachSystemGraphic(std::make_unique<TLcfSystemGraphic>(Pictures));
        Toughen();
        Heroes.Attach(&Context, &PartyInfo, &Scripts.Pool);
        PartyInfo.Attach(&Context, &Heroes);
        Heroes.Reset();
        PartyInfo.Reset();
        for (int32_t id = 1; PartyInfo.MemberCount() < 4; ++id)
            if (!PartyInfo.IsMember(id)) {
                PartyInfo.AddMember(id);
                Heroes.Lookup(id).AutoBattle = true;
                Heroes.Lookup(id).RecoverAll();
            }
        const TBattleParts parts{Context,      Host,   Scripts.Context, Scripts.Message,
                                 Scripts.Pool, Heroes, PartyInfo,       MapState};
        Battle = std::make_unique<TLcfBattleScene>(TSceneContext{Display, Input, Random}, parts);
    }

    // Four heroes of the demo's first, eight enemies of its first two
    // kinds, all with HP enough for a long fight.
    void Toughen()
    {
        TLcfPlayerItem& first = DataBase.Players.Lookup(1);
        for (int32_t id = 1; id <= 4; ++id) {
            TLcfPlayerItem& hero = DataBase.Players.Find(id) ? DataBase.Players.Lookup(id) : DataBase.Players.Add(id);
            if (&hero != &first)
                hero.Assign(first);
            hero.BattleY = 60 + 30 * id;
            for (int level = 0; level < hero.MaxLevel; ++level)
                hero.Curves.Put<uint16_t>(static_cast<size_t>(level), 9999);
        }
        for (TLcfMonsterItem& enemy : DataBase.Monsters)
            enemy.MaxHp = 99999;
        TLcfMonGroupItem& troop = DataBase.MonGroups.Add(BenchTroop);
        for (int k = 0; k < 8; ++k) {
            TLcfMonGroupMonsterItem& member = troop.Members.Append();
            member.Monster = 1 + k % 2;
            member.X = 40 + 24 * k;
            member.Y = 70 + 12 * (k % 4);
        }
    }

    // One main-loop frame of the battle; a battle that ended starts again.
    void Frame()
    {
        if (System.SceneNumber != snBattle) {
            System.SceneNumber = snBattle;
            Battle->Reset();
        }
        Input.Update();
        Battle->Update();
        Battle->Draw();
        ++System.FrameCount;
    }

    TAssetPictures Pictures;
    TAuroraDraw Display;
    TMultiInput Input;
    testing::TBattleWindowHost Host;
    TLcfgScriptState MapState;
    TScriptSystem Scripts;
    TLcfgPlayer Heroes;
    TLcfgPartyInfo PartyInfo;
    std::unique_ptr<TLcfBattleScene> Battle;
};

void BM_BattleFourHeroesEightEnemies(benchmark::State& state)
{
    const std::string project = std::string(TARNWELL_DEMO_DIR) + "/";
    if (!std::filesystem::exists(project + "TARNWELL_RT.ldb")) {
        state.SkipWithError("the demo is not built");
        return;
    }
    TBattleWorld world(project);
    world.System.Battle.TroopId = BenchTroop;
    world.System.Battle.Backdrop = "DemoMeadow";
    world.System.SceneNumber = snBattle;
    // Past the opening: the first actions are under way.
    for (int frame = 0; frame < 120; ++frame)
        world.Frame();
    for (auto _ : state)
        world.Frame();
    state.SetLabel(std::to_string(world.Battle->PartySize()) + " heroes, " +
                   std::to_string(world.Battle->Troop.Size()) + " enemies, turn " +
                   std::to_string(world.Battle->TurnCount()));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BattleFourHeroesEightEnemies)->Unit(benchmark::kMicrosecond);

void BM_PlainCopyOfTheBoard(benchmark::State& state)
{
    const size_t bytes = 320 * 240 * 2;
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainCopyOfTheBoard)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tarnwell

BENCHMARK_MAIN();
