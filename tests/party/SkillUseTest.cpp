// Where the menu lets teleport and escape skills be used: the system's
// permission, somewhere to go on the teleport list, and the party on foot.

#include "PartyFixture.h"

#include "party/SkillUse.h"
#include "world/LGD_Party.h"
#include "world/LGD_Teleport.h"

namespace tarnwell::testing {
namespace {

using SkillUseTest = TPartyFixture;

TEST_F(SkillUseTest, TeleportAndEscapeSkillsNeedPermissionAPlaceToGoAndThePartyOnFoot)
{
    TLcfSkillItem& teleport = DataBase.Skills.Add(3);
    teleport.Type = stTeleport;
    TLcfSkillItem& escape = DataBase.Skills.Add(4);
    escape.Type = stEscape;
    TLcfgParty walker;
    TLcfgTeleport list;
    Context.Party = &walker;

    const struct {
        const char* Case;
        const TLcfSkillItem& Skill;
        bool Allowed;
        bool Destination; // a place besides the escape point
        int EscapeMap;    // 0: no escape point
        bool Aboard;
        bool Usable;
    } cases[] = {
        {"teleport", teleport, true, true, 0, false, true},
        {"nowhere to fly to: only the escape point", teleport, true, false, 5, false, false},
        {"teleports forbidden", teleport, false, true, 0, false, false},
        {"aboard a vehicle", teleport, true, true, 0, true, false},
        {"escape", escape, true, false, 5, false, true},
        {"no escape point", escape, true, true, 0, false, false},
        {"escapes forbidden", escape, false, false, 5, false, false},
        {"escape aboard", escape, true, false, 5, true, false},
    };
    for (const auto& c : cases) {
        list.Reset();
        if (c.Destination)
            list.AddDestination(2, 1, 8, false, 0);
        list.SetEscape(c.EscapeMap, 9, 7, false, 0);
        Context.Teleports = &list;
        System.TeleportAllowed = System.EscapeAllowed = c.Allowed;
        walker.Aboard = c.Aboard;
        EXPECT_EQ(SkillUsableInMenu(Context, c.Skill), c.Usable) << c.Case;
    }
    // A world without a teleport list has nowhere to send the party.
    Context.Teleports = nullptr;
    System.TeleportAllowed = System.EscapeAllowed = true;
    walker.Aboard = false;
    EXPECT_FALSE(SkillUsableInMenu(Context, teleport));
    EXPECT_FALSE(SkillUsableInMenu(Context, escape));
}

} // namespace
} // namespace tarnwell::testing
