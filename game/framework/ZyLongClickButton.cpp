#include "ZyLongClickButton.h"

USING_NS_CC;

namespace {
constexpr GLubyte PRESSED_OPACITY = 200;
}

ZyLongClickButton::ZyLongClickButton()
    : m_effectValue(100), m_effectType(1), m_pressed(false), m_enabled(true), m_touchEnabled(true), m_touchPriority(-1),
      m_listener(nullptr), m_target(nullptr), m_touchDownSelector(nullptr), m_clickSelector(nullptr),
      m_baseScaleX(1.0f), m_baseScaleY(1.0f) {}

ZyLongClickButton* ZyLongClickButton::create(const char* file) {
    auto* button = new (std::nothrow) ZyLongClickButton();
    if (button != nullptr && file != nullptr && button->initWithFile(file)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

void ZyLongClickButton::onEnter() {
    Sprite::onEnter();
    if (m_touchEnabled) {
        registerTouchListener();
    }
}

void ZyLongClickButton::onExit() {
    Sprite::onExit();
    removeTouchListener();
}

void ZyLongClickButton::registerTouchListener() {
    removeTouchListener();
    m_listener = EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    m_listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    m_listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

void ZyLongClickButton::removeTouchListener() {
    if (m_listener != nullptr) {
        getEventDispatcher()->removeEventListener(m_listener);
        m_listener = nullptr;
    }
}

void ZyLongClickButton::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
    if (!isRunning()) {
        return;
    }
    if (enabled) {
        registerTouchListener();
    } else {
        removeTouchListener();
    }
}

bool ZyLongClickButton::isInside(Touch* touch) const {
    const Vec2 point = convertTouchToNodeSpace(touch);
    const Size& size = getContentSize();
    return point.x > 0 && point.x < size.width && point.y > 0 && point.y < size.height;
}

bool ZyLongClickButton::onTouchBegan(Touch* touch, Event*) {
    if (!isVisible() || !m_enabled || !isInside(touch)) {
        return false;
    }
    showPressedEffect();
    showNormalEffect();
    if (m_enabled && m_target != nullptr && m_touchDownSelector != nullptr) {
        (m_target->*m_touchDownSelector)(this);
    }
    return true;
}

void ZyLongClickButton::onTouchMoved(Touch* touch, Event*) {
    if (!isInside(touch)) {
        showNormalEffect();
    }
}

void ZyLongClickButton::onTouchEnded(Touch*, Event*) {
    if (m_enabled && m_target != nullptr && m_clickSelector != nullptr) {
        (m_target->*m_clickSelector)(this);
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
    const float change = m_effectValue / 255.0f * 0.5f;
    switch (m_effectType) {
    case 1:
        setOpacity(m_effectValue);
        break;
    case 2:
        setScale(m_baseScaleX + change, m_baseScaleY + m_baseScaleY * change / m_baseScaleX);
        break;
    case 3:
        setScale(m_baseScaleX - change, m_baseScaleY - m_baseScaleY * change / m_baseScaleX);
        break;
    case 4:
        setOpacity(PRESSED_OPACITY);
        break;
    default:
        break;
    }
}

void ZyLongClickButton::showNormalEffect() {
    m_pressed = false;
    switch (m_effectType) {
    case 1:
    case 4:
        setOpacity(255);
        break;
    case 2:
    case 3:
        setScale(m_baseScaleX, m_baseScaleY);
        break;
    default:
        break;
    }
}
