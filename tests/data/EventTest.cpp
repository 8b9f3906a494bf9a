/*
 * Checks how event scripts, move routes, event pages and map events turn into bytes and back. The
 * tests go from the inside out: script lines and route commands first, then the page that holds
 * both, then the event with its pages, and last the list of events. Expected bytes are put
 * together by hand with the fixture helpers, so a test compares with a fixed layout and not only
 * with what the writer produces. Several tests load twice into one object, or fill it beforehand,
 * to show that nothing old survives a load. Damaged input has to end in EStreamReadError.
 */
#include "data/LD_Event.h"

#include "MapFixtures.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

using namespace fixtures;

TBytes Encode(const TLcfEventScriptList& script)
{
    return script.EncodeScript();
}

TEST(EventScript, PacksLinesAsCodeIndentTextAndParameters)
{
    TLcfEventScriptList script;
    // The code 10110 is 78 x 128 + 126, written CE 7E. Then come indent 1, text length 1 with 'A',
    // and the count of 2 parameters. The -1 is written as its 32-bit pattern, which takes five
    // bytes of seven bits: 8F FF FF FF 7F.
    script.Lines.push_back({10110, 1, "A", {0, -1}});
    const TBytes bytes = Bytes({0xCE, 0x7E, 0x01, 0x01, 0x41, 0x02, 0x00, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_EQ(Encode(script), bytes);

    TLcfEventScriptList decoded;
    // Four zero bytes are a complete line too: code 0, indent 0, no text, no parameters.
    decoded.DecodeScript(Join({bytes, Bytes({0, 0, 0, 0})}));
    ASSERT_EQ(decoded.Count(), 2u);
    EXPECT_EQ(decoded.Lines[0], script.Lines[0]);
    EXPECT_EQ(decoded.Lines[1], TLcfEventScriptLine{});

    TLcfEventScriptList copy;
    copy.CopyScript(decoded);
    EXPECT_EQ(copy, decoded);
}

TEST(EventScript, ParametersPastTheCountReadAsZeroAndIgnoreWrites)
{
    TLcfEventScriptLine line{11410, 0, "", {4, 5, 6}};
    EXPECT_EQ(line.Param(2), 6);
    EXPECT_EQ(line.Param(5), 0);
    // Writing past the count does not make the line longer; SetParamCount has to be called first,
    // as below.
    line.SetParam(5, 9);
    EXPECT_EQ(line.ParamCount(), 3u);
    line.SetParamCount(6);
    line.SetParam(5, 9);
    EXPECT_EQ(line.Param(5), 9);
}

TEST(EventScript, BytesEndingInsideALineAreAReadError)
{
    const TBytes line = Bytes({0xCE, 0x7E, 0x01, 0x01, 0x41, 0x02, 0x00, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F});
    // Tries each cut inside the line, from 1 to 11 of its 12 bytes. Cut 0 is left out, since no
    // line has begun there.
    for (size_t cut = 1; cut < line.size(); ++cut) {
        TLcfEventScriptList script;
        // Gives the list old lines, so that the count of 0 after the failure proves they were
        // cleared.
        script.Lines.resize(3);
        EXPECT_THROW(script.DecodeScript(line.data(), cut), EStreamReadError) << cut;
        EXPECT_EQ(script.Count(), 0u);
    }
    // A parameter count of four billion in a few bytes must fail before any allocation.
    TLcfEventScriptList script;
    EXPECT_THROW(script.DecodeScript(Bytes({0x0A, 0x00, 0x00, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 1})), EStreamReadError);
    // Nor may a text claim more bytes than there are.
    EXPECT_THROW(script.DecodeScript(Bytes({0x0A, 0x00, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x41})), EStreamReadError);
}

TEST(MoveRoute, DecodesEachCodesParameters)
{
    const TBytes bytes = Join({Bytes({0x22}), Text("A"), Bytes({0x07}), // 34: sprite A, 7
                               Bytes({0x01}),                           // 1: no parameters
                               Bytes({0x20, 0x81, 0x00}),               // 32: switch 128
                               Bytes({0x21, 0x05}),                     // 33: switch 5
                               Bytes({0x23}), Text("Bell"), Bytes({100, 50, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F})});
    TLcfMoveRoute route;
    route.SetRoute(bytes.data(), bytes.size());
    ASSERT_EQ(route.Commands.size(), 5u);
    EXPECT_EQ(route.Commands[0], (TLcfMoveRouteItem{34, 7, "A", {}}));
    EXPECT_EQ(route.Commands[1], (TLcfMoveRouteItem{1, 0, "", {}}));
    // 81 00 is 1 x 128 + 0, a number that needs two bytes, unlike the 5 of the next command.
    EXPECT_EQ(route.Commands[2], (TLcfMoveRouteItem{32, 128, "", {}}));
    EXPECT_EQ(route.Commands[3], (TLcfMoveRouteItem{33, 5, "", {}}));
    // Code 35 keeps its three numbers in the array and leaves the single parameter at 0.
    EXPECT_EQ(route.Commands[4], (TLcfMoveRouteItem{35, 0, "Bell", {100, 50, -1}}));
    EXPECT_EQ(route.EncodeRoute(), bytes);

    // In its record: size, commands, and the flags at their defaults left out.
    const TBytes record = route.ToBytes();
    EXPECT_EQ(record, Join({IntegerChunk(0x0B, static_cast<int32_t>(bytes.size())), Chunk(0x0C, bytes), Bytes({0})}));
    TLcfMoveRoute read;
    TStreamReader stream(record);
    read.LoadFromStream(stream);
    EXPECT_EQ(read.Commands, route.Commands);
    // Neither flag is in the record, so both values come from the defaults.
    EXPECT_TRUE(read.Repeat);
    EXPECT_FALSE(read.SkipImpossible);
}

TEST(MoveRoute, DamagedCommandsAreAReadErrorWhenTheRecordLoads)
{
    // The chunk itself is whole, 3 bytes as its size says. The damage is inside: command 34
    // announces a text of 5 letters and only one follows, so the error comes from decoding the
    // commands.
    const TBytes record = Join({Chunk(0x0C, Bytes({0x22, 0x05, 0x41})), Bytes({0})});
    TLcfMoveRoute route;
    TStreamReader stream(record);
    EXPECT_THROW(route.LoadFromStream(stream), EStreamReadError);
    EXPECT_TRUE(route.Commands.empty());
}

TEST(MoveRoute, SameCommandsComparesCodesOnly)
{
    TLcfMoveRoute a, b;
    // The first pair differs only in the switch number and counts as the same. Later checks differ
    // in length, and then in a code while the number stays 5.
    a.Commands = {{1}, {32, 5}};
    b.Commands = {{1}, {32, 9}};
    EXPECT_TRUE(a.SameCommands(b));
    b.Commands.push_back({2});
    EXPECT_FALSE(a.SameCommands(b));
    b.Commands = {{1}, {33, 5}};
    EXPECT_FALSE(a.SameCommands(b));
}

// Pages, conditions and routes start from their member initialisers, not
// from Clear: both must agree.
template <class T>
void ExpectFreshEqualsCleared()
{
    T fresh;
    T cleared;
    cleared.Clear();
    EXPECT_EQ(fresh.ToBytes(), cleared.ToBytes()) << typeid(T).name();
}

TEST(EventPage, FreshRecordsEqualClearedOnes)
{
    ExpectFreshEqualsCleared<TLcfEventCondition>();
    ExpectFreshEqualsCleared<TLcfMoveRoute>();
    ExpectFreshEqualsCleared<TLcfEventPageItem>();
    ExpectFreshEqualsCleared<TLcfEventItem>();
    TLcfEventPageItem cleared;
    cleared.Clear();
    EXPECT_EQ(cleared.Script, TLcfEventPageItem().Script);
}

TEST(EventPage, AFreshPageHoldsOneEmptyLineAndWritesItsDefaults)
{
    TLcfEventPageItem page;
    ASSERT_EQ(page.Script.Count(), 1u);
    EXPECT_EQ(page.Script.Lines[0], TLcfEventScriptLine{});
    EXPECT_EQ(page.Condition.Hero, 1);

    // Blocks are always written; the hero condition is written unless 0;
    // the script goes with its size.
    const TBytes expected = Join({
        Chunk(0x02, Join({Chunk(0x01, Bytes({0})), IntegerChunk(0x07, 1), Bytes({0})})),
        Chunk(0x17, Bytes({2})),
        Chunk(0x19, Bytes({0})),
        Chunk(0x1F, Bytes({0})),
        Chunk(0x21, Bytes({0})),
        Chunk(0x22, Bytes({0})),
        Chunk(0x23, Bytes({0})),
        Chunk(0x24, Bytes({0})),
        Chunk(0x29, Join({Chunk(0x0C, {}), Bytes({0})})),
        IntegerChunk(0x33, 4),
        Chunk(0x34, Bytes({0, 0, 0, 0})),
        Bytes({0}),
    });
    // In these bytes the route writes its empty command chunk 0x0C without a size chunk before it,
    // and 0x33 holds 4 because the one empty line takes four zero bytes.
    EXPECT_EQ(page.ToBytes(), expected);
}

TEST(EventPage, ReadsItsFieldsAndScriptAndWritesThemBack)
{
    TLcfEventPageItem page;
    page.Graphic = "Hero1";
    page.GraphicIndex = 3;
    page.Direction = 1;
    page.Trigger = 3;
    page.MovementSpeed = 5;
    page.Condition.Flags = ecSwitchA | ecHero;
    page.Condition.SwitchA = 12;
    page.Condition.Hero = 2;
    // Naming only the code leaves the other members of each command at their defaults.
    page.Route.Commands = {{12}, {23}};
    page.Route.Repeat = false;
    page.Script.Lines = {{10110, 0, "Hello", {}}, {10, 0, "", {}}, {0, 0, "", {}}};

    const TBytes bytes = page.ToBytes();
    TLcfEventPageItem read;
    TStreamReader stream(bytes);
    read.LoadFromStream(stream);
    // Equal bytes cover the fields that are not checked one by one below.
    EXPECT_EQ(read.ToBytes(), bytes);
    EXPECT_EQ(read.Graphic, "Hero1");
    EXPECT_EQ(read.Direction, 1);
    EXPECT_EQ(read.MovementSpeed, 5);
    EXPECT_EQ(read.Condition.SwitchA, 12);
    EXPECT_EQ(read.Condition.Hero, 2);
    EXPECT_EQ(read.Route.Commands, page.Route.Commands);
    EXPECT_FALSE(read.Route.Repeat);
    EXPECT_EQ(read.Script, page.Script);
}

TEST(EventPage, APageReadWithoutScriptHoldsTheEmptyLineAndWritesBackWithoutIt)
{
    TLcfEventPageItem source;
    source.Script.Lines = {{10110, 0, "Hello", {1, 2}}};
    TLcfEventPageItem page;
    const TBytes withScript = source.ToBytes();
    TStreamReader first(withScript);
    page.LoadFromStream(first);
    ASSERT_EQ(page.Script, source.Script);

    // Read over the page: nothing of the last script may stay.
    const TBytes bytes = Join({Chunk(0x17, Bytes({4})), IntegerChunk(0x33, 4), Bytes({0})});
    // The record gives a script size of 4 but has no script chunk, so the page falls back to one
    // empty line.
    TStreamReader stream(bytes);
    page.LoadFromStream(stream);
    ASSERT_EQ(page.Script.Count(), 1u);
    EXPECT_EQ(page.Script.Lines[0], TLcfEventScriptLine{});
    // A fresh page with the same empty line does write chunk 0x34, so the page has to remember
    // that its script was absent from the record.
    EXPECT_EQ(page.ToBytes(), bytes);
}

TEST(EventPage, AConditionWithoutHeroChunkMeansHeroOne)
{
    // Files rely on this: hero 0 is not written, and no chunk reads as 1.
    TLcfEventCondition condition;
    condition.Hero = 0;
    const TBytes bytes = condition.ToBytes();
    EXPECT_EQ(bytes, Join({Chunk(0x01, Bytes({0})), Bytes({0})}));
    TStreamReader stream(bytes);
    // Loads into the same object, whose hero is still 0; the 1 afterwards shows that loading puts
    // defaults back before it reads.
    condition.LoadFromStream(stream);
    EXPECT_EQ(condition.Hero, 1);
}

TEST(EventPage, AScriptEndingInsideALineFailsTheLoad)
{
    // The line breaks off after its text length: code 10, indent 0, then 5 letters announced and
    // none there.
    const TBytes bytes = Join({IntegerChunk(0x33, 3), Chunk(0x34, Bytes({0x0A, 0x00, 0x05})), Bytes({0})});
    TLcfEventPageItem page;
    TStreamReader stream(bytes);
    EXPECT_THROW(page.LoadFromStream(stream), EStreamReadError);
}

TEST(MapEvent, HasOneDefaultPageUnlessItsPagesAreRead)
{
    TLcfEventItem event;
    ASSERT_EQ(event.Pages.Count(), 1u);
    EXPECT_EQ(event.Pages.Items(0)->Id(), 1);

    const TBytes withoutPages = Join({Chunk(0x01, TBytes{'D', 'o', 'o', 'r'}), IntegerChunk(0x02, 4), Bytes({0})});
    TStreamReader plain(withoutPages);
    event.LoadFromStream(plain);
    EXPECT_EQ(event.Name, "Door");
    EXPECT_EQ(event.X, 4);
    EXPECT_EQ(event.Pages.Count(), 1u);

    TLcfEventItem source;
    // The source already has its default page 1, so adding page 3 makes two.
    source.Pages.Add(3).Trigger = 4;
    const TBytes bytes = source.ToBytes();
    TStreamReader stream(bytes);
    // The same event is loaded again: its default page must give way to the pages read, not be
    // kept beside them.
    event.LoadFromStream(stream);
    ASSERT_EQ(event.Pages.Count(), 2u);
    EXPECT_EQ(event.Pages.Lookup(3).Trigger, 4);
}

TEST(MapEvent, EventsLoadedByTheirListHaveTheDefaultPageOnlyWithoutPagesRead)
{
    TLcfEventItem source;
    source.Pages.Add(3).Trigger = 4;
    // Event 1 without pages, event 2 with pages 1 and 3.
    const TBytes bytes = Join(
        {Bytes({0x02, 0x01}), IntegerChunk(0x02, 4), Bytes({0}), Bytes({0x02}), source.ToBytes()});
    // The bytes start with the number of events, 2; each event is then its id followed by its
    // record, which ends in 0.
    TLcfEvent events;
    TStreamReader stream(bytes);
    events.LoadFromStream(stream);
    ASSERT_EQ(events.Count(), 2u);
    EXPECT_EQ(events.Lookup(1).X, 4);
    // Here the list makes the events itself, so the default page must also appear for an event
    // that was not built by the test.
    ASSERT_EQ(events.Lookup(1).Pages.Count(), 1u);
    EXPECT_EQ(events.Lookup(1).Pages.Items(0)->Id(), 1);
    ASSERT_EQ(events.Lookup(2).Pages.Count(), 2u);
    EXPECT_EQ(events.Lookup(2).Pages.Lookup(3).Trigger, 4);
}

TEST(MapEvent, LookupsNameWhatIsMissing)
{
    TLcfEvent events;
    events.Add(1);
    EXPECT_NO_THROW(events.Lookup(1));
    // The inner catch checks the message and throws again, so that EXPECT_THROW can check the
    // type. If nothing is thrown, the outer check fails.
    EXPECT_THROW(
        try { events.Lookup(2); } catch (const ELookupError& error) {
            EXPECT_STREQ(error.what(), "Event script referenced an event that does not exist.");
            throw;
        },
        ELookupError);
    // Event 1 exists and has only its default page 1, so the failure comes from the page list,
    // with a message of its own.
    EXPECT_THROW(
        try { events.Lookup(1).Pages.Lookup(2); } catch (const ELookupError& error) {
            EXPECT_STREQ(error.what(), "Event script referenced an event page that does not exist.");
            throw;
        },
        ELookupError);
}

} // namespace
} // namespace tarnwell
