/*
 * Runs a sprite button that calls one target twice per touch. The touch-down selector fires as
 * soon as a touch starts strictly inside the visible, enabled button. The click selector fires
 * when that touch is released, wherever it ends. Both selectors share the single m_target from
 * ZySpriteButton. Effect types 1 to 3 use the base looks, and type 4 dims the opacity here.
 */
#include "ZyLongClickButton.h"

#include "TwoPhaseCreate.h"

USING_NS_CC;

namespace {
// Type 4 dims this button to opacity 200 instead of ZyButton's grey shader.
constexpr int EFFECT_DIM = 4;
constexpr GLubyte PRESSED_OPACITY = 200;
} // namespace

ZyLongClickButton::ZyLongClickButton() : m_touchDownSelector(nullptr), m_clickSelector(nullptr) {}

ZyLongClickButton* ZyLongClickButton::create(const char* file) {
    if (file == nullptr) {
        return nullptr;
    }
    return createAutoreleasedWith<ZyLongClickButton>(
        [file](ZyLongClickButton& button) { return button.initWithFile(file); });
}

bool ZyLongClickButton::onTouchBegan(Touch* touch, Event*) {
    // Returning false leaves the touch for listeners further down, and this button then gets no
    // moved or ended calls for it.
    if (!isVisible() || !m_enabled || !isInside(touch)) {
        return false;
    }
    showPressedEffect();
    showNormalEffect();
    callBack(m_touchDownSelector);
    return true;
}

void ZyLongClickButton::onTouchMoved(Touch* touch, Event*) {
    if (!isInside(touch)) {
        showNormalEffect();
    }
}

void ZyLongClickButton::onTouchEnded(Touch*, Event*) {
    callBack(m_clickSelector);
}

// Both events pass through here, so disabling the button between touch-down and release also drops
// the click. A null target or an unset selector does nothing.
void ZyLongClickButton::callBack(SEL_ZyLongClickHandler selector) {
    if (m_enabled && m_target != nullptr && selector != nullptr) {
        (m_target->*selector)(this);
    }
}

void ZyLongClickButton::setTouchDownCallback(Ref* target, SEL_ZyLongClickHandler selector) {
    m_target = target;
    m_touchDownSelector = selector;
}

void ZyLongClickButton::setClickCallback(Ref* target, SEL_ZyLongClickHandler selector) {
    m_target = target;
    m_clickSelector = selector;
}

void ZyLongClickButton::showPressedEffect() {
    m_pressed = true;
    // The dim applies only when showPressedLook declined, meaning the type is outside 1 to 3. Any
    // other unknown type shows no press at all.
    if (!showPressedLook() && m_effectType == EFFECT_DIM) {
        setOpacity(PRESSED_OPACITY);
    }
}

void ZyLongClickButton::showNormalEffect() {
    m_pressed = false;
    if (!showNormalLook() && m_effectType == EFFECT_DIM) {
        setOpacity(255);
    }
}
