#pragma once

#include "ui/GameWindows.h"

#include <string>
#include <string_view>

namespace tarnwell {

// The name being typed, shown in six slots of two bytes each: a two-byte
// character or symbol, or two one-byte characters, per slot.
class TLcfNameViewWindow : public TLcfWindow {
public:
    static constexpr int MaxBytes = 12;

    using TLcfWindow::TLcfWindow;

    void Open();
    // Shows the name; a two-byte character cut off at its end is dropped.
    void SetName(std::string name);
    const std::string& Name() const { return FName; }
    // The name with the entry added: a two-byte entry never straddles two
    // slots, so after an odd number of bytes a space comes first. The name
    // as it was when the entry does not fit.
    std::string Appended(std::string_view entry) const;
    // The name without its last character (symbols count as one).
    std::string WithoutLast() const;

    void Refresh() override;

private:
    std::string FName;
};

// The grid of characters to type: ten columns, nine rows, two pages (page 0
// letters and digits, page 1 the symbol glyphs), with the page switch and
// the end button in the last row.
class TLcfNameInputWindow : public TLcfWindow {
public:
    static constexpr int Columns = 10;
    static constexpr int Rows = 9;
    static constexpr int SwitchColumn = 6;
    static constexpr int OkColumn = 8;
    static constexpr int ButtonRow = 8;

    using TLcfWindow::TLcfWindow;

    void Open();
    void SetCursor(int column, int row);
    void SetPage(int page);

    int Column() const { return FColumn; }
    int Row() const { return FRow; }
    int Page() const { return FPage; }
    // The text of the cell under the cursor; empty for a cell with nothing.
    std::string_view Entry() const { return Cell(FPage, FColumn, FRow); }

    static std::string_view Cell(int page, int column, int row);

    void Refresh() override;
    void Update() override;

private:
    int FColumn = 0;
    int FRow = 0;
    int FPage = 0;
};

} // namespace tarnwell
