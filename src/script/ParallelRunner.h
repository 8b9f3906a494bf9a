#pragma once

#include "script/ScriptContext.h"
#include "world/ParallelScripts.h"

namespace tarnwell {

// Runs the parallel scripts of map events and common events on the
// interpreters' context.
class TParallelRunner : public TParallelScripts {
public:
    explicit TParallelRunner(TScriptContext& context) : Context(context) {}

    void RunParallelPass(TLcfgScriptState& state) override;

private:
    TScriptContext& Context;
};

} // namespace tarnwell
