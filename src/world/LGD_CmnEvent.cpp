/*
 * Runs the scripts of parallel common events and reports whether an autorun one is ready. Each
 * run-time item holds only interpreter state and looks up its trigger, switch and script in the
 * database by id at every use. The list needs its context attached before Rebuild or loading,
 * because items get their ids and context through it.
 */
#include "world/LGD_CmnEvent.h"

#include "data/DataBaseObj.h"
#include "data/LD_CmnEvent.h"
#include "world/GameContext.h"
#include "world/LGD_Character.h"
#include "world/LGD_Party.h"
#include "world/LGD_System.h"
#include "world/ParallelScripts.h"

namespace tarnwell {

namespace {

constexpr const char* MissingCommonEvent = "Event script referenced a common event that does not exist.";

} // namespace

// --- TLcfgCommonEventItem ----------------------------------------------------

void TLcfgCommonEventItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    if (id == 0x01)
        field.DefineRecord("interpreter", Interpreter);
}

const TLcfCommonEventItem* TLcfgCommonEventItem::Template() const
{
    if (!Context || !Context->DataBase)
        return nullptr;
    return Context->DataBase->CommonEvents.Find(Id());
}

bool TLcfgCommonEventItem::SwitchAllows(const TLcfCommonEventItem& event) const
{
    // Without a switch condition the switch is never read. Callers get the event from Template
    // first, which also proves that Context is set.
    return !event.SwitchCondition || Context->System->Switch(event.Switch);
}

void TLcfgCommonEventItem::RunParallel()
{
    const TLcfCommonEventItem* event = Template();
    if (!event || event->Trigger != trParallel || !SwitchAllows(*event))
        return;
    // A finished script is loaded again from its start, so it loops while trigger and switch
    // allow. A switch turned off midway leaves the interpreter untouched, and it later resumes
    // there.
    if (!Interpreter.IsRunning())
        Interpreter.LoadScript(0, event->Script);
    if (Context->ParallelScripts)
        Context->ParallelScripts->RunParallelPass(Interpreter);
}

bool TLcfgCommonEventItem::ReadyToAutorun() const
{
    const TLcfCommonEventItem* event = Template();
    // A script of one command or none never counts as ready.
    return event && event->Trigger == trAutorun && SwitchAllows(*event) && event->Script.Count() > 1;
}

// --- TLcfgCommonEvent --------------------------------------------------------

TLcfgCommonEvent::TLcfgCommonEvent() : TCatalogList(MissingCommonEvent)
{
}

TLcfgCommonEventItem& TLcfgCommonEvent::CommonEventAt(size_t index) const
{
    if (index >= Count())
        throw ELookupError(MissingCommonEvent);
    return *Items(index);
}

void TLcfgCommonEvent::AddMissing()
{
    if (!Context || !Context->DataBase)
        return;
    // Ids already present keep their interpreters. With items 1 and 3 and database ids 1 to 3,
    // only 2 is added.
    for (const TLcfCommonEventItem& common : Context->DataBase->CommonEvents)
        if (!Find(common.Id()))
            Add(common.Id()).Attach(Context);
}

void TLcfgCommonEvent::Rebuild()
{
    Clear();
    AddMissing();
}

void TLcfgCommonEvent::RunParallel()
{
    for (TLcfgCommonEventItem& common : *this)
        common.RunParallel();
}

bool TLcfgCommonEvent::AutorunReady() const
{
    for (const TLcfgCommonEventItem& common : *this)
        if (common.ReadyToAutorun())
            return true;
    return false;
}

void TLcfgCommonEvent::LoadItem(size_t index, TStreamReader& stream)
{
    // An item without a context finds no template and would never run, and AddMissing skips ids
    // that exist.
    Items(index)->Attach(Context);
    TCatalog::LoadItem(index, stream);
}

void TLcfgCommonEvent::LoadFromStream(TStreamReader& stream)
{
    // If a save counter cannot be compared, the saved data is accepted. Counters of 12 and 13
    // differ, so the list is rebuilt with fresh interpreters.
    const bool sameDataBase = !Context || !Context->Party || !Context->DataBase ||
                              Context->Party->DatabaseSaveCount == Context->DataBase->System.SaveCount;
    if (sameDataBase)
        TCatalogList::LoadFromStream(stream);
    else
        Rebuild();
    AddMissing();
}

} // namespace tarnwell
