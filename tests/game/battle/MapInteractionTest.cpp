// Touches on the battle map: the forbidden corners, the build ring over a free spot, hero placement
// from the hero bar, the spot highlighting across pause and placement, coin rewards and the hero
// ultimates' armatures.
#include "BattleTestSupport.h"

#include "BaseFort.h"
#include "ConfigData.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "MapLayer.h"
#include "TiledDate.h"
#include "TowerCreateItem.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "cocos2d.h"

USING_NS_CC;
using battletest::BattleSceneTest;
using battletest::childOf;
using CocosDenshion::AudioCall;

namespace {

constexpr int RING_TAG = 200;

// The forbidden marks on the map.
int forbiddenMarks(MapLayer* map) {
    SpriteFrame* forbidden = SpriteFrameCache::getInstance()->getSpriteFrameByName("forbidden.png");
    int count = 0;
    for (Node* child : map->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        count += sprite != nullptr && forbidden != nullptr && sprite->getSpriteFrame() == forbidden ? 1 : 0;
    }
    return count;
}

class MapInteractionTest : public BattleSceneTest {};

} // namespace

// Level 101: (0,6) and (12,6) are free spots in the bottom corners; (5,4), (1,0) and (0,2) free spots.
TEST_F(MapInteractionTest, TheBottomCornersRefuseEvenAFreeSpotAndOtherSpotsOpenTheBuildRing) {
    ASSERT_TRUE(start(101));
    for (int x : {0, 12}) {
        ASSERT_EQ(map->getTile(x, 6)->getKind(), TILE_KIND_FREE) << x;
        const int before = forbiddenMarks(map);
        tapCell(x, 6);
        EXPECT_EQ(forbiddenMarks(map), before + 1) << x;
        EXPECT_EQ(map->getChildByTag(RING_TAG), nullptr) << x;
    }
    struct Case {
        int x;
        int y;
    };
    for (const Case& c : {Case{5, 4}, Case{1, 0}, Case{0, 2}}) {
        SCOPED_TRACE(c.x * 10 + c.y);
        ASSERT_EQ(map->getTile(c.x, c.y)->getKind(), TILE_KIND_FREE);
        CocosDenshion::SimpleAudioEngine::getInstance()->clearCallRecord();
        tapCell(c.x, c.y);
        Node* ring = map->getChildByTag(RING_TAG);
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->getLocalZOrder(), 158);
        if (c.x == 5) { // the sound limiter refuses the same sound again within milliseconds
            EXPECT_GE(audioIndex(AudioCall::Kind::PLAY_EFFECT, "battle/ShootSelect.mp3"), 0);
        }
        EXPECT_TRUE(map->getTile(c.x, c.y)->getSecondMark()->isVisible());
        auto* buildRing = dynamic_cast<TowerCreateItem*>(ring);
        ASSERT_NE(buildRing, nullptr);
        const float width = buildRing->getSize().width;
        const float x = std::max(0.0f, std::min((c.x + 0.5f) * 70 - width / 2, 910 - width));
        EXPECT_FLOAT_EQ(ring->getPositionX(), x);
        EXPECT_FLOAT_EQ(ring->getPositionY(), (7 - c.y) * 70.0f - (c.y == 0 ? 140 : 0)) << "a top-row ring opens lower";
        map->hideTowerSelection(true);
        EXPECT_EQ(map->getChildByTag(RING_TAG), nullptr);
    }
}

