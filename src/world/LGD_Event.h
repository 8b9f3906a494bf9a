#pragma once

// Map events at run time: each event of the map file becomes a map
// character that shows the page whose conditions hold, starts that page's
// script when its trigger fires, and runs a parallel page in an interpreter
// of its own.

#include "world/LGD_Character.h"
#include "world/LGD_ScriptState.h"

#include <cstdint>
#include <memory>

namespace tarnwell {

class TLcfEventItem;
class TLcfEventPageItem;
class TLcfEventCondition;

class TLcfgEventItem : public TLcfgCharacter {
public:
    TLcfgEventItem();

    // ----- saved fields (after the character's chunks) -----
    bool StartRequest = false;  // the map interpreter is asked to run this event
    int32_t PageRouteIndex = 0; // position in the page's own route
    bool StartedByActionKey = false;

    // The map file's event and the page now selected (none: nothing shown).
    const TLcfEventItem* Template() const { return FTemplate; }
    const TLcfEventPageItem* Page() const { return FPage; }
    // The parallel page's interpreter state.
    TLcfgScriptState Interpreter;

    int CurrentPageId() const;
    bool PageHolds(const TLcfEventPageItem& page) const;
    bool CheckTouchHere();
    bool CheckTouchAhead();

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    void Clear() override;
    void AfterLoad() override;

    void Move(int direction) override;
    void UpdateSelfMovement() override;
    void UpdateFacing() override;
    void Update() override;
    void Draw(TAuroraBoard& board) override;

    bool HasPage() const override { return FPage != nullptr; }
    int Trigger() const override;
    void Start() override;
    bool StartRequested() const override { return StartRequest; }
    void SetStartedByActionKey(bool flag) override { StartedByActionKey = flag; }
    void RefreshPage() override;

private:
    bool ConditionHolds(const TLcfEventCondition& condition) const;
    const TLcfEventPageItem* ChoosePage() const;
    void ApplyPage(const TLcfEventPageItem& page, const TLcfEventPageItem* old);
    // The move wait for the page's movement type (random movement varies it).
    int PageMoveWait(bool randomType) const;
    bool TouchStarts();
    void MoveByType();
    bool MapInterpreterRunning() const;

    const TLcfEventItem* FTemplate = nullptr;
    const TLcfEventPageItem* FPage = nullptr;
};

// The map state's event list (TLcfgMap::Events) holds one of these per
// map-file event, in ascending id; this is its item factory.
std::unique_ptr<TCatalogItem> CreateEventItem();

// The run-time map event at a list index or with an id; the error "Event
// script referenced an event that does not exist." when there is none.
TLcfgEventItem& EventAt(const TLcfgCharacterList& events, size_t index);
TLcfgEventItem& EventById(const TLcfgCharacterList& events, int32_t id);
// The event with that id, none when absent.
TLcfgEventItem* FindEvent(const TLcfgCharacterList& events, int32_t id);

} // namespace tarnwell
