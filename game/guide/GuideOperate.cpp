/*
 * Plain accessors over a tutorial step's picture path, picture id, x-anchoring flag and touch
 * points; the constructor zeroes the id and flag and marks the record as the operate type.
 */
#include "GuideOperate.h"

GuideOperate::GuideOperate() : m_picId(0), m_operateFlag(0) {
    setGuideType(TYPE_OPERATE);
}

std::string GuideOperate::getPicPath() const {
    return m_picPath;
}

void GuideOperate::setPicPath(const std::string& picPath) {
    m_picPath = picPath;
}

int GuideOperate::getPicId() const {
    return m_picId;
}

void GuideOperate::setPicId(int picId) {
    m_picId = picId;
}

int GuideOperate::getOperateFlag() const {
    return m_operateFlag;
}

void GuideOperate::setOperateFlag(int operateFlag) {
    m_operateFlag = operateFlag;
}

// Returns the points by value, so a caller's changes leave the step's order as it was.
std::vector<cocos2d::Vec2> GuideOperate::getOperatePos() const {
    return m_operatePos;
}

void GuideOperate::setOperatePos(const std::vector<cocos2d::Vec2>& operatePos) {
    m_operatePos = operatePos;
}
