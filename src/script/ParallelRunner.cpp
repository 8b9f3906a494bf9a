/*
 * Runs each parallel pass on a temporary interpreter; progress stays in the state.
 */
#include "script/ParallelRunner.h"

#include "script/LGD_Scripter.h"

namespace tarnwell {

void TParallelRunner::RunParallelPass(TLcfgScriptState& state)
{
    TLcfgRegularScripter(Context, state).RunPass();
}

} // namespace tarnwell
