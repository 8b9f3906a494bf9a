#pragma once

// The battle's own windows: a list of commands or names, the four-line
// battle message window, and the party status window with its gauges.

#include "ui/GameWindows.h"

#include <array>
#include <string>
#include <vector>

namespace tarnwell {

// A column of texts, some of them drawn in the disabled colour: the party
// command, a hero's commands and the enemy list.
class TLcfBattleCommandWindow : public TLcfWindow {
public:
    using TLcfWindow::TLcfWindow;

    struct TEntry {
        std::string Text;
        bool Enabled = true;
    };
    // Opens at once (no opening animation) with the entries.
    void Show(int x, int y, int width, int height, std::vector<TEntry> entries);
    void SetEnabled(int index, bool enabled);
    const std::vector<TEntry>& Entries() const { return FEntries; }
    // Slides the window sideways.
    void MoveTo(int x) { FX = x; }

    void DrawItem(int x, int y, int index) override;
    void Release() override;

private:
    std::vector<TEntry> FEntries;
};

// Four text lines; the battle shows its first line at the top of the screen.
class TLcfBattleMessageWindow : public TLcfWindow {
public:
    using TLcfWindow::TLcfWindow;

    // Opens with every line empty.
    void Show(int x, int y, int width, int height);
    void SetLine(int line, const std::string& text);
    const std::array<std::string, 4>& Lines() const { return FLines; }

    void Refresh() override;

private:
    std::array<std::string, 4> FLines;
};

// One member's line of the party status window.
struct TBattleStatusRow {
    std::string Name;
    std::string Condition;
    int ConditionColor = 0;
    int Hp = 0, MaxHp = 0, Sp = 0, MaxSp = 0;
    int HpColor = 0, SpColor = 0;
    int Gauge = 0;
    // The hero's face (folder "FaceSet"), shown in layout 2.
    std::string FaceName;
    int FaceIndex = 0;
};

// Names, conditions, HP and SP of every member and their time gauges; the
// cursor picks the hero to command or a hero as a target.
class TLcfBattleStatusWindow : public TLcfWindow {
public:
    using TLcfWindow::TLcfWindow;

    // Opens at the layout's place (the window lays itself out).
    void Show(int x, int layout, bool small, std::vector<TBattleStatusRow> rows);
    // New values; the texts are redrawn only when they changed.
    void SetRows(std::vector<TBattleStatusRow> rows);
    const std::vector<TBattleStatusRow>& Rows() const { return FRows; }
    // Slides the window sideways.
    void MoveTo(int x) { FX = x; }

    void DrawItem(int x, int y, int index) override;
    void Draw() override;
    void Release() override;

    // The HP and SP labels of layout 1 (terms of the database).
    std::string HpLabel;
    std::string SpLabel;

private:
    void LoadFaces();
    void DrawColumns();

    std::vector<TBattleStatusRow> FRows;
    int FLayout = 0;
    bool FSmall = false;
    // Layout 2's faces by party position, with the name and index each holds.
    struct TFace {
        std::string Name;
        int Index = -1;
        TAuroraSheet Sheet;
    };
    std::array<TFace, 4> FFaces;
};

} // namespace tarnwell
