// Troops and their battle event pages: the trigger flags in both widths
// databases store them in, scripts decoded, and the JSON form of the pages.

#include "data/LD_MonGroup.h"
#include "data/ProjectJson.h"

#include "MapFixtures.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

using namespace fixtures;

// A troop "Slime" with one page whose trigger holds the given flags chunk body, the
// switch A condition 7 and the one-line script "code 10110, text Hi".
TBytes TroopWithPage(const TBytes& flags)
{
    const TBytes script = Join({Ber(10110), Ber(0), Text("Hi"), Ber(0)});
    const TBytes trigger = Join({Chunk(0x01, flags), IntegerChunk(0x02, 7), Bytes({0})});
    const TBytes page = Join({Chunk(0x02, trigger), IntegerChunk(0x0B, static_cast<int32_t>(script.size())),
                              Chunk(0x0C, script), Bytes({0})});
    const TBytes pages = Join({Ber(1), Ber(1), page});
    return Join({Chunk(0x01, Bytes({'S', 'l', 'i', 'm', 'e'})), Chunk(0x0B, pages), Bytes({0})});
}

TEST(Troop, PagesReadTheirTriggerInEitherWidthAndWriteItBackAsStored)
{
    const struct {
        TBytes Flags;
        uint16_t Expected;
    } cases[] = {
        {Bytes({0x05}), btSwitchA | btVariable},          // older databases: one byte
        {Bytes({0x01, 0x02}), btSwitchA | btHeroCommand}, // full format: 16 bits
        {Bytes({}), 0},                                   // never runs
    };
    for (const auto& c : cases) {
        const TBytes bytes = TroopWithPage(c.Flags);
        TLcfMonGroupItem troop;
        TStreamReader stream(bytes);
        troop.LoadFromStream(stream);
        ASSERT_EQ(troop.Pages.Count(), 1u);
        const TLcfBattleEventPageItem& page = troop.Pages.Lookup(1);
        EXPECT_EQ(page.Trigger.Flags(), c.Expected) << c.Flags.size();
        EXPECT_EQ(page.Trigger.SwitchA, 7);
        EXPECT_EQ(page.Trigger.PartyValueHigh, 100) << "absent chunks keep their defaults";
        ASSERT_EQ(page.Script.Count(), 1u);
        EXPECT_EQ(page.Script.Lines[0], (TLcfEventScriptLine{10110, 0, "Hi", {}}));
        EXPECT_EQ(troop.ToBytes(), bytes) << c.Flags.size();
    }
}

TEST(Troop, SettingFlagsKeepsTheOneByteFormWhileTheyFit)
{
    TLcfBattleEventTrigger trigger;
    trigger.FlagBytes.Bytes = {0x01};
    trigger.SetFlags(btTurn);
    EXPECT_EQ(trigger.FlagBytes.Bytes, Bytes({0x08}));
    trigger.SetFlags(btHeroTurns | btSwitchB);
    EXPECT_EQ(trigger.FlagBytes.Bytes, Bytes({0x02, 0x01}));
    TLcfBattleEventTrigger fresh;
    fresh.SetFlags(btSwitchA);
    EXPECT_EQ(fresh.FlagBytes.Bytes, Bytes({0x01, 0x00})) << "new triggers take the full format";
}

TEST(Troop, PageScriptsComeOutOfJsonAsCommandsAndGoBackTheSame)
{
    const TBytes bytes = TroopWithPage(Bytes({0x01, 0x00}));
    TLcfMonGroupItem troop;
    TStreamReader stream(bytes);
    troop.LoadFromStream(stream);
    const TJson json = ProjectRecordToJson(troop);
    EXPECT_EQ(json["pages"][0]["script"][0], TJson::parse(R"({"code": 10110, "text": "Hi"})"));
    EXPECT_FALSE(json["pages"][0].contains("scriptBytes"));
    TLcfMonGroupItem back;
    ProjectRecordFromJson(back, json);
    EXPECT_EQ(back.ToBytes(), bytes);
}

} // namespace
} // namespace tarnwell
