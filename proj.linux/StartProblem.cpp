#include "StartProblem.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool StartProblem::canShowBox(bool window) {
    if (!window) {
        return false;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver == nullptr || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0);
}

void StartProblem::show(const std::string& message, bool window) {
    std::fprintf(stderr, "tdgame: %s\n", message.c_str());
    std::fflush(stderr);
    if (canShowBox(window) && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "tdgame", message.c_str(), nullptr) != 0) {
        // No display to show it on: the line on standard error is all there is.
        std::fprintf(stderr, "tdgame: (no message box could be shown: %s)\n", SDL_GetError());
    }
}
