/*
 * Builds the loading cover once in init and picks its tip at random, keeping the chosen text in
 * m_tip.
 */
#include "LoadingLayer.h"

#include "ScreenHelpers.h"
#include "TwoPhaseCreate.h"

#include <cstdlib>

USING_NS_CC;

LoadingLayer* LoadingLayer::create() {
    return createAutoreleased<LoadingLayer>();
}

bool LoadingLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    screens::addArmature(this, "tongyong", "loading1", screens::screenCentre(), CONTENT_Z);

    const ValueMap tips = FileUtils::getInstance()->getValueMapFromFile("strings/tips.xml");
    // rand() % 30 picks a key from game_tip_0 to game_tip_29; an absent key gives an empty tip.
    // The logo screen seeds rand.
    const auto found = tips.find(StringUtils::format("game_tip_%d", std::rand() % TIP_COUNT));
    m_tip = found != tips.end() ? found->second.asString() : std::string();
    Label* tip = screens::systemLabel(m_tip, 24);
    tip->setPosition(Vec2(screens::visibleWidth() / 2, 52));
    tip->setColor(Color3B(255, 255, 204));
    addChild(tip, CONTENT_Z);
    return true;
}
