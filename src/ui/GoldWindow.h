#pragma once

#include "ui/GameWindows.h"

namespace tarnwell {

// The party's money and the currency term, right-aligned on one line.
class TLcfGoldWindow : public TLcfWindow {
public:
    using TLcfWindow::TLcfWindow;

    // The money shows only while the window is active, so an animated
    // window fills in once it has opened.
    void Refresh() override;
    void Update() override;

private:
    bool WasActive = false;
};

} // namespace tarnwell
