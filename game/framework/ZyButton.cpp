/*
 * A sprite button that shows a pressed look when touched and calls its target's member selector
 * when the touch ends still pressed. With a pressed frame it swaps frames; otherwise it tries
 * showPressedLook and, for the grey effect, switches to a grey shader program. Moving the touch
 * outside clears the pressed state, so a release outside calls nothing.
 */
#include "ZyButton.h"

#include "ButtonShaders.h"
#include "TwoPhaseCreate.h"

USING_NS_CC;

ZyButton::ZyButton() : m_selector(nullptr), m_normalFrame(nullptr), m_pressedFrame(nullptr) {}

ZyButton::~ZyButton() {
    // Frames are retained only when a pressed frame was given; CC_SAFE_RELEASE skips the null
    // ones.
    CC_SAFE_RELEASE(m_normalFrame);
    CC_SAFE_RELEASE(m_pressedFrame);
}

ZyButton* ZyButton::create(const char* file) {
    if (file == nullptr) {
        // A null file answers null before any object is made.
        return nullptr;
    }
    return createAutoreleasedWith<ZyButton>([file](ZyButton& button) { return button.initWithFile(file); });
}

ZyButton* ZyButton::createWithSpriteFrame(SpriteFrame* normal, SpriteFrame* pressed) {
    if (normal == nullptr) {
        return nullptr;
    }
    return createAutoreleasedWith<ZyButton>(
        [normal, pressed](ZyButton& button) { return button.initWithFrames(normal, pressed); });
}

ZyButton* ZyButton::createWithSpriteFrameName(const char* normalName, const char* pressedName) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    SpriteFrame* normal = normalName != nullptr ? frames->getSpriteFrameByName(normalName) : nullptr;
    if (normal == nullptr) {
        return nullptr;
    }
    // A missing pressed frame is passed as null, giving a button without frame swapping.
    SpriteFrame* pressed = pressedName != nullptr ? frames->getSpriteFrameByName(pressedName) : nullptr;
    return createWithSpriteFrame(normal, pressed);
}

bool ZyButton::initWithFrames(SpriteFrame* normal, SpriteFrame* pressed) {
    if (!initWithSpriteFrame(normal)) {
        return false;
    }
    // Without a pressed frame both stay null, which the effect methods test to choose between
    // frame swapping and the other looks.
    if (pressed != nullptr) {
        m_normalFrame = normal;
        m_normalFrame->retain();
        m_pressedFrame = pressed;
        m_pressedFrame->retain();
        setCascadeOpacityEnabled(true);
    }
    return true;
}

bool ZyButton::onTouchBegan(Touch* touch, Event*) {
    // Declining a hidden, disabled or missed touch lets it reach listeners beneath.
    if (!isVisible() || !m_enabled || !isInside(touch)) {
        return false;
    }
    showPressedEffect();
    return true;
}

void ZyButton::onTouchMoved(Touch* touch, Event*) {
    // Once the touch leaves, m_pressed is false and onTouchEnded does nothing, even if the touch
    // comes back inside.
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

void ZyButton::setTouchPriority(int priority) {
    m_touchPriority = priority;
    // Registers again only while running with touches on; otherwise the priority is just stored.
    if (isRunning() && m_touchEnabled) {
        registerTouchListener();
    }
}

void ZyButton::setButtonScale(float scaleX, float scaleY) {
    setScale(scaleX, scaleY);
    m_baseScaleX = scaleX;
    m_baseScaleY = scaleY;
    for (Node* child : getChildren()) {
        // Children get the inverse scale, so under a 2x button they keep their own size.
        child->setScale(1.0f / scaleX, 1.0f / scaleY);
    }
}

void ZyButton::showPressedEffect() {
    m_pressed = true;
    if (m_pressedFrame != nullptr) {
        setSpriteFrame(m_pressedFrame);
    } else if (!showPressedLook() && m_effectType == EFFECT_GREY) {
        setGrayShader(true);
    }
}

void ZyButton::showNormalEffect() {
    m_pressed = false;
    if (m_pressedFrame != nullptr) {
        setSpriteFrame(m_normalFrame);
    } else if (!showNormalLook() && m_effectType == EFFECT_GREY) {
        setGrayShader(false);
    }
}

void ZyButton::setGrayShader(bool grey) {
    if (GLProgram* program =
            buttonshaders::makeProgram(grey ? buttonshaders::GREY_FRAGMENT : buttonshaders::PLAIN_FRAGMENT)) {
        setGLProgram(program);
    }
}

void ZyButton::invokeCallback() {
    // m_enabled is checked again because the button may have been disabled between touch begin and
    // end.
    if (m_enabled && m_target != nullptr && m_selector != nullptr) {
        (m_target->*m_selector)(this);
    }
}
