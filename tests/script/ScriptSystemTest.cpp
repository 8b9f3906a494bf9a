#include "script/ScriptFixture.h"

#include "script/EventCode.h"
#include "script/ScriptSystem.h"

#include <nlohmann/json.hpp>

namespace tarnwell::testing {
namespace {

class ScriptSystemTest : public TScriptFixture {};

// The field's view of the script layer: autorun readiness, the parallel
// common events, the map interpreter and the message window, all on the
// game's singletons.
TEST_F(ScriptSystemTest, FieldOperationsReachTheGame)
{
    TLcfgScriptState mapState;
    TScriptSystem scripts(Game, Host, mapState);
    AddCommonEvent(1, Script({Line(ecShowMessage, 0, {}, "autorun")}), trAutorun);
    AddCommonEvent(2, Script({Line(ecWait, 0, {0}), Line(ecWait, 0, {0})}), trParallel);

    EXPECT_TRUE(scripts.CommonEventAutorunReady());
    scripts.RunParallelCommonEvents();
    EXPECT_EQ(CommonEvents.CommonEventAt(1).Interpreter.TopFrame()->Position, 1);
    scripts.RunMapInterpreter();
    EXPECT_TRUE(scripts.InterpreterRunning());
    EXPECT_TRUE(scripts.MessageShowing());
    EXPECT_FALSE(scripts.MessageAtTop()) << "bottom by default";
    EXPECT_EQ(scripts.Message.Lines()[0], "autorun");
    EXPECT_EQ(scripts.Dump(platform::TTextEncoding())["interpreters"][0]["owner"], "map");
    scripts.CloseMessageWindow();
    EXPECT_TRUE(scripts.MessageClosing());
}

} // namespace
} // namespace tarnwell::testing
