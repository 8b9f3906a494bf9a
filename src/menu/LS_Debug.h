#pragma once

#include "menu/DebugWindows.h"
#include "scene/LS_Base.h"

namespace tarnwell {

class TLcfDataBase;
class TLcfgMap;
class TLcfgMonster;
class TLcfgSystem;

// The test-play screen for looking at and changing switches and variables
// while the game runs (scene 8): blocks of ten ids on the left, the block's
// switches or variables on the right, and a small window that edits a
// variable digit by digit. It keeps its place from one visit to the next.
class TLcfDebugScene : public TLcfScene {
public:
    // Leaving returns to the battle while `troop` holds enemies, else to the field.
    TLcfDebugScene(const TSceneContext& scene, TLcfWindowHost& windowHost, TLcfgSystem& system,
                   const TLcfDataBase& dataBase, TLcfgMap& map, const TLcfgMonster& troop);

    void Update() override;
    void Draw() override;

    bool Started() const { return FStarted; }
    const TDebugPlace& Place() const { return FPlace; }
    const TLcfDebugLeftWindow& LeftWindow() const { return FLeft; }
    const TLcfDebugRightWindow& RightWindow() const { return FRight; }
    const TLcfDebugValueWindow& ValueWindow() const { return FValue; }

private:
    void Start();
    void UpdateLeft();
    void UpdateRight();
    void UpdateValue();
    void TurnPage(int step);
    int PageCount(TDebugKind kind) const;
    void RefreshLists();
    void Finish();

    TLcfWindowHost& WindowHost;
    TLcfgSystem& System;
    TLcfgMap& Map;
    const TLcfgMonster& Troop;
    TDebugPlace FPlace;
    int FRightIndex = 0;
    TLcfDebugLeftWindow FLeft;
    TLcfDebugRightWindow FRight;
    TLcfDebugValueWindow FValue;
    bool FStarted = false;
};

} // namespace tarnwell
