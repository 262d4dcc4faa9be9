#pragma once
// Loading a widget picture (a file relative to the resource paths, or a sprite frame) into a
// sprite, fitting it to a size, and drawing it in nine slices when a widget's scale9 is on.
// Internal to the ui module.

#include <string>

#include "2d/Sprite.h"
#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {

class Scale9Sprite;

namespace detail {

/**
 * A widget's picture sprite. Sliced, it draws its picture as nine slices of a given size (a child
 * Scale9Sprite) instead of itself, and its content size is that size; whole, it is a plain sprite.
 */
class PictureSprite : public Sprite {
public:
    static PictureSprite* create();

    /** Draws the present picture as nine slices filling size. */
    void showSliced(const Size& size, const Rect& capInsets);
    /** Draws the picture itself again at its own size. */
    void showWhole();
    bool isSliced() const { return _sliced; }
    /** The picture changed: the slices are cut again at the next showSliced. */
    void markPictureChanged() { _pictureChanged = true; }
    Scale9Sprite* getSlices() const { return _slices; }

    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    CC_CONSTRUCTOR_ACCESS : PictureSprite();

protected:
    Scale9Sprite* _slices;
    bool _sliced;
    bool _pictureChanged;
    Rect _capInsets;
    Size _wholeSize;
};

/**
 * Nine-slice switching of a picture widget. Slices are drawn at the widget's own size, so ignore-size
 * is held off while they are on and given back when they go off. False when nothing changes.
 */
bool switchScale9(Widget* widget, bool& scale9Enabled, bool& prevIgnoreSize, bool enable);

/** A picture widget's ignoreContentAdaptWithSize: ignoring its own size is refused while it is sliced. */
void ignoreSizeUnlessSliced(Widget* widget, bool scale9Enabled, bool ignore);

/** Sizes a picture for a widget: sliced when scale9, stretched when the size is custom, else 1:1. */
void sizePicture(PictureSprite* sprite, const Size& size, bool scale9, bool ignoreSize, const Rect& capInsets);

/** Loads the picture into sprite; false (sprite emptied, log line) when it cannot be found. */
bool loadPicture(Sprite* sprite, const std::string& fileName, Widget::TextureResType type);

/** A label's renderer: its own size when the widget ignores size, else stretched to size; centred in it. */
void fitRendererToWidget(Node* renderer, const Size& size, bool ignoreSize);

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
