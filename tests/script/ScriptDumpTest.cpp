/*
 * Runs a map script beside a parallel event script and checks the JSON picture of both and of the
 * message window. Taking the dump at several moments shows how it follows the script positions and
 * the text as it is typed. Text kept in Windows-1252 has to come out as UTF-8.
 */
#include "script/ScriptFixture.h"

#include "script/EventCode.h"
#include "script/ScriptDump.h"

#include <nlohmann/json.hpp>

namespace tarnwell::testing {
namespace {

class ScriptDumpTest : public TScriptFixture {};

TEST_F(ScriptDumpTest, RunningInterpretersAndTypedText)
{
    TLcfEventItem& event = MapFile.Events.Add(2);
    event.Pages.Items(0)->Trigger = trParallel;
    event.Pages.Items(0)->Script = Script({Line(ecWait, 0, {1}), Line(ecWait, 0, {1})});
    Events().AddCharacter(2);
    Run(Script({Line(ecShowMessage, 0, {}, "Caf\xE9 au lait"), Line(ecMessageContinuation, 0, {}, "two")}), 0);
    Frames(3);

    const platform::TTextEncoding encoding(platform::TTextEncoding::Windows1252);
    const nlohmann::json dump = ScriptDump(Game, MapState, Window, encoding);
    const nlohmann::json& interpreters = dump["interpreters"];
    ASSERT_EQ(interpreters.size(), 2u);
    EXPECT_EQ(interpreters[0]["owner"], "map");
    EXPECT_EQ(interpreters[0]["frames"][0]["position"], 2);
    EXPECT_EQ(interpreters[0]["frames"][0]["code"], 0);
    EXPECT_TRUE(interpreters[0]["waitMessage"]);
    EXPECT_EQ(interpreters[1]["owner"], "event 2");
    EXPECT_EQ(interpreters[1]["frames"][0]["code"], ecWait);

    EXPECT_TRUE(dump["message"]["open"]);
    Frames(6);
    const nlohmann::json lines = ScriptDump(Game, MapState, Window, encoding)["message"]["lines"];
    ASSERT_EQ(lines.size(), 1u) << "only what is typed so far";
    const std::string typed = lines[0];
    EXPECT_FALSE(typed.empty());
    // The full first line has 12 characters but 13 bytes, since UTF-8 spends two on the accented
    // letter.
    EXPECT_LT(typed.size(), 13u);
    EXPECT_EQ(std::string("Caf\xC3\xA9 au lait").rfind(typed, 0), 0u);
    TypeAll();
    EXPECT_EQ(ScriptDump(Game, MapState, Window, encoding)["message"]["lines"],
              (nlohmann::json{"Caf\xC3\xA9 au lait", "two"}));
}

} // namespace
} // namespace tarnwell::testing
