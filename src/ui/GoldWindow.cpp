/*
 * Draws the party's gold and the currency term against the window's right edge at 6 pixels a byte,
 * and refreshes whenever the active state flips, because Refresh leaves the text out while
 * inactive.
 */
#include "ui/GoldWindow.h"

#include <cstdio>

namespace tarnwell {

void TLcfGoldWindow::Refresh()
{
    TLcfWindow::Refresh();
    if (!IsActive())
        return;
    const std::string term = Host.Term(TWindowTerm::Currency);
    const int termWidth = 6 * static_cast<int>(term.size());
    char gold[16];
    std::snprintf(gold, sizeof gold, "%6d", Host.PartyGold());
    DrawText(FWidth - termWidth - 44, 8, gold, 0, true);
    DrawText(FWidth - termWidth - 8, 8, term, 1, true);
}

void TLcfGoldWindow::Update()
{
    TLcfWindow::Update();
    if (IsActive() != WasActive) {
        WasActive = IsActive();
        Refresh();
    }
}

} // namespace tarnwell
