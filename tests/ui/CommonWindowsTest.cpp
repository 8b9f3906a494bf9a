/*
 * Runs the help, gold, item and skill windows against a host whose plain fields take the place of
 * the game. A test sets those fields first, then opens or sets up the window, drives it with
 * Update or an index, and reads the result back. Drawn output is compared pixel for pixel with a
 * sheet painted through the host's own DrawText, so the tests pin down places and colours without
 * stored pictures. Lists reach the item and skill windows through small source classes that hand
 * out a copy of their entries.
 */
#include "ui/GoldWindow.h"
#include "ui/HelpWindow.h"
#include "ui/ItemWindow.h"
#include "ui/SkillWindow.h"

#include "WindowTestHost.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

using testing::TWindowTestHost;

// Right and Bottom are exclusive, and an empty rectangle counts as equal. Nothing is clipped, so
// the rectangle has to lie inside both sheets.
bool SameRect(const TAuroraSheet& a, const TAuroraSheet& b, const TRect& rect)
{
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            if (a.ScanLine(y)[x] != b.ScanLine(y)[x])
                return false;
    return true;
}

class CommonWindowsTest : public ::testing::Test {
protected:
    TWindowTestHost host;
};

TEST_F(CommonWindowsTest, HelpTextSpacesAreThreePixelsWide)
{
    TLcfHelpWindow help(host);
    help.OpenAndRefresh(0, 0, 320, 32, false);
    help.SetText("a b");
    EXPECT_EQ(help.Text(), "a\x01"
                           "b");

    TAuroraSheet expected;
    expected.SetSize(320, 48);
    host.Graphic->DrawText(expected, 8, 8, "a", 0);
    // The letter takes 6 pixels and the space 3, which puts "b" at 8 + 6 + 3 = 17. Drawing the
    // letters apart keeps the expected sheet independent of how the window treats spaces.
    host.Graphic->DrawText(expected, 8 + 6 + 3, 8, "b", 0);
    EXPECT_TRUE(SameRect(help.ContentsSheet(), expected, TRect::Sized(0, 0, 320, 32)));
    // Immediate text is in the composed sheet at once.
    EXPECT_FALSE(help.ComposedSheet().SameRect(TRect::Sized(8, 10, 20, 12), TRect::Sized(60, 10, 20, 12)));

    // The second byte of a two-byte character is never taken for a space.
    help.SetText("\x81\x40 ");
    // Only the last byte, a plain space, becomes 0x01; the pair before it stays as it was.
    EXPECT_EQ(help.Text(), "\x81\x40\x01");
    help.Release();
    EXPECT_EQ(help.Text(), "");
}

TEST_F(CommonWindowsTest, GoldWindowFillsInWhenActive)
{
    host.Gold = 1234;
    TLcfGoldWindow gold(host);
    gold.OpenAndRefresh(0, 0, 120, 32, true);
    const TRect line = TRect::Sized(8, 8, 104, 16);
    EXPECT_TRUE(gold.ContentsSheet().IsBlank(line));
    // An animated window stays blank while it opens. The seventh update makes it active, and its
    // text must be there by then.
    for (int frame = 0; frame < 7; ++frame)
        gold.Update();
    ASSERT_TRUE(gold.IsActive());
    // "  1234" at 120 - 24 - 44 = 52, "Gold" at 120 - 24 - 8 = 88.
    TAuroraSheet expected;
    expected.SetSize(120, 48);
    // At 6 pixels a character the six characters of the amount end at 52 + 36 = 88, where the term
    // begins, and the term ends at 88 + 24 = 112, 8 pixels from the right edge.
    host.Graphic->DrawText(expected, 52, 8, "  1234", 0);
    host.Graphic->DrawText(expected, 88, 8, "Gold", 1);
    EXPECT_TRUE(SameRect(gold.ContentsSheet(), expected, TRect::Sized(0, 0, 120, 32)));
}

class TItems : public TLcfItemSource {
public:
    std::vector<TLcfItemEntry> ItemEntries() const override { return Entries; }
    std::vector<TLcfItemEntry> Entries;
};

TEST_F(CommonWindowsTest, ItemWindowListsItemsWithTheirHelp)
{
    TItems items;
    items.Entries = {{1, "Potion", "Heals", 3, true}, {2, "Key", "Opens", 1, false}, {3, "Ether", "", 12, true}};
    TLcfItemWindow window(host);
    window.Setup(items);
    // The list starts below the 32-pixel help line and fills the rest of the screen: 32 + 208 =
    // 240.
    EXPECT_EQ(TRect::Sized(window.X(), window.Y(), window.Width(), window.Height()), TRect::Sized(0, 32, 320, 208));
    EXPECT_EQ(window.Count, 3);
    EXPECT_TRUE(window.Selectable());
    EXPECT_EQ(window.Help.Text(), "Heals");

    // Item 1 sits in the right column, drawn in the disabled colour 3.
    TAuroraSheet expected;
    expected.SetSize(320, 224);
    host.Graphic->DrawText(expected, 168, 8, "Key", 3);
    // The count is four characters wide, so it ends at 288 + 24 = 312. The compared area starts at
    // 160 to leave out "Potion", which shares this row.
    host.Graphic->DrawText(expected, 288, 8, ":  1", 3);
    EXPECT_TRUE(SameRect(window.ContentsSheet(), expected, TRect::Sized(160, 0, 160, 24)));

    // Moving the cursor from item 0 to item 1 has to bring the help text along.
    host.Repeat = testing::RepeatRight;
    window.Update();
    EXPECT_EQ(window.Help.Text(), "Opens");
    // Releasing the list must close the help window it owns as well.
    window.Release();
    EXPECT_FALSE(window.Help.IsOpen());
}

