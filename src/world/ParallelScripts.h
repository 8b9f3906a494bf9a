#pragma once

namespace tarnwell {

class TLcfgScriptState;

// Runs the parallel scripts of event pages and common events, which the
// world holds the state of and the interpreter (the layer above) executes.
// Without one, parallel scripts stand still.
class TParallelScripts {
public:
    virtual ~TParallelScripts() = default;

    // One frame's pass of the script.
    virtual void RunParallelPass(TLcfgScriptState& state) = 0;
};

} // namespace tarnwell
