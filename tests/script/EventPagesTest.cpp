/*
 * Checks which page of an event is live, how an event gets started, and how scripts move forward
 * frame by frame. A test fills in a template in MapFile, then Enter makes the live event from it,
 * and the page is picked there from the switches, variables and services as they stand. Conditions
 * and triggers therefore have to be set before Enter. After that a changed switch is followed by
 * Map.RefreshPages, or Frame lets time pass, and the live event, its interpreter or the map
 * interpreter is read. The last tests do the same for common events and for saving and loading.
 */
#include "script/ScriptFixture.h"

#include "script/EventCode.h"

namespace tarnwell::testing {
namespace {

class EventPagesTest : public TScriptFixture {
protected:
    // A map-file event with pages 1..n, each showing its number as the
    // graphic index and running a one-message script.
    TLcfEventItem& AddTemplate(int id, int pages)
    {
        // Events stand at (4, 4); the tests place the party relative to that cell.
        TLcfEventItem& event = MapFile.Events.Add(id);
        event.X = 4;
        event.Y = 4;
        for (int page = 1; page <= pages; ++page) {
            TLcfEventPageItem& item = event.Pages.Add(page);
            // The number shows up again in SpriteIndex, so a test can tell that the page's look
            // was applied and not just its id.
            item.GraphicIndex = page;
            item.Script = Script({Line(ecShowMessage, 0, {}, "page " + std::to_string(page))});
        }
        return event;
    }

