/*
 * Builds an upgrade row in one pass from two fractions, now and next. Bar widths are fractions of
 * the frame width, bars are 80% of the frame's height, and the labels show both fractions as whole
 * percents.
 */
#include "HeroUpgradePropertySprite.h"

#include "ScreenHelpers.h"
#include "SpriteHelpers.h"
#include "TwoPhaseCreate.h"

USING_NS_CC;

HeroUpgradePropertySprite* HeroUpgradePropertySprite::create(const std::string& frameName,
                                                             const std::string& nowBarFrame,
                                                             const std::string& nextBarFrame, float now, float next) {
    return createAutoreleased<HeroUpgradePropertySprite>(frameName, nowBarFrame, nextBarFrame, now, next);
}

bool HeroUpgradePropertySprite::init(const std::string& frameName, const std::string& nowBarFrame,
                                     const std::string& nextBarFrame, float now, float next) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!(frame != nullptr ? initWithSpriteFrame(frame) : Sprite::init())) {
        return false;
    }
    const Size size = getContentSize();
    const float middle = size.height / 2;
    const float barHeight = 0.8f * size.height;

    // With a 200-wide frame and now 0.3 the bar is 60 wide; at now 0 it has no width and is
    // hidden.
    auto* nowBar = frameScale9Sprite(nowBarFrame, Size(now * size.width, barHeight));
    nowBar->setAnchorPoint(Vec2(0, 0.5f));
    nowBar->setPosition(Vec2(5, middle));
    nowBar->setVisible(now != 0);
    addChild(nowBar, 1);
    m_nowBar = nowBar;

    // This bar shows only the gain: next 0.5 after now 0.3 gives a 40-wide bar, placed at x 60,
    // the now bar's width.
    auto* nextBar = frameScale9Sprite(nextBarFrame, Size((next - now) * size.width, barHeight));
    nextBar->setAnchorPoint(Vec2(0, 0.5f));
    nextBar->setPosition(Vec2(nowBar->getContentSize().width, middle));
    addChild(nextBar, 1);
    m_nextBar = nextBar;

    // The percent is truncated to an int, so 0.305 shows 30.
    m_nowLabel = screens::charMapLabel("fonts/font_heroCurrentValue.png", 12, 20, '.',
                                       StringUtils::format(".%d/", static_cast<int>(now * 100)));
    m_nowLabel->setPosition(Vec2(66, middle));
    m_nowLabel->setScale(0.9f);
    addChild(m_nowLabel, 2);

    m_arrow = addFrameSprite(this, "herodetail_arrow.png", Vec2(size.width / 2, middle), 2);

    m_nextLabel = screens::charMapLabel("fonts/font_heroNextValue.png", 12, 20, '.',
                                        StringUtils::format(".%d/", static_cast<int>(next * 100)));
    m_nextLabel->setPosition(Vec2(136, middle));
    m_nextLabel->setScale(0.9f);
    addChild(m_nextLabel, 2);

    // Equal values mean there is no next level: the gain bar, arrow and next label hide, and the
    // current label moves to the centre.
    if (next == now) {
        m_nextBar->setVisible(false);
        m_arrow->setVisible(false);
        m_nextLabel->setVisible(false);
        m_nowLabel->setPosition(Vec2(size.width / 2, middle));
    }
    return true;
}
