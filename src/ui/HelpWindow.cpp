#include "ui/HelpWindow.h"

#include "graphics/GR_System.h"

namespace tarnwell {

void TLcfHelpWindow::SetText(std::string_view text)
{
    const platform::TTextEncoding& encoding = SystemGraphic().TextEncoding();
    std::string narrowed(text);
    // Only spaces that are characters of their own: the second byte of a
    // two-byte character is never touched.
    for (size_t pos = 0; pos < narrowed.size(); pos += encoding.CharLength(narrowed, pos))
        if (narrowed[pos] == ' ')
            narrowed[pos] = '\x01';
    if (narrowed == FText)
        return;
    FText = std::move(narrowed);
    Refresh();
}

void TLcfHelpWindow::Refresh()
{
    TLcfWindow::Refresh();
    if (IsOpen())
        DrawText(8, 8, FText, 0, true);
}

void TLcfHelpWindow::Release()
{
    TLcfWindow::Release();
    FText.clear();
}

} // namespace tarnwell
