#pragma once

// Common events at run time: one item per database common event, each with
// the interpreter of its parallel trigger. Autorun common events are run by
// the map interpreter, which asks ReadyToAutorun.

#include "data/Catalog.h"
#include "world/LGD_ScriptState.h"

namespace tarnwell {

class TLcfCommonEventItem;
struct TGameContext;

class TLcfgCommonEventItem : public TCatalogItem {
public:
    TLcfgCommonEventItem() { Clear(); }

    void Attach(TGameContext* context) { Context = context; }

    // The database's common event of this id (none outside the table).
    const TLcfCommonEventItem* Template() const;
    // The parallel script's interpreter state.
    TLcfgScriptState Interpreter;

    // One pass of the parallel script while its trigger and switch allow.
    void RunParallel();
    bool ReadyToAutorun() const;

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

private:
    bool SwitchAllows(const TLcfCommonEventItem& event) const;

    TGameContext* Context = nullptr;
};

// Always one item for every database common event, ids 1..N.
class TLcfgCommonEvent : public TCatalogList<TLcfgCommonEventItem> {
public:
    TLcfgCommonEvent();

    void Attach(TGameContext* context) { Context = context; }

    TLcfgCommonEventItem& CommonEventAt(size_t index) const;
    // Empties the list and adds one item per database common event.
    void Rebuild();

    // One frame's pass of every parallel common event, in id order.
    void RunParallel();
    // Some autorun common event would start now (the party then waits).
    bool AutorunReady() const;

    void LoadItem(size_t index, TStreamReader& stream) override;
    // The saved interpreters count only while the database is the one they
    // were saved with; in any case every missing id is added afterwards.
    void LoadFromStream(TStreamReader& stream) override;

private:
    void AddMissing();

    TGameContext* Context = nullptr;
};

} // namespace tarnwell
