// An upgrade row of the hero screen: a frame with the bar of the current research bonus, the bar of
// the next level's gain after it, and the two values as percentages with an arrow between them. At
// the highest level only the current value shows, in the middle.
#pragma once

#include "cocos2d.h"

#include <string>

class HeroUpgradePropertySprite : public cocos2d::Sprite {
public:
    static HeroUpgradePropertySprite* create(const std::string& frameName, const std::string& nowBarFrame,
                                             const std::string& nextBarFrame, float now, float next);

    virtual bool init(const std::string& frameName, const std::string& nowBarFrame, const std::string& nextBarFrame,
                      float now, float next);

    cocos2d::Node* getNowBar() const { return m_nowBar; }
    cocos2d::Node* getNextBar() const { return m_nextBar; }
    cocos2d::Label* getNowLabel() const { return m_nowLabel; }
    cocos2d::Label* getNextLabel() const { return m_nextLabel; }
    cocos2d::Node* getArrow() const { return m_arrow; }

private:
    using cocos2d::Sprite::init;

    cocos2d::Node* m_nowBar = nullptr;
    cocos2d::Node* m_nextBar = nullptr;
    cocos2d::Label* m_nowLabel = nullptr;
    cocos2d::Label* m_nextLabel = nullptr;
    cocos2d::Node* m_arrow = nullptr;
};
