#pragma once
// Loading a widget picture (a file relative to the resource paths, or a sprite frame) into a
// sprite, and fitting it to a size. Internal to the ui module.

#include <string>

#include "2d/Sprite.h"
#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {
namespace detail {

/** Loads the picture into sprite; false (sprite emptied, log line) when it cannot be found. */
bool loadPicture(Sprite* sprite, const std::string& fileName, Widget::TextureResType type);

/** Scales sprite so that its content fills size (scale 1 when size or the picture is empty). */
void fitPicture(Node* sprite, const Size& size);

/** The region a picture was loaded with, to show a part of it later. */
struct PictureRegion {
    Rect rect;
    bool rotated = false;
    Size size;
};
PictureRegion regionOf(Sprite* sprite);

/**
 * Shows the left fraction (0..1) of the picture at its natural scale; a picture stored rotated
 * in its sheet is squeezed instead.
 */
void showLeftPart(Sprite* sprite, const PictureRegion& region, float fraction);

} // namespace detail
} // namespace ui
} // namespace cocos2d
