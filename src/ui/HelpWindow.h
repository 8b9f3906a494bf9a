#pragma once

#include "ui/GameWindows.h"

#include <string>

namespace tarnwell {

// One line of explanation above a list: an item's or skill's description.
class TLcfHelpWindow : public TLcfWindow {
public:
    using TLcfWindow::TLcfWindow;

    // Spaces become the narrow 3-pixel space; the window redraws only when
    // the text really changes.
    void SetText(std::string_view text);
    const std::string& Text() const { return FText; }

    void Refresh() override;
    void Release() override;

private:
    std::string FText;
};

} // namespace tarnwell