    // Both helpers answer references, so edits reach the template itself or the live event. The
    // cast in Enter is unchecked and relies on Events() creating TLcfgEventItem objects.
    TLcfEventPageItem& PageOf(TLcfEventItem& event, int page) { return event.Pages.Lookup(page); }
    TLcfgEventItem& Enter(int id) { return static_cast<TLcfgEventItem&>(Events().AddCharacter(id)); }
};

TEST_F(EventPagesTest, HighestQualifyingPageIsShown)
{
    TLcfEventItem& event = AddTemplate(1, 3);
    // Switch 2 is never set, so page 2 never qualifies. With switch 3 on, page 3 wins; with it
    // off, the choice drops past page 2 to page 1, which has no condition.
    PageOf(event, 2).Condition.Flags = ecSwitchA;
    PageOf(event, 2).Condition.SwitchA = 2;
    PageOf(event, 3).Condition.Flags = ecSwitchA;
    PageOf(event, 3).Condition.SwitchA = 3;
    System.SetSwitch(3, 1);
    TLcfgEventItem& live = Enter(1);
    EXPECT_EQ(live.CurrentPageId(), 3);
    EXPECT_EQ(live.SpriteIndex, 3);
    System.SetSwitch(3, 0);
    Map.RefreshPages();
    EXPECT_EQ(live.CurrentPageId(), 1);
    EXPECT_EQ(live.SpriteIndex, 1);
}

TEST_F(EventPagesTest, ConditionKinds)
{
    System.SetVariable(5, 10);
    Services.Items = {4};
    Services.Heroes = {2};
    Services.Timer1 = 30;
    struct TCase {
        uint8_t Flags;
        int32_t Comparison;
        int32_t Value;
        bool Holds;
    };
    // With variable 5 at 10, comparisons 0 to 5 fit equal, at least, at most, greater, less and
    // not equal: 10 is not at least 11, so the second row fails. The unknown comparison 9 never
    // holds. The last row owns the item but lacks the switch, so every flagged condition must
    // hold.
    const TCase cases[] = {
        {ecVariable, 0, 10, true},
        {ecVariable, 1, 11, false},
        {ecVariable, 2, 10, true},
        {ecVariable, 3, 10, false},
        {ecVariable, 4, 11, true},
        {ecVariable, 5, 10, false},
        {ecVariable, 9, 99, false},
        {ecItem, 0, 0, true},
        {ecHero, 0, 0, true},
        {ecTimer1, 0, 0, true},
        {ecTimer2, 0, 0, true},
        {ecSwitchB, 0, 0, false},
        {ecItem | ecSwitchB, 0, 0, false},
    };
    int id = 1;
    for (const TCase& c : cases) {
        TLcfEventItem& event = AddTemplate(id, 2);
        TLcfEventCondition& condition = PageOf(event, 2).Condition;
        // All operands are filled in for every case and only Flags picks the ones that count.
        // Switch 9 is off, yet the plain item row still holds.
        condition.Flags = c.Flags;
        condition.Variable = 5;
        condition.Comparison = c.Comparison;
        condition.Value = c.Value;
        condition.Item = 4;
        condition.Hero = 2;
        condition.Timer1Seconds = 30;
        condition.Timer2Seconds = 0;
        condition.SwitchB = 9;
        EXPECT_EQ(Enter(id).CurrentPageId(), c.Holds ? 2 : 1) << "case " << id;
        ++id;
    }
}

TEST_F(EventPagesTest, NoPageMeansNothingShownAndThrough)
{
    TLcfEventItem& event = AddTemplate(1, 1);
    // SwitchA keeps its default, switch 1, which is off here, so the only page does not qualify.
    PageOf(event, 1).Condition.Flags = ecSwitchA;
    TLcfgEventItem& live = Enter(1);
    EXPECT_FALSE(live.HasPage());
    EXPECT_EQ(live.Trigger(), trNone);
    EXPECT_TRUE(live.Through);
    live.Start();
    EXPECT_FALSE(live.StartRequest);
}

TEST_F(EventPagesTest, PageChangeTurnsOnlyWhenDirectionOrPatternDiffer)
{
    for (bool sameLook : {true, false}) {
        SCOPED_TRACE(sameLook);
        // Both passes use event 1 and switch 1, so the first pass must be cleared away before the
        // second.
        MapFile.Events.Clear();
        Events().Clear();
        System.SetSwitch(1, 0);
        TLcfEventItem& event = AddTemplate(1, 2);
        PageOf(event, 1).Direction = drLeft;
        PageOf(event, 2).Direction = sameLook ? drLeft : drUp;
        PageOf(event, 2).Condition.Flags = ecSwitchA;
        TLcfgEventItem& live = Enter(1);
        ASSERT_EQ(live.Direction, drLeft);
        // Turned by hand away from the page's left. If both pages look left, the event stays
        // right, so it is the two pages that are compared, not the page with the live direction.
        live.Direction = drRight;
        live.Facing = drRight;
        System.SetSwitch(1, 1);
        Map.RefreshPages();
        ASSERT_EQ(live.CurrentPageId(), 2);
        EXPECT_EQ(live.Direction, sameLook ? drRight : drUp);
        EXPECT_EQ(live.Facing, sameLook ? drRight : drUp);
    }
}

TEST_F(EventPagesTest, StartFacesThePartyUnlessTheScriptIsEmpty)
{
    TLcfEventItem& event = AddTemplate(1, 1);
    TLcfgEventItem& live = Enter(1);
    // Two cells below the event, so facing the party means down.
    Party.PosX = 4;
    Party.PosY = 6;
    live.Direction = live.Facing = drLeft;
    live.Start();
    EXPECT_TRUE(live.StartRequest);
    EXPECT_TRUE(live.Paused);
    EXPECT_EQ(live.Facing, drDown);
    EXPECT_EQ(live.Direction, drLeft) << "only the facing turns";

    PageOf(event, 1).Script = Script({});
    // A newly added event is expected to hold a page already, so its first one is used without
    // adding any.
    MapFile.Events.Add(2).Pages.Items(0)->Script = Script({});
    TLcfgEventItem& empty = Enter(2);
    empty.Direction = empty.Facing = drLeft;
    empty.Start();
    EXPECT_FALSE(empty.StartRequest);
    EXPECT_EQ(empty.Facing, drLeft);
}

TEST_F(EventPagesTest, StartedEventIsPausedUntilItsScriptEnds)
{
    AddTemplate(1, 1);
    TLcfgEventItem& live = Enter(1);
    live.Start();
    Frame();
    EXPECT_TRUE(Interpreter.IsRunning());
    EXPECT_EQ(MapState.TopFrame()->EventId, 1);
    EXPECT_TRUE(live.Paused);
    Dismiss();
    Frames(10);
    EXPECT_FALSE(Interpreter.IsRunning());
    EXPECT_FALSE(live.Paused);
}

TEST_F(EventPagesTest, EventTouchStartsByLayer)
{
    // On the party's layer it starts when it walks into the party.
    AddTemplate(1, 1);
    PageOf(*MapFile.Events.Find(1), 1).Trigger = trEventTouch;
    PageOf(*MapFile.Events.Find(1), 1).Layer = clSame;
    TLcfgEventItem& walker = Enter(1);
    walker.Direction = drRight;
    Party.PosX = 5;
    Party.PosY = 4;
    // The party is at (5, 4), right in front of the walker, so only the check ahead may start it.
    EXPECT_FALSE(walker.CheckTouchHere());
    EXPECT_TRUE(walker.CheckTouchAhead());

    // Below the party it starts when the party stands on it.
    AddTemplate(2, 1);
    PageOf(*MapFile.Events.Find(2), 1).Trigger = trEventTouch;
    PageOf(*MapFile.Events.Find(2), 1).Layer = clBelow;
    TLcfgEventItem& plate = Enter(2);
    plate.Direction = drRight;
    // The party is still in the cell ahead, as it was for the walker, so the refusal comes from
    // the layer.
    EXPECT_FALSE(plate.CheckTouchAhead());
    Party.PosX = 4;
    EXPECT_TRUE(plate.CheckTouchHere());
    EXPECT_FALSE(plate.StartedByActionKey);
}

TEST_F(EventPagesTest, AutorunPageStartsByItself)
{
    AddTemplate(1, 1);
    PageOf(*MapFile.Events.Find(1), 1).Trigger = trAutorun;
    Enter(1);
    Frame();
    Frame();
    ASSERT_TRUE(Window.IsOpen());
    EXPECT_EQ(Window.Lines()[0], "page 1");
}

// Without a chipset no cell can be entered, so the walker stays blocked.
TEST_F(EventPagesTest, BlockedWalkerTurnsBackUntilItGivesUp)
{
    TLcfEventItem& event = AddTemplate(1, 1);
    PageOf(event, 1).MovementType = 2; // up and down
    TLcfgEventItem& live = Enter(1);
    const int wait = MoveWaitOf(live.Frequency);
    int highest = 0;
    // StopCount climbs while the event is blocked, and its first drop means it gave up. The loop
    // then ends with the peak in highest; 1000 frames is only a guard against never stopping.
    for (int frame = 0; frame < 1000 && live.StopCount >= highest; ++frame) {
        highest = live.StopCount;
        ASSERT_EQ(live.Direction, drDown) << "turned back after the failed bounce, frame " << frame;
        Frame();
    }
    // The walker keeps trying for 60 counts beyond its normal wait between moves.
    EXPECT_EQ(highest, wait + 60);
    EXPECT_EQ(live.Direction, drUp) << "giving up keeps the bounce direction";
}

TEST_F(EventPagesTest, ParallelPageRunsInItsOwnInterpreterAndRestartsOnPageChange)
{
    TLcfEventItem& event = AddTemplate(1, 2);
    for (int page : {1, 2}) {
        PageOf(event, page).Trigger = trParallel;
        // Each wait of 0 takes one frame, so Position counts the frames run: 2 after two frames,
        // with one wait left.
        PageOf(event, page).Script = Script({Line(ecWait, 0, {0}), Line(ecWait, 0, {0}), Line(ecWait, 0, {0})});
    }
    PageOf(event, 2).Condition.Flags = ecSwitchA;
    TLcfgEventItem& live = Enter(1);
    Frames(2);
    EXPECT_EQ(live.Interpreter.TopFrame()->Position, 2);
    EXPECT_FALSE(Interpreter.IsRunning()) << "the map interpreter is not involved";
    System.SetSwitch(1, 1);
    Map.RefreshPages();
    EXPECT_FALSE(live.Interpreter.IsRunning()) << "a new page forgets the old script";
    Frame();
    // Position 1 shows a fresh start; carrying on from the old script would have given 3.
    EXPECT_EQ(live.Interpreter.TopFrame()->Position, 1);
}

TEST_F(EventPagesTest, ParallelCommonEventResumesWhereItsSwitchStoppedIt)
{
    TLcfCommonEventItem& common = AddCommonEvent(
        1, Script({Line(ecWait, 0, {0}), Line(ecWait, 0, {0}), Line(ecWait, 0, {0})}), trParallel);
    common.SwitchCondition = true;
    common.Switch = 4;
    System.SetSwitch(4, 1);
    Frame();
    const TLcfgScriptState& state = CommonEvents.CommonEventAt(0).Interpreter;
    EXPECT_EQ(state.TopFrame()->Position, 1);
    System.SetSwitch(4, 0);
    // Unlike a page change, a switch turned off keeps the frame and its position. Five idle frames
    // leave it at 1, and the next active frame goes on to 2 instead of starting over.
    Frames(5);
    EXPECT_EQ(state.TopFrame()->Position, 1);
    System.SetSwitch(4, 1);
    Frame();
    EXPECT_EQ(state.TopFrame()->Position, 2);
}

TEST_F(EventPagesTest, ErasedEventStopsItsParallelScriptAndCannotStart)
{
    TLcfEventItem& event = AddTemplate(1, 1);
    PageOf(event, 1).Trigger = trParallel;
    PageOf(event, 1).Script = Script({Line(ecEraseEvent), Line(ecWait, 0, {0})});
    TLcfgEventItem& live = Enter(1);
    Frame();
    EXPECT_FALSE(live.Active);
    // Position 1 is just past the erase line. Had the wait run as well, it would be 2.
    EXPECT_EQ(live.Interpreter.TopFrame()->Position, 1) << "stops in the frame it was erased";
    Frames(3);
    EXPECT_EQ(live.Interpreter.TopFrame()->Position, 1);
    live.Start();
    EXPECT_FALSE(live.StartRequest);
}

TEST_F(EventPagesTest, SavedEventComesBackWithItsPage)
{
    TLcfEventItem& event = AddTemplate(1, 2);
    PageOf(event, 2).Condition.Flags = ecSwitchA;
    PageOf(event, 2).Trigger = trParallel;
    System.SetSwitch(1, 1);
    TLcfgEventItem& live = Enter(1);
    Frame();
    // Values the template does not give, such as 9 against its X of 4, so the copy can only get
    // them from the saved bytes.
    live.PageRouteIndex = 3;
    live.PosX = 9;
    const TBytes saved = live.ToBytes();

    TLcfgEventItem copy;
    // The copy is not part of Events(), so it gets its id and game by hand before loading, to be
    // able to find its template.
    copy.SetId(1);
    copy.Attach(&Game);
    TStreamReader reader(saved);
    copy.LoadFromStream(reader);
    EXPECT_EQ(copy.CurrentPageId(), 2);
    EXPECT_EQ(copy.PageRouteIndex, 3);
    EXPECT_EQ(copy.PosX, 9);
    ASSERT_TRUE(copy.Interpreter.IsRunning());
    EXPECT_EQ(copy.Interpreter.TopFrame()->Script, PageOf(event, 2).Script);
}

TEST_F(EventPagesTest, CommonEventsFollowTheDatabase)
{
    AddCommonEvent(1, Script({Line(ecWait, 0, {0})}), trParallel);
    AddCommonEvent(2, Script({}), trAutorun);
    AddCommonEvent(3, Script({}), trAutorun);
    EXPECT_EQ(CommonEvents.Count(), 3u);
    EXPECT_FALSE(CommonEvents.CommonEventAt(2).ReadyToAutorun()) << "nothing but its end line";
    // Positions count from 0, so 3 is one past the last of three events.
    EXPECT_THROW(CommonEvents.CommonEventAt(3), ELookupError);
    // Sets the parallel event's interpreter running, so that the save has one to keep or drop.
    Frame();
    const TBytes saved = [&] {
        TStreamWriter writer;
        CommonEvents.SaveToStream(writer);
        return writer.Take();
    }();

    // Saved against another database: the saved interpreters are dropped.
    Party.DatabaseSaveCount = DataBase.System.SaveCount + 1;
    TStreamReader reader(saved);
    CommonEvents.LoadFromStream(reader);
    EXPECT_EQ(CommonEvents.Count(), 3u);
    EXPECT_FALSE(CommonEvents.CommonEventAt(0).Interpreter.IsRunning());

    Party.DatabaseSaveCount = DataBase.System.SaveCount;
    TStreamReader again(saved);
    CommonEvents.LoadFromStream(again);
    // The load before this one left the interpreter stopped, so its running state must come from
    // the bytes, accepted now that the save counts match.
    EXPECT_TRUE(CommonEvents.CommonEventAt(0).Interpreter.IsRunning());
}

} // namespace
} // namespace tarnwell::testing
