/*
 * Turns every line ending into a single "\n", then shows the message in an SDL box or, failing
 * that, writes it to standard error.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>

namespace tarnwell::platform {
namespace {

std::string WithNewlines(std::string text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r')
            continue;
        // "a\r\nb" loses its '\r', while the lone one in "a\rb" is overwritten; both become
        // "a\nb".
        if (i + 1 < text.size() && text[i + 1] == '\n')
            text.erase(i, 1);
        else
            text[i] = '\n';
    }
    return text;
}

} // namespace

void ShowMessage(const std::string& caption, const std::string& text, TMessageIcon icon, bool onScreen)
{
    const std::string message = WithNewlines(text);
    const Uint32 flags = icon == TMessageIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (onScreen && SDL_ShowSimpleMessageBox(flags, caption.c_str(), message.c_str(), nullptr) == 0)
        return;
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
    std::fflush(stderr);
}

} // namespace tarnwell::platform
