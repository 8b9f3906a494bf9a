/*
 * Runs one pass of a parallel script through a temporary interpreter.
 */
#include "script/ScriptServices.h"

#include "script/LGD_Scripter.h"

namespace tarnwell {

void TScriptEventServices::RunParallelPass(TLcfgScriptState& state)
{
    TLcfgRegularScripter(Context, state).RunPass();
}

} // namespace tarnwell
