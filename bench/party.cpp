// Hero arithmetic: a level-up from 1 to 99 and a full recovery of a party of
// four, beside plain loops doing the same count of additions. A level-up
// walks the experience curve once per level gained (1 + 2 + ... + 98 =
// 4851 additions of the curve's step); a recovery sets HP and SP and clears
// the conditions of four heroes (4 x (2 + 20 conditions) = 88 stores).
// Neither may cost a visible part of a 16.7 ms frame.

#include <benchmark/benchmark.h>

#include "data/DataBaseObj.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "ui/MessagePool.h"
#include "world/GameContext.h"
#include "world/LGD_System.h"

namespace {

using namespace tarnwell;

constexpr int kConditions = 20;

struct TBenchParty {
    TBenchParty()
    {
        Context.DataBase = &DataBase;
        Context.System = &System;
        System.SetDataBaseSystem(&DataBase.System);
        for (int id = 1; id <= 4; ++id) {
            TLcfPlayerItem& hero = DataBase.Players.Add(id);
            hero.InitialLevel = 1;
            hero.MaxLevel = 99;
            hero.ExpBase = 30;
            hero.ExpIncrease = 20;
            for (int p = 0; p < ParameterCount; ++p)
                for (int level = 1; level <= 99; ++level)
                    hero.Curves.Put<uint16_t>(static_cast<size_t>(p * 99 + level - 1),
                                              static_cast<uint16_t>(10 * level + p));
            DataBase.System.StartParty.Put<uint16_t>(static_cast<size_t>(id - 1), static_cast<uint16_t>(id));
        }
        DataBase.System.StartPartySize = 4;
        for (int id = 1; id <= kConditions; ++id)
            DataBase.Statuses.Add(id).Priority = id;
        Heroes.Attach(&Context, &Party, &Pool);
        Party.Attach(&Context, &Heroes);
        Heroes.Reset();
        Party.Reset();
    }

    TLcfDataBase DataBase;
    TLcfgSystem System;
    TLcfMessagePool Pool;
    TGameContext Context;
    TLcfgPlayer Heroes;
    TLcfgPartyInfo Party;
};

void BM_LevelUp1To99(benchmark::State& state)
{
    TBenchParty world;
    TLcfgPlayerItem& hero = world.Heroes.Lookup(1);
    for (auto _ : state) {
        hero.LevelUp(98, false);
        benchmark::DoNotOptimize(hero.Level);
        hero.LevelDown(98);
    }
}
BENCHMARK(BM_LevelUp1To99);

void BM_ReferenceLevelAdditions(benchmark::State& state)
{
    volatile int32_t step = 50;
    for (auto _ : state) {
        int64_t total = 0;
        for (int level = 2; level <= 99; ++level)
            for (int k = 1; k < level; ++k)
                total += step + k;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReferenceLevelAdditions);

void BM_FullRecoveryOfFour(benchmark::State& state)
{
    TBenchParty world;
    for (auto _ : state) {
        for (int position = 0; position < world.Party.MemberCount(); ++position) {
            TLcfgPlayerItem& hero = *world.Party.Member(position);
            hero.Hp = 1;
            hero.SetConditionTurns(position + 1, 1);
            hero.RecoverAll();
        }
        benchmark::DoNotOptimize(world.Party.Member(0)->Hp);
    }
}
BENCHMARK(BM_FullRecoveryOfFour);

void BM_ReferenceRecoveryStores(benchmark::State& state)
{
    std::array<int32_t, 4 * (2 + kConditions)> values{};
    volatile int32_t source = 99;
    for (auto _ : state) {
        for (int32_t& value : values)
            value += source;
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_ReferenceRecoveryStores);

} // namespace

BENCHMARK_MAIN();
