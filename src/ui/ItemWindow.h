#pragma once

#include "ui/GameWindows.h"
#include "ui/HelpWindow.h"

#include <string>
#include <vector>

namespace tarnwell {

// One line of an item list as the party layer sees it.
struct TLcfItemEntry {
    int ItemId = 0;
    std::string Name;
    std::string Description;
    int Number = 0;
    bool Usable = false;
};

// The items a list shows: the party's inventory in the menu, an actor's own
// item list in battle. Asked again at every refresh, so counts stay current.
class TLcfItemSource {
public:
    virtual ~TLcfItemSource() = default;
    virtual std::vector<TLcfItemEntry> ItemEntries() const = 0;
};

// Where the item and skill lists sit in battle: by the battle layout and
// the small-window style.
TRect BattleListRect(const TLcfWindowHost& host);

// A two-column item list with its own help window at the top of the screen.
class TLcfItemWindow : public TLcfWindow {
public:
    explicit TLcfItemWindow(TLcfWindowHost& host);

    // Opens the list (and its help window) where the current scene wants
    // it, makes it selectable and shows the items of `source`, which every
    // refresh asks again: it must outlive the window's use of it.
    void Setup(const TLcfItemSource& source);

    // The entry under the cursor, or null past the end of the list.
    const TLcfItemEntry* SelectedItem() const;

    void DrawItem(int x, int y, int index) override;
    void Refresh() override;
    void Update() override;
    void Draw() override;
    void Release() override;

    TLcfHelpWindow Help;

private:
    const TLcfItemSource* Source = nullptr;
    std::vector<TLcfItemEntry> Entries;
};

} // namespace tarnwell
