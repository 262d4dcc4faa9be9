/*
 * Builds the chapter area of the level choice: init fills four parallel lists (picture names,
 * scales, positions, turns), hands them to the paging strip manager, then either calls scaleEnd at
 * once or hides the strip and plays the entry zoom, whose end shows the strip and calls
 * scaleEnd(0). scaleEnd queues the tutorial step or the gift offer and enables the parent screen's
 * touches. The touch handlers and paging methods only forward to m_manager, which is non-null once
 * init has succeeded.
 */
#include "GameLevelLayer.h"

#include "ChooseLayer.h"
#include "ChooseLayerBgManager.h"
#include "ConstantSpeedRotateTo.h"
#include "ConstantSpeedScaleTo.h"
#include "GuideLayer.h"
#include "LayerManager.h"
#include "ScreenHelpers.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

#include <cmath>

USING_NS_CC;

namespace {

const char* const WIND_SOUND = "sound/mp3/battle/Wind.mp3";
constexpr int CHAPTERS = 6;
constexpr float INSET_SCALE = 0.2f;
constexpr float INSET_TURN = 30;
// From this highest level on the entry zoom is not played.
constexpr int NO_ZOOM_FROM_LEVEL = 600;
constexpr int LAST_LEVEL = 614;

} // namespace

GameLevelLayer* GameLevelLayer::create(int arg) {
    return createAutoreleased<GameLevelLayer>(arg);
}

// m_startFlag stays -1 on the zoom path; init sets it to 0 only when the strip shows at once.
GameLevelLayer::GameLevelLayer() : m_manager(nullptr), m_startFlag(-1), m_touchStartX(0), m_dragDx(0) {}

bool GameLevelLayer::init(int arg) {
    if (!Layer::init()) {
        return false;
    }
    // Filled from pic_5 down to pic_0, so index 0 is the outermost picture and each later index is
    // the inset nested in the one before it.
    for (int n = CHAPTERS - 1; n >= 0; --n) {
        m_pictureNames.push_back(StringUtils::format("images/selectlayer/pic_%d.png", n));
    }
    // Index 0 is the full-size outer picture; entries 1 to 5 are insets scaled to 0.2, turned 30
    // degrees and placed in their parent picture's space, since playEntryZoom makes each a child
    // of the previous one.
    m_pictureScales = {1.0f, INSET_SCALE, INSET_SCALE, INSET_SCALE, INSET_SCALE, INSET_SCALE};
    m_picturePositions = {Vec2(0, 0),   Vec2(826, 215), Vec2(873, 201),
                          Vec2(971, 482.5f), Vec2(877, 142), Vec2(214, 321.5f)};
    m_pictureRotations = {0, INSET_TURN, INSET_TURN, INSET_TURN, INSET_TURN, INSET_TURN};

    Zy_Utils* utils = Zy_Utils::getInstance();
    const int maxLevel = utils->getMaxLevel();
    // The zoom path writes 1 to this key before zooming, so an entry with the key already set goes
    // straight to scaleEnd with a non-zero argument, which skips the tutorial and gift offer.
    const int fromBattle = utils->getIntegerForKey("k13", 0);
    m_manager = ChooseLayerBgManager::create(m_pictureNames, m_pictureScales, m_picturePositions, m_pictureRotations,
                                             true, arg);
    if (m_manager == nullptr) {
        return false;
    }
    addChild(m_manager);
    // A highest level of 600 or more with the key at 0 still calls scaleEnd(0), so the tutorial or
    // gift offer runs without the zoom.
    if (maxLevel >= NO_ZOOM_FROM_LEVEL || fromBattle != 0) {
        m_startFlag = 0;
        scaleEnd(fromBattle);
    } else {
        utils->setIntegerForKey("k13", 1);
        m_manager->setVisible(false);
        playEntryZoom();
    }
    return true;
}

void GameLevelLayer::playEntryZoom() {
    // A highest level of 305 gives 6 - 3 = 3 steps and pictures 0 to 3; init only comes here below
    // level 600, so steps is at least 1.
    const int steps = CHAPTERS - Zy_Utils::getInstance()->getMaxLevel() / 100;
    Node* parent = this;
    // The size bound caps the loop at six pictures when a highest level below 100 makes steps 6.
    for (int i = 0; i <= steps && i < static_cast<int>(m_pictureNames.size()); ++i) {
        Sprite* picture = imageSprite(m_pictureNames[static_cast<std::size_t>(i)]);
        picture->setScale(m_pictureScales[static_cast<std::size_t>(i)]);
        picture->setPosition(m_picturePositions[static_cast<std::size_t>(i)]);
        picture->setRotation(m_pictureRotations[static_cast<std::size_t>(i)]);
        // Only the outermost picture is added to the layer, under the tag endEntryZoom hides;
        // every inset hangs under the previous picture, so scaling and turning the outermost
        // carries the whole nest.
        if (i == 0) {
            addChild(picture, ZOOM_PICTURE_Z, ZOOM_PICTURES_TAG);
        } else {
            parent->addChild(picture, ZOOM_PICTURE_Z);
        }
        m_zoomPictures.push_back(picture);
        parent = picture;
    }
    Sprite* outermost = m_zoomPictures.front();
    Sprite* innermost = m_zoomPictures.back();
    const float width = screens::visibleWidth();
    const Size outerSize = outermost->getContentSize();
    outermost->setPosition(Vec2(outerSize.width / 2, 320));
    // The zoom turns about the innermost picture's centre, which stands at the screen centre.
    const Size innerSize = innermost->getContentSize();
    const Vec2 centre = innermost->convertToWorldSpace(Vec2(innerSize.width / 2, innerSize.height / 2));
    if (outerSize.width > 0 && outerSize.height > 0) {
        outermost->setAnchorPoint(Vec2(centre.x / outerSize.width, centre.y / outerSize.height));
    }
    outermost->setPositionX(outermost->getPositionX() - (outerSize.width - width) / 2);

    // Scale 5^steps undoes each inset's 0.2 and a turn of -30 per step undoes each inset's 30
    // degrees, so the innermost ends upright at its own size; with 3 steps the zoom lasts 1.32 s
    // and ends at scale 125.
    const float seconds = ZOOM_SECONDS_PER_STEP * static_cast<float>(steps + 1);
    outermost->setScale(ZOOM_START_SCALE);
    outermost->runAction(Sequence::create(
        Spawn::create(ConstantSpeedScaleTo::create(seconds, std::pow(5.0f, static_cast<float>(steps))),
                      ConstantSpeedRotateTo::create(seconds, -INSET_TURN * static_cast<float>(steps)), nullptr),
        CallFunc::create([this]() { endEntryZoom(); }), nullptr));
    if (cocostudio::Armature* flash =
            screens::addArmature(this, "tongyong", "pingmu_guangsuo", screens::screenCentre(), ZOOM_EFFECT_Z)) {
        flash->setName("zoomFlash");
    }
    m_sounds.playSound(WIND_SOUND, false, 0, false);
}

