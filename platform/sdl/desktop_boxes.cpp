// Message boxes of the desktop host. They need no window and no video subsystem, so the shell
// can ask its question before anything else is set up and report failures after teardown.
#include <SDL2/SDL.h>

#include <cstdio>

#include "platform/desktop.h"

namespace {

// The button's id, or -1 when the box was closed without one; -2 when it could not be shown,
// in which case "caption: text" went to standard error instead.
int showBox(Uint32 flags, const char* caption, const char* text,
            const SDL_MessageBoxButtonData* buttons, int buttonCount) {
    const SDL_MessageBoxData box = {
        flags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT, nullptr, caption, text, buttonCount,
        buttons, nullptr,
    };
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) == 0) return pressed;
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return -2;
}

}  // namespace

int platformAskYesNo(const char* caption, const char* text) {
    static const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    // SDL has no question icon; the information icon is the nearest.
    return showBox(SDL_MESSAGEBOX_INFORMATION, caption, text, buttons, 2) == 1 ? 1 : 0;
}

void platformShowError(const char* text) {
    static const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
         "OK"},
    };
    showBox(SDL_MESSAGEBOX_ERROR, platformErrorCaption, text, buttons, 1);
}
