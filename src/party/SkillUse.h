#pragma once

// Where a skill may be used now: the rules the menu and the battle share
// between skills a hero knows and skills an item invokes.

namespace tarnwell {

struct TGameContext;
class TLcfSkillItem;

// Normal skills are those of type 0 and every type above the three special
// ones.
bool IsNormalSkill(const TLcfSkillItem& skill);

// In the menu: a teleport or escape skill when the system and the party
// allow it, a switch skill marked for the field, a normal skill aimed at the
// party that heals or changes conditions.
bool SkillUsableInMenu(const TGameContext& context, const TLcfSkillItem& skill);

// In battle: a normal skill, or a switch skill marked for battles.
bool SkillUsableInBattle(const TLcfSkillItem& skill);

} // namespace tarnwell
