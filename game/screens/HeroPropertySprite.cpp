/*
 * Builds a property bar as a frame sprite with one nine-slice bar child, tagged BAR_TAG and
 * anchored at its left end, so scaling the bar horizontally fills the frame from the left.
 */
#include "HeroPropertySprite.h"

#include "TwoPhaseCreate.h"

#include "ui/CocosGUI.h"

#include <algorithm>

USING_NS_CC;

namespace {

// Cuts the ratio to 0..1, so 1.4 becomes 1 and -0.2 becomes 0.
float clampRatio(float ratio) {
    return std::min(1.0f, std::max(0.0f, ratio));
}

} // namespace

HeroPropertySprite* HeroPropertySprite::create(const std::string& frameName, const std::string& barFrameName,
                                               float ratio) {
    return createAutoreleased<HeroPropertySprite>(frameName, barFrameName, ratio);
}

bool HeroPropertySprite::init(const std::string& frameName, const std::string& barFrameName, float ratio) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!(frame != nullptr ? initWithSpriteFrame(frame) : Sprite::init())) {
        return false;
    }
    m_barFrameName = barFrameName;
    auto* bar = ui::Scale9Sprite::createWithSpriteFrameName(barFrameName);
    if (bar == nullptr) {
        // Without a bar frame the sprite stays valid but has no BAR_TAG child, so every later
        // setRatio call does nothing.
        return true;
    }
    bar->setAnchorPoint(Vec2(0, 0.5f));
    bar->setPosition(Vec2(3, getContentSize().height / 2 - 2));
    // Starting at zero width makes the first setRatio animate the bar growing from empty.
    bar->setScaleX(0);
    addChild(bar, 1, BAR_TAG);
    setRatio(ratio);
    return true;
}

void HeroPropertySprite::setRatio(float ratio) {
    if (Node* bar = getChildByTag(BAR_TAG)) {
        // Stopping the running scale first lets a new ratio replace an unfinished grow.
        bar->stopAllActions();
        bar->runAction(ScaleTo::create(GROW_SECONDS, clampRatio(ratio), 1.0f));
    }
}
