// The picture of the running battle as a PNG file, for looking at the art the way a player sees it.
#pragma once

#include <string>

namespace battletools {

// Draws the running scene once into an offscreen desktop window of 1136 x 640 (fixed height, as the
// phone screen) in place of the headless view, writes that frame to path and puts the headless view
// back. Nothing moves in that frame; the battle scene draws itself whole (background, map, HUD).
// Needs a GL ES 2 context: SDL_VIDEODRIVER=offscreen gives one without a display. False with a
// message when no window can be made or the file cannot be written.
bool writeBattleScreenshot(const std::string& path, std::string& error);

} // namespace battletools