TEST_F(CommonWindowsTest, BattleListPlaces)
{
    struct Case {
        int layout;
        bool small;
        TRect rect;
    };
    // The small form keeps the bottom edge and gives up 12 pixels at the top: 160 + 80 and 172 +
    // 68 are both 240, and in layout 2 both forms end at 144.
    const Case cases[] = {
        {0, false, TRect::Sized(0, 160, 320, 80)},
        {2, false, TRect::Sized(0, 64, 320, 80)},
        {1, true, TRect::Sized(0, 172, 320, 68)},
        {2, true, TRect::Sized(0, 76, 320, 68)},
    };
    for (const Case& c : cases) {
        host.Layout = c.layout;
        host.Small = c.small;
        EXPECT_EQ(BattleListRect(host), c.rect) << c.layout << c.small;
    }
}

TEST_F(CommonWindowsTest, SkillCosts)
{
    struct Case {
        int spCost;
        bool percentage;
        int share;
        int maxSp;
        bool half;
        int cost;
    };
    // 15 percent of 90 is 13.5, cut to 13, and half of that is 6.5, cut to 6. Half of the fixed
    // cost 7 is 3.5, which goes up to 4 instead.
    const Case cases[] = {
        {7, false, 0, 100, false, 7},
        {7, false, 0, 100, true, 4}, // a fixed cost halves rounding up
        {0, true, 15, 90, false, 13},
        {0, true, 15, 90, true, 6}, // the share rounds down, then halves down
    };
    for (const Case& c : cases) {
        TLcfSkillEntry skill;
        skill.SpCost = c.spCost;
        skill.PercentageCost = c.percentage;
        skill.Percentage = c.share;
        TLcfActorStatus actor;
        actor.MaxSp = c.maxSp;
        actor.HalfSpCost = c.half;
        EXPECT_EQ(SkillCost(skill, actor), c.cost);
    }
}

class TSkills : public TLcfSkillSource {
public:
    std::vector<TLcfSkillEntry> SkillEntries() const override { return Entries; }
    TLcfActorStatus Status() const override { return Actor; }
    std::vector<TLcfSkillEntry> Entries;
    TLcfActorStatus Actor;
};

TEST_F(CommonWindowsTest, SkillWindowSubsetsAndSelection)
{
    TSkills skills;
    for (int id = 1; id <= 6; ++id) {
        TLcfSkillEntry skill;
        skill.SkillId = id;
        skill.Name = "Skill" + std::to_string(id);
        // Skills 1 and 2 get type 0, 3 and 4 type 4, and 5 and 6 type 5, so each subset holds two
        // neighbouring ids.
        skill.Type = id <= 2 ? 0 : (id <= 4 ? 4 : 5);
        skills.Entries.push_back(skill);
    }
    host.Scene = snBattle;
    // Attack, the first subset, item, the second subset.
    host.CommandTypes = {0, 1, 4, 6};
    TLcfSkillWindow window(host);
    struct Case {
        int command;
        std::vector<int> ids;
    };
    // Commands count from 1 in the list above, so 2 and 4 are the subset commands and pick types 4
    // and 5. Command 0 and the attack command narrow nothing. The full list comes last again to
    // show that Setup leaves no filter behind.
    const Case cases[] = {{0, {1, 2, 3, 4, 5, 6}}, {2, {3, 4}}, {4, {5, 6}}, {1, {1, 2, 3, 4, 5, 6}}};
    for (const Case& c : cases) {
        window.Setup(skills, c.command);
        std::vector<int> listed;
        for (int i = 0; i < window.Count; ++i) {
            // SelectedSkill answers for the cursor's place, so the cursor has to visit each row.
            window.SetIndex(i);
            listed.push_back(window.SelectedSkill()->SkillId);
        }
        EXPECT_EQ(listed, c.ids) << "command " << c.command;
    }
    window.Setup(skills, 0);
    // The argument is a skill id, not a row: id 5 stands at index 4 of the full list.
    window.SelectSkill(5);
    EXPECT_EQ(window.Index(), 4);

    // The scene decides the window's place and whether the actor window shows, so Setup has to run
    // again after the change.
    host.Scene = snMenu;
    window.Setup(skills, 0);
    EXPECT_EQ(window.Y(), 64);
    EXPECT_TRUE(window.ActorWindow.IsOpen());
}

} // namespace
} // namespace tarnwell
