#pragma once

#include "ui/GameWindows.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarnwell {

class TLcfgSystem;
class TLcfDataBase;

// What the debug screen lists: switches or variables.
enum TDebugKind : int { dkSwitches = 0, dkVariables = 1 };

// The debug screen's place in the lists: the kind, and per kind the
// position (page x 10 + row of the block list, a page being 100 ids).
struct TDebugPlace {
    TDebugKind Kind = dkSwitches;
    int SwitchPosition = 0;
    int VariablePosition = 0;

    int Position() const { return Kind == dkSwitches ? SwitchPosition : VariablePosition; }
    void SetPosition(int position) { (Kind == dkSwitches ? SwitchPosition : VariablePosition) = position; }
};

// The blocks of ten ids on the current page ("S [0001-0010]").
class TLcfDebugLeftWindow : public TLcfWindow {
public:
    TLcfDebugLeftWindow(TLcfWindowHost& host, const TDebugPlace& place) : TLcfWindow(host), Place(place) {}
    void Refresh() override;

private:
    const TDebugPlace& Place;
};

// The ten switches or variables of the selected block: id, name, value.
class TLcfDebugRightWindow : public TLcfWindow {
public:
    TLcfDebugRightWindow(TLcfWindowHost& host, const TDebugPlace& place, const TLcfgSystem& system,
                         const TLcfDataBase& dataBase)
        : TLcfWindow(host), Place(place), System(system), DataBase(dataBase)
    {
    }
    void Refresh() override;

    // The id on the cursor's row; 0 past the last switch or variable.
    int SelectedId() const;
    // Switches or variables there are: as many as the database names, or
    // more when the game has used higher ids.
    int CountOf(TDebugKind kind) const;

private:
    const TDebugPlace& Place;
    const TLcfgSystem& System;
    const TLcfDataBase& DataBase;
};

// A variable's value edited digit by digit: the sign, then seven digits.
class TLcfDebugValueWindow : public TLcfWindow {
public:
    static constexpr int Digits = 7;

    using TLcfWindow::TLcfWindow;

    void OpenFor(int32_t value);
    int32_t Value() const { return FValue; }

    void Refresh() override;
    void Update() override;

private:
    int32_t FValue = 0;
};

} // namespace tarnwell
