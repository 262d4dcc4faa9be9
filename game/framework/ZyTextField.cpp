/*
 * Provides a TTF text field that joins a touch listener while on stage and moves the keyboard by
 * touch. A press outside the touch area closes the keyboard. A release inside opens it, and a
 * release outside closes it. The area is m_touchSize, which starts at zero, so until setTouchSize
 * is called only the exact origin point counts as inside.
 */
#include "ZyTextField.h"

#include "TwoPhaseCreate.h"

USING_NS_CC;

ZyTextField* ZyTextField::create(const std::string& text, const std::string& fontName, float fontSize) {
    ZyTextField* field = createAutoreleasedWith<ZyTextField>(
        [&](ZyTextField& made) { return made.initWithPlaceHolder("", fontName, fontSize); });
    if (field != nullptr && !text.empty()) {
        field->setString(text);
    }
    return field;
}

ZyTextField::ZyTextField() : m_touchSize(Size::ZERO) {}

Size ZyTextField::getTouchSize() {
    return m_touchSize;
}

void ZyTextField::setTouchSize(const Size& size) {
    m_touchSize = size;
}

void ZyTextField::onEnter() {
    TextFieldTTF::onEnter();
    addTouchListener(this, 0, true);
}

void ZyTextField::onExit() {
    TextFieldTTF::onExit();
    removeTouchListener(this);
}

bool ZyTextField::isInTouchArea(Touch* touch) const {
    const Vec2 point = convertTouchToNodeSpace(touch);
    const Vec2& anchor = getAnchorPoint();
    // The rect starts at minus anchor times size. For example, anchor (0.5, 0.5) with size 200 ×
    // 40 spans x from −100 to 100 and y from −20 to 20.
    const Rect area(-anchor.x * m_touchSize.width, -anchor.y * m_touchSize.height, m_touchSize.width,
                    m_touchSize.height);
    // The border counts as inside.
    return point.x >= area.getMinX() && point.x <= area.getMaxX() && point.y >= area.getMinY() &&
           point.y <= area.getMaxY();
}

bool ZyTextField::onTouchBegan(Touch* touch, Event*) {
    if (isInTouchArea(touch)) {
        // Claiming the touch here is what lets onTouchEnded run for it.
        return true;
    }
    detachWithIME();
    return false;
}

void ZyTextField::onTouchEnded(Touch* touch, Event*) {
    if (isInTouchArea(touch)) {
        attachWithIME();
    } else {
        detachWithIME();
    }
}
