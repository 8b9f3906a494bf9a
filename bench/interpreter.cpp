// Interpreter speed: a script that loops through variable comparisons,
// switch tests and jumps, run by the map interpreter, counted in lines
// (commands) executed per second. The target is at least 20 million a
// second on one core. The reference is a plain loop doing the same
// comparisons on the same state directly, which bounds what dispatch and
// block handling may cost.

#include <benchmark/benchmark.h>

#include "core/Random.h"
#include "data/LD_EventScript.h"
#include "script/EventCode.h"
#include "script/LGD_Scripter.h"
#include "world/GameContext.h"
#include "world/LGD_ScriptState.h"
#include "world/LGD_System.h"

namespace {

using namespace tarnwell;

TLcfEventScriptLine Line(int32_t code, int32_t indent, std::vector<int32_t> params = {})
{
    TLcfEventScriptLine line;
    line.Code = code;
    line.Indent = indent;
    line.Params = std::move(params);
    return line;
}

// loop
//   if variable 1 >= 0: label 1 / else: label 2
//   if variable 2 < variable 3: jump to label 5 / end
//   label 5
//   if switch 1 is ON: break
// end of loop
TLcfEventScriptList BenchScript()
{
    TLcfEventScriptList script;
    script.Lines = {
        Line(ecLoop, 0),
        Line(ecConditionalBranch, 1, {1, 1, 0, 0, 1}),
        Line(ecLabel, 2, {1}),
        Line(ecElse, 1),
        Line(ecLabel, 2, {2}),
        Line(22011, 1),
        Line(ecConditionalBranch, 1, {1, 2, 1, 3, 4}),
        Line(ecJumpToLabel, 2, {5}),
        Line(22011, 1),
        Line(ecLabel, 1, {5}),
        Line(ecConditionalBranch, 1, {0, 1, 0}),
        Line(ecBreakLoop, 2),
        Line(22011, 1),
        Line(ecEndOfLoop, 0),
        Line(ecEndOfScript, 0),
    };
    return script;
}

struct TBenchWorld {
    TBenchWorld()
    {
        Game.System = &System;
        Game.Random = &Random;
        Script.Game = &Game;
        System.SetVariable(1, 5);
        System.SetVariable(2, 1);
        System.SetVariable(3, 2);
    }
    TLcfgSystem System;
    TRandom Random;
    TGameContext Game;
    TScriptContext Script;
    TLcfgScriptState State;
};

void BM_MapInterpreterLines(benchmark::State& state)
{
    TBenchWorld world;
    TLcfgScripter interpreter(world.Script, world.State);
    world.State.PushFrame(0, BenchScript());
    for (auto _ : state)
        interpreter.RunMap(); // one frame's budget of lines
    state.SetItemsProcessed(state.iterations() * TLcfgBaseScripter::LineBudget);
}
BENCHMARK(BM_MapInterpreterLines);

// The same tests written out by hand, one "line" per test or jump.
void BM_ReferenceLoop(benchmark::State& state)
{
    TBenchWorld world;
    const TLcfgSystem& system = world.System;
    int64_t taken = 0;
    for (auto _ : state) {
        for (int line = 0; line < TLcfgBaseScripter::LineBudget; line += 8) {
            taken += system.Variable(1) >= 0;
            taken += system.Variable(2) < system.Variable(3);
            if (system.Switch(1))
                break;
        }
        benchmark::DoNotOptimize(taken);
    }
    state.SetItemsProcessed(state.iterations() * TLcfgBaseScripter::LineBudget);
}
BENCHMARK(BM_ReferenceLoop);

} // namespace

BENCHMARK_MAIN();