// The ground picture's decoration stands beside the map, in the picture's columns left and right of
// its middle 910: at either screen width those columns lie beside the map, never under its outer
// columns of tower spots, and a tap on them opens nothing.
TEST_F(MapInteractionTest, TheGroundBesideTheMapStaysBesideItAtBothWidthsAndATapThereOpensNothing) {
    for (const bool onTablet : {false, true}) {
        SCOPED_TRACE(onTablet ? "tablet" : "phone");
        tablet = onTablet;
        ASSERT_TRUE(start(103));
        const float screenWidth = Director::getInstance()->getVisibleSize().width;
        ASSERT_FLOAT_EQ(screenWidth, onTablet ? 960.0f : 1136.0f);
        auto* ground = dynamic_cast<Sprite*>(layer->getChildByTag(GameLayer::BACKGROUND_TAG));
        ASSERT_NE(ground, nullptr);
        const float pictureWidth = ground->getContentSize().width;
        ASSERT_GT(pictureWidth, MapLayer::MAP_WIDTH);
        const float mapLeft = map->convertToWorldSpace(Vec2::ZERO).x;
        const float mapRight = map->convertToWorldSpace(Vec2(MapLayer::MAP_WIDTH, 0)).x;
        EXPECT_FLOAT_EQ(mapLeft, (screenWidth - MapLayer::MAP_WIDTH) / 2);
        const float middleLeft = (pictureWidth - MapLayer::MAP_WIDTH) / 2;
        EXPECT_LE(ground->convertToWorldSpace(Vec2(middleLeft, 0)).x, mapLeft + 0.01f);
        EXPECT_GE(ground->convertToWorldSpace(Vec2(middleLeft + MapLayer::MAP_WIDTH, 0)).x, mapRight - 0.01f);
        EXPECT_FLOAT_EQ(ground->getScaleY(), 640.0f / ground->getContentSize().height) << "as high as the screen";

        // Beside the outer columns, on the ground's decoration: a refusal, no build ring.
        for (const float x : {mapLeft - 12, mapRight + 12}) {
            const int before = forbiddenMarks(map);
            runner->getHarness()->tap(Vec2(x, map->convertToWorldSpace(MapLayer::cellCentre(0, 2)).y));
            EXPECT_EQ(map->getChildByTag(RING_TAG), nullptr) << x;
            EXPECT_EQ(forbiddenMarks(map), before + 1) << x;
        }
    }
}

TEST_F(MapInteractionTest, AHeroChosenOnTheBarIsPlacedOnTheTappedSpotAndItsButtonBecomesItsEnergyBar) {
    ASSERT_TRUE(start(101));
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setHeroUnlocked(11, 1);
    const int gold = utils->getBattleGold();
    const int price = ConfigData::getInstance()->getTowerInfo(11).cost.front();
    ASSERT_GE(gold, price);
    press(11);
    EXPECT_EQ(map->getSelectedHero(), 11);
    EXPECT_EQ(map->getSpotHighlightState(), 1) << "the spots stay shown";
    tapCell(5, 4);
    BaseFort* hero = GameManager::getInstance()->findHeroTower(11);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(map->getTile(5, 4)->getKind(), TILE_KIND_TOWER);
    EXPECT_EQ(utils->getBattleGold(), gold - price);
    EXPECT_EQ(map->getSelectedHero(), -1);
    EXPECT_EQ(map->getSpotHighlightState(), -1);
    ZyButton* button = layer->getHudButton(11);
    EXPECT_NE(button->getChildByTag(GameLayer::HERO_ENERGY_BAR_TAG), nullptr);
    EXPECT_NE(button->getChildByTag(GameLayer::HERO_ON_MAP_TAG), nullptr);
    EXPECT_EQ(button->getChildByTag(GameLayer::HERO_PRICE_LABEL_TAG), nullptr);
    EXPECT_FALSE(button->isTouchEnabled()) << "until the bar is full";
}

TEST_F(MapInteractionTest, APressOnTheSelectedHeroAgainDeselectsItAndTooLittleGoldShowsTheTip) {
    ASSERT_TRUE(start(101));
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setHeroUnlocked(11, 1);
    press(11);
    ASSERT_EQ(map->getSelectedHero(), 11);
    CocosDenshion::SimpleAudioEngine::getInstance()->clearCallRecord();
    press(11);
    EXPECT_EQ(map->getSelectedHero(), -1);
    EXPECT_GE(audioIndex(AudioCall::Kind::PLAY_EFFECT, "battle/TowerDeselect.mp3"), 0);
    utils->setBattleGold(10);
    press(11);
    EXPECT_LT(map->getSelectedHero(), 1);
    EXPECT_NE(layer->getChildByTag(200), nullptr) << "tip 1, too little gold";
}

