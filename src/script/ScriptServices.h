#pragma once

#include "script/ScriptContext.h"
#include "world/EventServices.h"

namespace tarnwell {

// The script layer's part of the event services: the parallel scripts of
// map events and common events run on this context. The party layer
// derives from it to answer its questions (money, items, heroes, timers).
class TScriptEventServices : public TEventServices {
public:
    explicit TScriptEventServices(TScriptContext& context) : Context(context) {}

    void RunParallelPass(TLcfgScriptState& state) override;

protected:
    TScriptContext& Context;
};

} // namespace tarnwell
