#include "StartProblem.h"

#include <SDL.h>

#include <cctype>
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

namespace {

// The box's text: a capital first letter, and a line for each sentence or clause, since the box does
// not wrap.
std::string boxText(const std::string& message) {
    std::string text;
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        const bool breaksAfter = (c == '.' || c == ';') && i + 1 < message.size() && message[i + 1] == ' ';
        if (breaksAfter) {
            text += c;
            text += '\n';
            ++i;
        } else {
            text += i == 0 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        }
    }
    return text;
}

} // namespace

void StartProblem::show(const std::string& message, bool window) {
    std::fprintf(stderr, "tdgame: %s\n", message.c_str());
    std::fflush(stderr);
    if (canShowBox(window)) {
        showBox(message);
    }
}

void StartProblem::showBox(const std::string& message) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "tdgame", boxText(message).c_str(), nullptr) != 0) {
        // No display to show it on: the line on standard error is all there is.
        std::fprintf(stderr, "tdgame: (no message box could be shown: %s)\n", SDL_GetError());
    }
}
