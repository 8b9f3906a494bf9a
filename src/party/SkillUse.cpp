/*
 * Decides whether a skill may be used, from its type, scope and effects and, for the menu, the
 * state of the world. The menu check branches on the type and asks the helpers about the party,
 * the teleport list and the conditions. The battle check needs the skill alone. Both read their
 * arguments and change nothing.
 */
#include "party/SkillUse.h"

#include "data/DataBaseObj.h"
#include "world/GameContext.h"
#include "world/LGD_Party.h"
#include "world/LGD_System.h"
#include "world/LGD_Teleport.h"

namespace tarnwell {

bool IsNormalSkill(const TLcfSkillItem& skill)
{
    return skill.Type == stNormal || skill.Type > stSwitch;
}

namespace {

// A context without a party counts as on foot.
bool PartyOnFoot(const TGameContext& context)
{
    return !context.Party || !context.Party->Aboard;
}

// Condition ids start at 1. One that the database lacks is passed over.
bool ChangesACondition(const TGameContext& context, const TLcfSkillItem& skill)
{
    for (int32_t id = 1; id <= skill.ConditionCount; ++id) {
        const TLcfStatusItem* condition = context.DataBase->Statuses.Find(id);
        if (skill.HasCondition(id) && condition && condition->Kind == 1)
            return true;
    }
    return false;
}

// A teleport skill needs a destination besides the escape point; an escape
// skill needs the escape point set. A world without the list has neither.
bool TeleportListReady(const TGameContext& context, uint8_t type)
{
    const TLcfgTeleport* list = context.Teleports;
    if (!list)
        return false;
    return type == stTeleport ? list->Count() > 1 : list->EscapeEntry().Map > 0;
}

} // namespace

bool SkillUsableInMenu(const TGameContext& context, const TLcfSkillItem& skill)
{
    // System is dereferenced whatever the type, so the context must have one even for a switch
    // skill.
    const TLcfgSystem& system = *context.System;
    switch (skill.Type) {
    case stTeleport:
    case stEscape:
        return (skill.Type == stTeleport ? system.TeleportAllowed : system.EscapeAllowed) &&
               TeleportListReady(context, skill.Type) && PartyOnFoot(context);
    case stSwitch: return skill.UsableInField;
    default:
        return skill.Scope >= scUser && skill.Scope <= scAllAllies &&
               (skill.AffectsHp || skill.AffectsSp || ChangesACondition(context, skill));
    }
}

bool SkillUsableInBattle(const TLcfSkillItem& skill)
{
    return IsNormalSkill(skill) || (skill.Type == stSwitch && skill.UsableInBattle);
}

} // namespace tarnwell
