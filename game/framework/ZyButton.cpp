#include "ZyButton.h"

#include "ButtonShaders.h"

USING_NS_CC;

namespace {

ZyButton* finish(ZyButton* button, bool made) {
    if (button != nullptr && made) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

} // namespace

ZyButton::ZyButton()
    : m_effectValue(100), m_effectType(EFFECT_OPACITY), m_pressed(false), m_enabled(true), m_touchEnabled(true),
      m_touchPriority(-1), m_listener(nullptr), m_target(nullptr), m_selector(nullptr), m_baseScaleX(1.0f),
      m_baseScaleY(1.0f), m_normalFrame(nullptr), m_pressedFrame(nullptr) {}

ZyButton::~ZyButton() {
    CC_SAFE_RELEASE(m_normalFrame);
    CC_SAFE_RELEASE(m_pressedFrame);
}

ZyButton* ZyButton::create(const char* file) {
    auto* button = new (std::nothrow) ZyButton();
    return finish(button, button != nullptr && file != nullptr && button->initWithFile(file));
}

ZyButton* ZyButton::createWithSpriteFrame(SpriteFrame* normal, SpriteFrame* pressed) {
    if (normal == nullptr) {
        return nullptr;
    }
    auto* button = new (std::nothrow) ZyButton();
    return finish(button, button != nullptr && button->initWithFrames(normal, pressed));
}

ZyButton* ZyButton::createWithSpriteFrameName(const char* normalName, const char* pressedName) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    SpriteFrame* normal = normalName != nullptr ? frames->getSpriteFrameByName(normalName) : nullptr;
    if (normal == nullptr) {
        return nullptr;
    }
    SpriteFrame* pressed = pressedName != nullptr ? frames->getSpriteFrameByName(pressedName) : nullptr;
    return createWithSpriteFrame(normal, pressed);
}

bool ZyButton::initWithFrames(SpriteFrame* normal, SpriteFrame* pressed) {
    if (!initWithSpriteFrame(normal)) {
        return false;
    }
    if (pressed != nullptr) {
        m_normalFrame = normal;
        m_normalFrame->retain();
        m_pressedFrame = pressed;
        m_pressedFrame->retain();
        setCascadeOpacityEnabled(true);
    }
    return true;
}

void ZyButton::onEnter() {
    Sprite::onEnter();
    if (m_touchEnabled) {
        registerTouchListener();
    }
}

void ZyButton::onExit() {
    Sprite::onExit();
    removeTouchListener();
}

void ZyButton::registerTouchListener() {
    removeTouchListener();
    m_listener = EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    m_listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    m_listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

void ZyButton::removeTouchListener() {
    if (m_listener != nullptr) {
        getEventDispatcher()->removeEventListener(m_listener);
        m_listener = nullptr;
    }
}

bool ZyButton::isInside(Touch* touch) const {
    const Vec2 point = convertTouchToNodeSpace(touch);
    const Size& size = getContentSize();
    return point.x > 0 && point.x < size.width && point.y > 0 && point.y < size.height;
}

bool ZyButton::onTouchBegan(Touch* touch, Event*) {
    if (!isVisible() || !m_enabled || !isInside(touch)) {
        return false;
    }
    showPressedEffect();
    return true;
}

void ZyButton::onTouchMoved(Touch* touch, Event*) {
    if (m_pressed && !isInside(touch)) {
        showNormalEffect();
    }
}

void ZyButton::onTouchEnded(Touch*, Event*) {
    if (m_pressed) {
        showNormalEffect();
        invokeCallback();
    }
}

void ZyButton::setCallback(Ref* target, SEL_ZyButtonHandler selector) {
    m_target = target;
    m_selector = selector;
}

void ZyButton::setEnabled(bool enabled) {
    m_enabled = enabled;
}

void ZyButton::setTouchEnabled(bool enabled) {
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

void ZyButton::setTouchPriority(int priority) {
    m_touchPriority = priority;
    if (isRunning() && m_touchEnabled) {
        registerTouchListener();
    }
}

void ZyButton::setButtonScale(float scaleX, float scaleY) {
    setScale(scaleX, scaleY);
    m_baseScaleX = scaleX;
    m_baseScaleY = scaleY;
    for (Node* child : getChildren()) {
        child->setScale(1.0f / scaleX, 1.0f / scaleY);
    }
}

void ZyButton::showPressedEffect() {
    m_pressed = true;
    if (m_pressedFrame != nullptr) {
        setSpriteFrame(m_pressedFrame);
        return;
    }
    const float change = m_effectValue / 255.0f * 0.5f;
    switch (m_effectType) {
    case EFFECT_OPACITY:
        setOpacity(m_effectValue);
        break;
    case EFFECT_SCALE_UP:
        setScale(m_baseScaleX + change, m_baseScaleY + m_baseScaleY * change / m_baseScaleX);
        break;
    case EFFECT_SCALE_DOWN:
        setScale(m_baseScaleX - change, m_baseScaleY - m_baseScaleY * change / m_baseScaleX);
        break;
    case EFFECT_GREY:
        setGrayShader(true);
        break;
    default:
        break;
    }
}

void ZyButton::showNormalEffect() {
    m_pressed = false;
    if (m_pressedFrame != nullptr) {
        setSpriteFrame(m_normalFrame);
        return;
    }
    switch (m_effectType) {
    case EFFECT_OPACITY:
        setOpacity(255);
        break;
    case EFFECT_SCALE_UP:
    case EFFECT_SCALE_DOWN:
        setScale(m_baseScaleX, m_baseScaleY);
        break;
    case EFFECT_GREY:
        setGrayShader(false);
        break;
    default:
        break;
    }
}

void ZyButton::setGrayShader(bool grey) {
    if (GLProgram* program =
            buttonshaders::makeProgram(grey ? buttonshaders::GREY_FRAGMENT : buttonshaders::PLAIN_FRAGMENT)) {
        setGLProgram(program);
    }
}

void ZyButton::invokeCallback() {
    if (m_enabled && m_target != nullptr && m_selector != nullptr) {
        (m_target->*m_selector)(this);
    }
}
