// Interpreter speed: a script that loops through variable comparisons,
// switch tests and jumps, run by the map interpreter, counted in lines
// (commands) executed per second. The target is at least 20 million a
// second on one core. The reference is a plain loop doing the same
// comparisons on the same state directly, which bounds what dispatch and
// block handling may cost.
//
// Then the cost of calls: 32 parallel common events on the demo's harbour,
// each calling common events that call others, as one real game's map
// does, counted in frames per second (target above 5,000).

#include <benchmark/benchmark.h>

#include "core/Random.h"
#include "data/LD_CmnEvent.h"
#include "data/LD_EventScript.h"
#include "script/EventCode.h"
#include "script/LGD_Scripter.h"
#include "script/ParallelRunner.h"
#include "world/GameContext.h"
#include "world/LGD_CmnEvent.h"
#include "world/LGD_Event.h"
#include "world/LGD_ScriptState.h"
#include "world/LGD_System.h"

#include "support/TestWorld.h"

#include <filesystem>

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

// Parallel common events 1..32 each count, branch and call 33; 33 counts
// and calls 34 twice; 34 sets a switch and tests it. The called ones carry
// a block of 64 message lines behind a switch that is off, as real common
// events (68 lines at the median in the largest corpus game) hold much
// that a given call skips. A frame is one pass of each parallel event.
constexpr int ParallelCount = 32;
constexpr int FirstCommonEvent = 1001;
constexpr int CallTrigger = 0; // called only
constexpr int SkippedMessages = 64;

void AddSkippedBlock(TLcfEventScriptList& script)
{
    script.Lines.push_back(Line(ecConditionalBranch, 0, {0, 2, 0}));
    for (int n = 0; n < SkippedMessages; ++n) {
        TLcfEventScriptLine message = Line(ecShowMessage, 1);
        message.Text = "A line of a message nobody reads this time.";
        script.Lines.push_back(message);
    }
    script.Lines.push_back(Line(ecEndOfScript, 1));
    script.Lines.push_back(Line(22011, 0));
}

TLcfEventScriptList CallingScript(int counter, std::vector<int> callees, bool skippedBlock)
{
    TLcfEventScriptList script;
    script.Lines = {Line(ecControlVariables, 0, {0, counter, counter, 1, 0, 1}),
                    Line(ecConditionalBranch, 0, {1, counter, 0, 0, 1})};
    for (const int callee : callees)
        script.Lines.push_back(Line(ecCallCommonEvent, 1, {callee}));
    script.Lines.push_back(Line(ecEndOfScript, 1));
    script.Lines.push_back(Line(22011, 0));
    if (skippedBlock)
        AddSkippedBlock(script);
    script.Lines.push_back(Line(ecEndOfScript, 0));
    return script;
}

struct TCallingWorld : testing::TTestWorld {
    explicit TCallingWorld(const std::string& project) : TTestWorld(project, &CreateEventItem, 1), Runner(Script)
    {
        LoadProject();
        Script.Game = &Context;
        Context.ParallelScripts = &Runner;
        Context.CommonEvents = &CommonEvents;
        CommonEvents.Attach(&Context);
        const int helper = FirstCommonEvent + ParallelCount;
        for (int n = 0; n < ParallelCount; ++n)
            AddCommonEvent(FirstCommonEvent + n, CallingScript(100 + n, {helper}, false), trParallel);
        AddCommonEvent(helper, CallingScript(200, {helper + 1, helper + 1}, true), CallTrigger);
        TLcfEventScriptList last;
        last.Lines = {Line(ecControlSwitches, 0, {0, 1, 1, 0}), Line(ecConditionalBranch, 0, {0, 1, 0}),
                      Line(ecControlVariables, 1, {0, 201, 201, 1, 0, 1}), Line(ecEndOfScript, 1), Line(22011, 0)};
        AddSkippedBlock(last);
        last.Lines.push_back(Line(ecEndOfScript, 0));
        AddCommonEvent(helper + 1, last, CallTrigger);
        CommonEvents.Rebuild();
        Party.MapId = 0;
        Party.SetPosition(2, MapFile.Width / 2, MapFile.Height / 2);
    }

    void AddCommonEvent(int id, const TLcfEventScriptList& script, int trigger)
    {
        TLcfCommonEventItem& common = DataBase.CommonEvents.Add(id);
        common.Script = script;
        common.Trigger = static_cast<uint8_t>(trigger);
    }

    TLcfgCommonEvent CommonEvents;
    TScriptContext Script;
    TParallelRunner Runner;
};

void BM_ThirtyTwoParallelEventsCalling(benchmark::State& state)
{
    const std::string project = std::string(TARNWELL_DEMO_DIR) + "/";
    if (!std::filesystem::exists(project + "Map0002.lmu")) {
        state.SkipWithError("the demo is not built");
        return;
    }
    TCallingWorld world(project);
    for (auto _ : state) {
        world.CommonEvents.RunParallel();
        world.Frame();
    }
    if (world.System.Variable(201) == 0)
        state.SkipWithError("the called events did not run");
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThirtyTwoParallelEventsCalling)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
