/*
 * Binds the stored fields of a status condition to C++ members. Two runs of consecutive ids, the
 * chances per rank and the messages, are handled first by range checks that turn the id into an
 * array index. The remaining ids go through a switch, which is reached only when neither range
 * matches.
 */
#include "data/LD_Status.h"

namespace tarnwell {

void TLcfStatusItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    // The name and default tables are indexed together with Chances and must keep the same order.
    // Raising RankCount without adding entries would leave null names and zero defaults at the
    // end; lowering it below five would not compile.
    static constexpr const char* chanceNames[RankCount] = {"chanceA", "chanceB", "chanceC", "chanceD", "chanceE"};
    static constexpr int32_t chanceDefaults[RankCount] = {100, 80, 60, 30, 0};
    static constexpr const char* messageNames[StatusMessageCount] = {"text33", "text34", "text35", "text36", "text37"};
    // The lower bound comes first because id is unsigned and id - 0x0B would wrap for smaller ids.
    // With a RankCount of 5 the range is 0x0B to 0x0F: id 0x0D gives index 2, which is chanceC
    // with default 60.
    if (id >= 0x0B && id < 0x0B + RankCount) {
        field.DefineInteger(chanceNames[id - 0x0B], Chances[id - 0x0B], chanceDefaults[id - 0x0B]);
        return;
    }
    // Five messages take 0x33 to 0x37, so id 0x35 gives index 2 and the name text35. Both ranges
    // win over the switch: 11 messages would swallow 0x3D, and 11 ranks would swallow 0x15.
    if (id >= 0x33 && id < 0x33 + StatusMessageCount) {
        field.DefineText(messageNames[id - 0x33], Messages[id - 0x33], true);
        return;
    }
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineBlock("kind", Kind); break;
    case 0x03: field.DefineInteger("colour", Colour, 6); break;
    case 0x04: field.DefineInteger("priority", Priority, 50); break;
    case 0x05: field.DefineBlock("restriction", Restriction); break;
    case 0x15: field.DefineInteger("holdTurns", HoldTurns, 0); break;
    case 0x16: field.DefineInteger("autoReleaseChance", AutoReleaseChance, 0); break;
    case 0x17: field.DefineInteger("releaseOnDamage", ReleaseOnDamage, 0); break;
    case 0x1E: field.DefineInteger("effect", Effect, 0); break;
    case 0x1F: field.DefineFlag("affectsAttack", AffectsAttack, false); break;
    case 0x20: field.DefineFlag("affectsDefense", AffectsDefense, false); break;
    case 0x21: field.DefineFlag("affectsSpirit", AffectsSpirit, false); break;
    case 0x22: field.DefineFlag("affectsAgility", AffectsAgility, false); break;
    case 0x23: field.DefineInteger("hitRate", HitRate, 100); break;
    case 0x24: field.DefineFlag("avoidsAttacks", AvoidsAttacks, false); break;
    case 0x25: field.DefineFlag("reflectsSkills", ReflectsSkills, false); break;
    case 0x26: field.DefineFlag("locksEquipment", LocksEquipment, false); break;
    case 0x27: field.DefineInteger("battlerPose", BattlerPose, 6); break;
    // Each limit has its own flag, so a stored limit of 0 can be told apart from no limit.
    case 0x29: field.DefineFlag("limitsByAttackInfluence", LimitsByAttackInfluence, false); break;
    case 0x2A: field.DefineInteger("attackInfluenceLimit", AttackInfluenceLimit, 0); break;
    case 0x2B: field.DefineFlag("limitsBySpiritInfluence", LimitsBySpiritInfluence, false); break;
    case 0x2C: field.DefineInteger("spiritInfluenceLimit", SpiritInfluenceLimit, 0); break;
    case 0x2D: field.DefineInteger("hpEffect", HpEffect, 0); break;
    case 0x2E: field.DefineInteger("spEffect", SpEffect, 0); break;
    // The HP and SP groups run in the same order, each SP id being the HP id plus 4:
    // hpStepInterval is 0x3F and spStepInterval is 0x43.
    case 0x3D: field.DefineInteger("hpPercentPerTurn", HpPercentPerTurn, 0); break;
    case 0x3E: field.DefineInteger("hpPointsPerTurn", HpPointsPerTurn, 0); break;
    case 0x3F: field.DefineInteger("hpStepInterval", HpStepInterval, 0); break;
    case 0x40: field.DefineInteger("hpPointsPerInterval", HpPointsPerInterval, 0); break;
    case 0x41: field.DefineInteger("spPercentPerTurn", SpPercentPerTurn, 0); break;
    case 0x42: field.DefineInteger("spPointsPerTurn", SpPointsPerTurn, 0); break;
    case 0x43: field.DefineInteger("spStepInterval", SpStepInterval, 0); break;
    case 0x44: field.DefineInteger("spPointsPerInterval", SpPointsPerInterval, 0); break;
    }
}

} // namespace tarnwell