// The nest is only hidden, so getZoomPictures keeps pointing at sprites still in the tree; the
// flash is found by the name playEntryZoom gave it.
void GameLevelLayer::endEntryZoom() {
    m_sounds.stopSound(WIND_SOUND);
    if (Node* pictures = getChildByTag(ZOOM_PICTURES_TAG)) {
        pictures->setVisible(false);
    }
    if (Node* flash = getChildByName("zoomFlash")) {
        flash->removeFromParent();
    }
    m_manager->setVisible(true);
    scaleEnd(0);
}

void GameLevelLayer::scaleEnd(int fromBattle) {
    // The parent is looked up when the actions run: this may run before the layer has one.
    if (fromBattle == 0) {
        Zy_Utils* utils = Zy_Utils::getInstance();
        // The gift offer path needs this flag non-zero or the last level reached, and then the
        // second key, read with default 1800, at least 1; otherwise the first tutorial step opens.
        if (utils->getIntegerForKey("k5", 0) != 0 || utils->getMaxLevel() == LAST_LEVEL) {
            if (utils->getIntegerForKey("k26", 1800) >= 1) {
                runAction(Sequence::create(DelayTime::create(GIFT_OFFER_DELAY), CallFunc::create([this]() {
                                               if (auto* screen = dynamic_cast<ChooseLayer*>(getParent())) {
                                                   screen->showGiftOffer();
                                               }
                                           }),
                                           nullptr));
            }
        } else {
            // The guide goes onto whatever layer the layer manager reports as current when the
            // delay ends, not onto this layer.
            runAction(Sequence::create(DelayTime::create(GUIDE_DELAY), CallFunc::create([]() {
                                           Layer* current = LayerManager::getInstance()->getCurrentLayer();
                                           GuideLayer* guide = GuideLayer::create(FIRST_GUIDE_STEP);
                                           if (current != nullptr && guide != nullptr) {
                                               current->addChild(guide, GUIDE_Z);
                                           }
                                       }),
                                       nullptr));
        }
    }
    // Runs on every path, so the parent screen's touches are enabled 0.1 s after the entry ends
    // whether or not anything else opens.
    runAction(Sequence::create(DelayTime::create(TOUCH_READY_DELAY), CallFunc::create([this]() {
                                   if (auto* screen = dynamic_cast<ChooseLayer*>(getParent())) {
                                       screen->setTouchReady(true);
                                   }
                               }),
                               nullptr));
    setLocalZOrder(0);
}

void GameLevelLayer::onEnter() {
    // Node's own enter: the chapter pages take no messages.
    Node::onEnter();
    addTouchListener(this, 0, false);
}

void GameLevelLayer::onExit() {
    Node::onExit();
    removeTouchListener(this);
}

void GameLevelLayer::update(float) {}

bool GameLevelLayer::onTouchBegan(Touch* touch, Event*) {
    // While the entry zoom plays the strip is hidden: a drag would page it unseen, and the zoom would
    // end on a chapter the strip no longer shows.
    if (m_manager == nullptr || !m_manager->isVisible() || !m_manager->hasPair() || m_manager->isMoving()) {
        return false;
    }
    m_manager->stopPair();
    m_manager->recordPairStart();
    m_touchStartX = touch->getLocation().x;
    return true;
}

void GameLevelLayer::onTouchMoved(Touch* touch, Event*) {
    const float x = touch->getLocation().x;
    // While the strip still moves the origin follows the finger, keeping the offset 0; afterwards
    // the offset is the total distance from that origin, e.g. origin 400 and finger 340 give -60,
    // not a per-move delta.
    if (m_manager->isMoving()) {
        m_touchStartX = x;
    }
    m_dragDx = x - m_touchStartX;
    m_manager->drag(m_dragDx, touch);
}

// Release hands the dragged strip to settle(); a cancelled touch calls nothing.
void GameLevelLayer::onTouchEnded(Touch*, Event*) {
    m_manager->settle();
}

void GameLevelLayer::onTouchCancelled(Touch*, Event*) {}

void GameLevelLayer::pageNext() {
    m_manager->pageNext();
}

void GameLevelLayer::pagePrevious() {
    m_manager->pagePrevious();
}

void GameLevelLayer::scrollToPage(int chapter) {
    m_manager->scrollToPage(chapter);
}

int GameLevelLayer::getCurrentPage() const {
    return m_manager->getCurrentPage();
}
