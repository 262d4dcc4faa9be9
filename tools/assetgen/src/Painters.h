#pragma once
// Painters draw one picture into a canvas of the size the manifest gives. They are looked up by the
// name the manifest uses; their arguments come from the manifest line.
#include "Canvas.h"
#include "Manifest.h"

#include <functional>
#include <map>
#include <string>

namespace assetgen {

using Painter = std::function<void(Canvas&, const Args&)>;

void paint(const std::string& painter, Canvas& canvas, const Args& args);
bool hasPainter(const std::string& painter);

// Registration from the painter groups (one function per source file).
using PainterTable = std::map<std::string, Painter>;
void registerUiPainters(PainterTable& table);
void registerWorldPainters(PainterTable& table);
void registerCreaturePainters(PainterTable& table);
void registerTowerPainters(PainterTable& table);
void registerEffectPainters(PainterTable& table);
void registerScreenPainters(PainterTable& table);

// The size at which a caption's words are drawn in a picture of that size: its "size" (by default
// 0.6 of the height), made smaller until the words fit inside its padding or its range for the words
// ("textx"). Plain and aligned captions and those with a range (not those with a symbol or lines at a
// fixed distance).
double captionWordsSize(const Args& args, double width, double height);

// The size at which a word button's words are drawn in a picture of that size: its "size" (by default
// 0.42 of its smaller side), made smaller until the words fit between its symbol and its right end
// (or within its "textx").
double wordButtonWordsSize(const Args& args, double width, double height);

// The size at which a badge's word is drawn in a picture of that size: its "textsize" (by default a
// fifth of the height), made smaller until the word fits the picture's width.
double badgeWordsSize(const Args& args, double width, double height);

// Shared palette of the user interface.
namespace palette {
const Rgb ink = Rgb::hex(0x2b1d14);
const Rgb wood = Rgb::hex(0x8a5a34);
const Rgb woodLight = Rgb::hex(0xc08a52);
const Rgb gold = Rgb::hex(0xffc928);
const Rgb goldDark = Rgb::hex(0xb07a10);
const Rgb cream = Rgb::hex(0xfff3d6);
const Rgb red = Rgb::hex(0xe0452f);
const Rgb green = Rgb::hex(0x5cc33a);
const Rgb blue = Rgb::hex(0x3d8fe0);
const Rgb white = Rgb::hex(0xffffff);
const Rgb shadow = Rgb::hex(0x000000);
} // namespace palette

// Helpers several painter groups use.
void drawCoin(Canvas& c, double x, double y, double r);
void drawGem(Canvas& c, double x, double y, double r, Rgb color);
void drawKey(Canvas& c, double x, double y, double size);
void drawStar(Canvas& c, double x, double y, double outer, double inner, Rgb fill, Rgb outline, double line = 2);
void drawCross(Canvas& c, double x, double y, double size, Rgb color, double width);
// A named symbol about `size` across centred on (x, y): the battle's icons and those of the screens.
void drawIcon(Canvas& c, const std::string& icon, double x, double y, double size);
void drawScreenIcon(Canvas& c, const std::string& icon, double x, double y, double size);

} // namespace assetgen
