/*
 * Plain storage for the fields every tutorial step shares: each getter returns what its setter
 * last stored, with no checks or conversions.
 */
#include "GuideBase.h"

// A fresh step has id 0, no next step, the story-line type, no delay, a zero position and
// forceFlag 1, so it takes the touch unless set otherwise.
GuideBase::GuideBase()
    : m_id(0), m_position(cocos2d::Vec2::ZERO), m_nextGuide(0), m_guideType(TYPE_STORY_LINE), m_delayTime(0),
      m_forceFlag(1) {}

GuideBase::~GuideBase() = default;

int GuideBase::getId() const {
    return m_id;
}

void GuideBase::setId(int id) {
    m_id = id;
}

cocos2d::Vec2 GuideBase::getPosition() const {
    return m_position;
}

void GuideBase::setPosition(const cocos2d::Vec2& position) {
    m_position = position;
}

int GuideBase::getNextGuide() const {
    return m_nextGuide;
}

void GuideBase::setNextGuide(int nextGuide) {
    m_nextGuide = nextGuide;
}

int GuideBase::getGuideType() const {
    return m_guideType;
}

void GuideBase::setGuideType(int guideType) {
    m_guideType = guideType;
}

std::string GuideBase::getMessage() const {
    return m_message;
}

void GuideBase::setMessage(const std::string& message) {
    m_message = message;
}

float GuideBase::getDelayTime() const {
    return m_delayTime;
}

void GuideBase::setDelayTime(float delayTime) {
    m_delayTime = delayTime;
}

int GuideBase::getForceFlag() const {
    return m_forceFlag;
}

void GuideBase::setForceFlag(int forceFlag) {
    m_forceFlag = forceFlag;
}
