// The commands that change switches and variables.
#include "script/LGD_Scripter.h"

#include "core/Random.h"
#include "media/Sonorra.h"
#include "script/BattleCommandHandler.h"
#include "script/EventCode.h"
#include "world/GameContext.h"
#include "world/LGD_Character.h"
#include "world/LGD_System.h"

#include <algorithm>
#include <cstdint>

namespace tarnwell {

namespace {

enum TRangeKind : int32_t { rkSingle = 0, rkRange = 1, rkIndirect = 2 };
enum TSwitchOperation : int32_t { soOn = 0, soOff = 1, soToggle = 2 };
enum TVariableOperation : int32_t {
    voSet = 0,
    voAdd = 1,
    voSubtract = 2,
    voMultiply = 3,
    voDivide = 4,
    voRemainder = 5
};
enum TOperandKind : int32_t {
    okConstant = 0,
    okVariable = 1,
    okIndirect = 2,
    okRandom = 3,
    okItem = 4,
    okHero = 5,
    okCharacter = 6,
    okOther = 7,
    okEnemy = 8,
};

// Variables are held between minus and plus this value. It is 64 bits wide to match the type the
// arithmetic is done in.
constexpr int64_t kVariableLimit = 9999999;

// The ids a range parameter names; empty when the second id is below the first.
std::pair<int, int> RangeOf(const TLcfgSystem& system, const TLcfEventScriptLine& line)
{
    switch (line.Param(0)) {
    case rkRange: return {line.Param(1), line.Param(2)};
    case rkIndirect: {
        const int id = system.Variable(line.Param(1));
        return {id, id};
    }
    default: return {line.Param(1), line.Param(1)};
    }
}

// Works in 64 bits so that even the product of two 32-bit values cannot overflow before the clamp:
// 9999999 times 9999999 ends as 9999999. An unknown operation keeps the old value, though still
// clamped.
int32_t Apply(int32_t value, int32_t operation, int32_t operand)
{
    const int64_t a = value;
    // Dividing by nothing counts as dividing by one.
    const int64_t b = (operation == voDivide || operation == voRemainder) && operand == 0 ? 1 : operand;
    int64_t result = a;
    switch (operation) {
    case voSet: result = b; break;
    case voAdd: result = a + b; break;
    case voSubtract: result = a - b; break;
    case voMultiply: result = a * b; break;
    // Integer division drops the fraction towards zero and the remainder takes the sign of the
    // dividend: -7 by 2 gives -3, remainder -1.
    case voDivide: result = a / b; break;
    case voRemainder: result = a % b; break;
    default: break;
    }
    return static_cast<int32_t>(std::clamp(result, -kVariableLimit, kVariableLimit));
}

// The playing music's position in MIDI ticks; wave music, which has no
// ticks, and a game without sound read 0.
int32_t MusicPosition(const TLcfgSystem& system)
{
    TSonorra* sound = system.Sound();
    return sound ? sound->GetMidiTick() : 0;
}

// A facing as the numeric pad shows it: 8 up, 6 right, 2 down, 4 left.
int32_t PadFacing(int facing)
{
    // Indexed by facing in the order up, right, down, left; a facing outside 0 to 3 reads 0.
    static constexpr int32_t pad[4] = {8, 6, 2, 4};
    return facing >= 0 && facing < 4 ? pad[facing] : 0;
}

} // namespace

void TLcfgBaseScripter::ControlSwitches(const TLcfEventScriptLine& line)
{
    TLcfgSystem& system = *Context.Game->System;
    const auto [first, last] = RangeOf(system, line);
    for (int id = first; id <= last; ++id) {
        const int32_t operation = line.Param(3);
        // An operation that is neither on nor off toggles, which relies on switches holding 0 or
        // 1.
        system.SetSwitch(id, operation == soOn ? 1 : operation == soOff ? 0 : 1 - system.Switch(id));
    }
    // Pages are refreshed once, after the whole range is written, so their conditions are not
    // judged on a half-changed range.
    RefreshPages();
}

void TLcfgBaseScripter::ControlVariables(const TLcfEventScriptLine& line)
{
    TLcfgSystem& system = *Context.Game->System;
    const auto [first, last] = RangeOf(system, line);
    // The operand is worked out anew for each id. A random operand can thus differ between
    // variables, and an operand inside the range sees earlier writes: adding variable 1 (value 5)
    // to variables 1 and 2 first makes variable 1 10, then adds 10 to variable 2.
    for (int id = first; id <= last; ++id)
        system.SetVariable(id, Apply(system.Variable(id), line.Param(3), VariableOperand(line)));
    RefreshPages();
}

// Parameter 4 chooses the source, and parameters 5 and 6 are read according to it. An unknown
// source gives 0.
int32_t TLcfgBaseScripter::VariableOperand(const TLcfEventScriptLine& line) const
{
    const TLcfgSystem& system = *Context.Game->System;
    const int32_t a = line.Param(5);
    const int32_t b = line.Param(6);
    switch (line.Param(4)) {
    case okConstant: return a;
    case okVariable: return system.Variable(a);
    // Two steps: if variable 3 holds 12, a parameter of 3 yields the value of variable 12.
    case okIndirect: return system.Variable(system.Variable(a));
    case okRandom: {
        const int64_t low = std::min(a, b);
        // The bounds may come in either order: 6 and 1 give low 1 and span 6, both ends included.
        // The span is 64 bits wide because the full 32-bit range would overflow an int, and it is
        // capped before being passed to Next.
        const int64_t span = static_cast<int64_t>(std::max(a, b)) - low + 1;
        return static_cast<int32_t>(low +
                                    Context.Game->Random->Next(static_cast<int>(std::min<int64_t>(span, INT32_MAX))));
    }
    case okCharacter: {
        const TLcfgCharacter& character = ResolveCharacter(a);
        switch (b) {
        case 0: return character.MapId;
        case 1: return character.PosX;
        case 2: return character.PosY;
        case 3: return PadFacing(character.Facing);
        case 4: return character.ScreenX();
        case 5: return character.ScreenY();
        default: return 0;
        }
    }
    case okOther:
        // The music position comes from the system's sound, so it is answered here; the other
        // values of this source are left to PartyOperand.
        if (a == 8)
            return MusicPosition(system);
        return PartyOperand(line.Param(4), a, b);
    case okItem:
    case okHero: return PartyOperand(line.Param(4), a, b);
    // Enemies exist just in battle; elsewhere the operand reads 0.
    case okEnemy: return Context.Battle ? Context.Battle->EnemyOperand(a, b) : 0;
    default: return 0;
    }
}

} // namespace tarnwell
