#include "platform/SystemMessageBox.h"

#include <SDL.h>
#include <cstdio>

namespace Ostrel {
namespace {
MessageBoxResponder& Responder()
{
    // Never destroyed: boxes may still be shown while the process tears down.
    static auto* responder = new MessageBoxResponder();
    return *responder;
}
} // namespace

void ShowErrorBox(const char* text, const char* caption)
{
    if (Responder()) {
        Responder()(text, caption);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption, text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) != 0)
        std::fprintf(stderr, "The message box could not be shown: %s\n", SDL_GetError());
}

void SetMessageBoxResponder(MessageBoxResponder responder)
{
    Responder() = std::move(responder);
}

} // namespace Ostrel