TEST_F(MapInteractionTest, TheSpotHighlightFollowsPauseAndHeroPlacement) {
    ASSERT_TRUE(start(101));
    struct Op {
        bool show;
        int mode;
        int state;
    };
    // Pause during placement keeps the spots shown, resume returns to placement, leaving the
    // placement while paused returns to blinking, and resume ends it.
    const Op ops[] = {{true, 1, 1}, {true, 2, 3}, {false, 2, 1}, {true, 2, 3}, {false, 1, 2}, {false, 2, -1}};
    for (const Op& op : ops) {
        if (op.show) {
            map->showSpotMarks(op.mode);
        } else {
            map->hideSpotMarks(op.mode);
        }
        EXPECT_EQ(map->getSpotHighlightState(), op.state) << (op.show ? "show " : "hide ") << op.mode;
    }
}

TEST_F(MapInteractionTest, ACoinRewardRisesWithItsAmountAndNoneBelowOne) {
    ASSERT_TRUE(start(101));
    const ssize_t children = map->getChildrenCount();
    map->showGoldDrop(0, Vec2(100, 100));
    EXPECT_EQ(map->getChildrenCount(), children);
    map->showGoldDrop(15, Vec2(100, 100));
    ASSERT_EQ(map->getChildrenCount(), children + 1);
    Node* bar = map->getChildren().back();
    EXPECT_EQ(bar->getLocalZOrder(), 156);
    EXPECT_EQ(bar->getPosition(), Vec2(125, 100));
    auto* label = childOf<LabelAtlas>(bar);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), ".15");
    frames(40); // 0.8 s: faded and gone
    EXPECT_EQ(map->getChildrenCount(), children);
}

TEST_F(MapInteractionTest, AnUltimateReplacesItsOwnArmatureAndTheDarknessComesAndGoes) {
    ASSERT_TRUE(start(101));
    map->playHeroUltimate(0);
    EXPECT_NE(map->getChildByTag(12345), nullptr);
    map->playHeroUltimate(12);
    Node* first = map->getChildByTag(12347);
    ASSERT_NE(first, nullptr);
    map->playHeroUltimate(12);
    Node* second = map->getChildByTag(12347);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    int ultimates = 0;
    for (Node* child : map->getChildren()) {
        ultimates += child->getTag() == 12347 ? 1 : 0;
    }
    EXPECT_EQ(ultimates, 1);
    map->stopHeroUltimate(0);
    EXPECT_EQ(map->getChildByTag(12345), nullptr);
    map->stopHeroUltimate(12);
    frames(15);
    EXPECT_EQ(map->getChildByTag(12347), nullptr) << "faded out and removed";
}

// Level 101's tutorial keeps the spot (3, 4) for its own step until "k6" passes 4; the other spots
// and later plays open the build ring there as anywhere.
TEST_F(MapInteractionTest, TheFirstLevelsTutorialKeepsItsSpotUntilItsStepIsDone) {
    struct Case {
        int k6;
        int x;
        int y;
        bool ring;
    };
    for (const Case& c : {Case{4, 3, 4, false}, Case{5, 3, 4, true}, Case{4, 5, 4, true}}) {
        SCOPED_TRACE(testing::Message() << "k6 " << c.k6 << " at " << c.x << "," << c.y);
        ASSERT_TRUE(start(101));
        ASSERT_EQ(map->getTile(c.x, c.y)->getKind(), TILE_KIND_FREE);
        Zy_Utils::getInstance()->setIntegerForKey("k6", c.k6);
        tapCell(c.x, c.y);
        EXPECT_EQ(map->getChildByTag(RING_TAG) != nullptr, c.ring);
        EXPECT_EQ(map->getSelectedTile(), map->getTile(c.x, c.y));
    }
}

// A tap on a cell that is no free spot (here the road) while a hero waits for its spot deselects it.
TEST_F(MapInteractionTest, ATapOffTheFreeSpotsEndsHeroPlacement) {
    ASSERT_TRUE(start(101));
    Zy_Utils::getInstance()->setHeroUnlocked(11, 1);
    press(11);
    ASSERT_EQ(map->getSelectedHero(), 11);
    const Vec2 road = map->getRoadTiles().at(2)->getPosition();
    tapCell(static_cast<int>(road.x), static_cast<int>(road.y));
    EXPECT_EQ(map->getSelectedHero(), -1);
    EXPECT_EQ(map->getSpotHighlightState(), -1);
    EXPECT_EQ(GameManager::getInstance()->findHeroTower(11), nullptr);
    EXPECT_TRUE(layer->getHudButton(11)->isTouchEnabled()) << "its button can be pressed again";
}
