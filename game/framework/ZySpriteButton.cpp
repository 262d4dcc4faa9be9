/*
 * Holds what the sprite buttons share: default settings, a touch listener tied to the node's time
 * on stage, the strict inside test, and the press looks of types 1 to 3. onEnter registers the
 * listener when touch is enabled, and onExit or setTouchEnabled(false) removes it. The listener
 * forwards each phase to the subclass's virtual handlers. A new button starts with the opacity
 * effect at value 100 and base scale 1.
 */
#include "ZySpriteButton.h"

USING_NS_CC;

ZySpriteButton::ZySpriteButton()
    : m_effectValue(100), m_effectType(EFFECT_OPACITY), m_pressed(false), m_enabled(true), m_touchEnabled(true),
      m_touchPriority(-1), m_listener(nullptr), m_target(nullptr), m_baseScaleX(1.0f), m_baseScaleY(1.0f) {}

void ZySpriteButton::onEnter() {
    Sprite::onEnter();
    if (m_touchEnabled) {
        registerTouchListener();
    }
}

void ZySpriteButton::onExit() {
    Sprite::onExit();
    removeTouchListener();
}

void ZySpriteButton::registerTouchListener() {
    // Removing first keeps at most one listener per button, so a second call never doubles the
    // callbacks. The lambdas below capture this, so the listener must be gone by onExit, which
    // removes it.
    removeTouchListener();
    m_listener = EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    m_listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    m_listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    // Scene-graph priority orders dispatch by the node's place in the scene, so m_touchPriority
    // plays no part in it.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

void ZySpriteButton::removeTouchListener() {
    if (m_listener != nullptr) {
        getEventDispatcher()->removeEventListener(m_listener);
        m_listener = nullptr;
    }
}

void ZySpriteButton::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
    // Off stage only the flag changes; onEnter reads it later, so no listener is added for a node
    // that is not running.
    if (!isRunning()) {
        return;
    }
    if (enabled) {
        registerTouchListener();
    } else {
        removeTouchListener();
    }
}

bool ZySpriteButton::isInside(Touch* touch) const {
    const Vec2 point = convertTouchToNodeSpace(touch);
    const Size& size = getContentSize();
    // The edges count as outside: a touch at exactly x = 0 or x = width misses.
    return point.x > 0 && point.x < size.width && point.y > 0 && point.y < size.height;
}

bool ZySpriteButton::showPressedLook() {
    // The change grows with m_effectValue. The default 100 gives 100 / 255 × 0.5 ≈ 0.196, and 255
    // gives 0.5.
    const float change = m_effectValue / 255.0f * 0.5f;
    switch (m_effectType) {
    case EFFECT_OPACITY:
        setOpacity(m_effectValue);
        return true;
    case EFFECT_SCALE_UP:
        // The Y change is scaled by baseY / baseX so both axes grow by the same factor. For
        // example, base (2, 1) with change 0.196 becomes (2.196, 1.098), keeping the ratio.
        setScale(m_baseScaleX + change, m_baseScaleY + m_baseScaleY * change / m_baseScaleX);
        return true;
    case EFFECT_SCALE_DOWN:
        setScale(m_baseScaleX - change, m_baseScaleY - m_baseScaleY * change / m_baseScaleX);
        return true;
    default:
        return false;
    }
}

bool ZySpriteButton::showNormalLook() {
    switch (m_effectType) {
    case EFFECT_OPACITY:
        setOpacity(255);
        return true;
    case EFFECT_SCALE_UP:
    case EFFECT_SCALE_DOWN:
        // Scale effects return to the base scale rather than to 1, so a button sized through the
        // base keeps its size after release.
        setScale(m_baseScaleX, m_baseScaleY);
        return true;
    default:
        return false;
    }
}
