// The hero screen on the built resource set: the hero tutorial's keys and steps, research upgrades
// for pig coins (free during the tutorial), the partner look with its unlock button, the found-at
// label, unlocks by the tutorial and by a rewarded video, and the red marks of affordable upgrades.
#include "framework/DrawnBox.h"
#include "framework/FrameworkFixture.h"
#include "guide/GuideTestSupport.h"

#include "BaseFort.h"
#include "ConfigData.h"
#include "CurrencyWidget.h"
#include "GemWidget.h"
#include "GuideBase.h"
#include "GuideLayer.h"
#include "HeroDetailLayer.h"
#include "HeroPropertySprite.h"
#include "LotteryTipLayer.h"
#include "PigCoinWidget.h"
#include "QuickPigCoinShopLayer.h"
#include "Toast.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/ad/ADManager.h"
#include "kelno/pay/PayManager.h"

#include "cocostudio/CocoStudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

USING_NS_CC;

namespace {

class HeroDetailLayerTest : public guidetest::BuiltBundleTest {
protected:
    void SetUp() override {
        BuiltBundleTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        guidetest::loadHeroAndEffectArmatures();
        kelno::pay::PayManager::init(); // the hero prices
        utils = Zy_Utils::getInstance();
        utils->setIntegerForKey("k6", 15); // the hero tutorial is over unless a test says otherwise
        scene = runEmptyScene();
    }
    void TearDown() override {
        kelno::ad::ADManager::setScriptedNetwork({});
        FrameworkTest::TearDown();
    }

    HeroDetailLayer* open() {
        HeroDetailLayer* screen = HeroDetailLayer::create();
        EXPECT_NE(screen, nullptr);
        scene->addChild(screen, 22);
        runFor(0.7f); // the panel drops in
        return screen;
    }
    ZyButton* button(HeroDetailLayer* screen, int tag) {
        Node* found = guidetest::findTag(screen, tag);
        return dynamic_cast<ZyButton*>(found);
    }
    std::string textOf(HeroDetailLayer* screen, const char* name) {
        return guidetest::labelText(screen->getHeroPanel(), name);
    }
    std::vector<int> guideSteps(Node* parent) {
        std::vector<int> steps;
        for (Node* child : parent->getChildren()) {
            if (auto* guide = dynamic_cast<GuideLayer*>(child)) {
                EXPECT_EQ(child->getLocalZOrder(), 160);
                steps.push_back(guide->getGuide()->getId());
            }
        }
        return steps;
    }
    // The tutorial's steps are played by the tutorial's own tests; these take the screen alone.
    void removeTutorial(Node* screen) {
        while (GuideLayer* guide = fwtest::findChild<GuideLayer>(screen)) {
            guide->removeFromParent();
        }
    }
    void press(ZyButton* pressed) { guidetest::tapNode(*harness, pressed); }

    Zy_Utils* utils = nullptr;
    Scene* scene = nullptr;
};

TEST_F(HeroDetailLayerTest, OpeningMovesTheHeroTutorialOn) {
    struct Case {
        int before;
        int after;
        std::vector<int> steps;
    };
    const Case cases[] = {{11, 12, {206}}, {5, 15, {}}, {14, 15, {}}, {15, 15, {}}, {20, 20, {}}};
    for (const Case& c : cases) {
        scene->removeAllChildren();
        utils->setIntegerForKey("k6", c.before);
        HeroDetailLayer* screen = open();
        EXPECT_EQ(utils->getIntegerForKey("k6", 0), c.after) << "k6 was " << c.before;
        EXPECT_EQ(guideSteps(screen), c.steps) << "k6 was " << c.before;
        EXPECT_EQ(screen->getSelectedHero(), 11);
        ASSERT_NE(screen->getPreview(), nullptr);
        EXPECT_EQ(screen->getPreview()->getType(), 11);
    }
}

TEST_F(HeroDetailLayerTest, AnUpgradeSpendsPigCoinsRaisesTheLevelAndShowsTheNewAttack) {
    const std::vector<int> costs = ConfigData::getInstance()->getTowerUpgradeInfo(11).list5;
    const std::vector<float> bonus = ConfigData::getInstance()->getTowerUpgradeInfo(11).damageBonus;
    const float base = ConfigData::getInstance()->getTowerInfo(11).damage.front();
    ASSERT_GE(costs.size(), 2u);
    struct Case {
        int tutorial;
        int spent;
    };
    // From 11 the screen shows the hero tutorial, whose upgrades are free.
    const Case cases[] = {{15, costs[0]}, {11, 0}};
    for (const Case& c : cases) {
        scene->removeAllChildren();
        utils->setTowerLevel(11, 0);
        utils->setIntegerForKey("k6", c.tutorial);
        utils->setPigCoins(5000);
        HeroDetailLayer* screen = open();
        removeTutorial(screen);
        clearStats();
        EXPECT_EQ(textOf(screen, "attackLabel"), std::to_string(static_cast<int>(base)));
        EXPECT_EQ(textOf(screen, "pig_coin_label"), "/" + std::to_string(costs[0]));
        press(button(screen, 3011));
        EXPECT_EQ(utils->getTowerLevel(11), 1);
        EXPECT_EQ(utils->getPigCoins(), 5000 - c.spent) << "tutorial key " << c.tutorial;
        ASSERT_EQ(statsOf("buy").size(), 1u);
        EXPECT_EQ(statsOf("buy")[0].id, "upgrade_tower_11");
        EXPECT_EQ(statsOf("buy")[0].amount, 1);
        EXPECT_EQ(textOf(screen, "attackLabel"), std::to_string(static_cast<int>(base * (1 + bonus[0]))));
        EXPECT_EQ(textOf(screen, "pig_coin_label"), "/" + std::to_string(costs[1]));
    }
}

// The three bars of every hero of the table fill to its attack over 300, its speed (20 per attack
// a second) over 50 and its range (a tenth of its points) over 30, full at most; a hero that
// attacks more often (a shorter interval) has the fuller speed bar.
TEST_F(HeroDetailLayerTest, EveryHerosBarsShowItsFiguresAndTheQuickerHeroTheFullerSpeedBar) {
    HeroDetailLayer* screen = open();
    removeTutorial(screen);
    std::map<int, float> speedBarByInterval;
    for (const TowerInfo& hero : ConfigData::getInstance()->getTowersByKind(1)) {
        SCOPED_TRACE("hero " + std::to_string(hero.id));
        ASSERT_FALSE(hero.interval.empty());
        utils->setTowerLevel(hero.id, 0);
        screen->showHero(hero.id, false);
        runFor(0.9f); // the bars grow
        std::vector<float> fills;
        for (Node* child : screen->getHeroPanel()->getChildren()) {
            if (auto* bar = dynamic_cast<HeroPropertySprite*>(child)) {
                ASSERT_NE(bar->getChildByTag(HeroPropertySprite::BAR_TAG), nullptr);
                fills.push_back(bar->getChildByTag(HeroPropertySprite::BAR_TAG)->getScaleX());
            }
        }
        ASSERT_EQ(fills.size(), 3u);
        const HeroDetailLayer::Figures figures = HeroDetailLayer::figuresOf(hero.id, false, 0);
        EXPECT_NEAR(fills[0], std::min(1.0f, figures.attack / 300.0f), 1e-4f);
        EXPECT_NEAR(fills[1], std::min(1.0f, figures.speed / 50.0f), 1e-4f);
        EXPECT_NEAR(fills[2], std::min(1.0f, figures.range / 30.0f), 1e-4f);
        speedBarByInterval[hero.interval.front()] = fills[1];
    }
    ASSERT_GE(speedBarByInterval.size(), 2u) << "the heroes attack at different rates";
    float previous = 2;
    for (const auto& [interval, fill] : speedBarByInterval) {
        EXPECT_LT(fill, previous) << "interval " << interval;
        previous = fill;
    }
}

TEST_F(HeroDetailLayerTest, ShortPigCoinsOpenTheirShopAndChangeNothing) {
    utils->setPigCoins(10);
    HeroDetailLayer* screen = open();
    press(button(screen, 3011));
    EXPECT_EQ(utils->getTowerLevel(11), 0);
    EXPECT_EQ(utils->getPigCoins(), 10);
    int z = 0;
    EXPECT_NE(fwtest::findChild<QuickPigCoinShopLayer>(scene, &z), nullptr);
    EXPECT_EQ(z, 222);
}

TEST_F(HeroDetailLayerTest, AtTheTopLevelTheUpgradeButtonIsHidden) {
    const std::vector<int> costs = ConfigData::getInstance()->getTowerUpgradeInfo(11).list5;
    utils->setTowerLevel(11, static_cast<int>(costs.size()));
    HeroDetailLayer* screen = open();
    ZyButton* upgrade = button(screen, 3011);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_FALSE(upgrade->isVisible());
    EXPECT_EQ(textOf(screen, "pig_coin_label"), "/" + std::to_string(costs.back()));
}

// The pig coin stands just left of the price's first glyph, on its line, as the price grows from
// three digits to four through the upgrades.
TEST_F(HeroDetailLayerTest, ThePigCoinStandsLeftOfThePriceAtEveryLevel) {
    const std::vector<int> costs = ConfigData::getInstance()->getTowerUpgradeInfo(11).list5;
    ASSERT_GE(costs.size(), 2u);
    utils->setPigCoins(1000000);
    HeroDetailLayer* screen = open();
    for (size_t level = 0; level < costs.size(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ZyButton* upgrade = button(screen, 3011);
        ASSERT_NE(upgrade, nullptr);
        Node* price = upgrade->getChildByName("pig_coin_label");
        Node* coin = upgrade->getChildByName("pig_coin");
        ASSERT_NE(price, nullptr);
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(textOf(screen, "pig_coin_label"), "/" + std::to_string(costs[level]));
        const Rect priceBox = price->getBoundingBox();
        const Rect coinBox = coin->getBoundingBox();
        EXPECT_LE(coinBox.getMaxX(), priceBox.getMinX());
        EXPECT_GE(coinBox.getMaxX(), priceBox.getMinX() - 2);
        EXPECT_FLOAT_EQ(coinBox.getMidY(), priceBox.getMidY());
        press(upgrade);
    }
    EXPECT_EQ(utils->getTowerLevel(11), static_cast<int>(costs.size()));
}

// The upgrade button's price and word read at a glance on its green face at every level: their
// letters contrast with the face as large print must (they were yellow and white on green), the word
// is drawn large, and the longest price ("x2100") stays clear of it.
TEST_F(HeroDetailLayerTest, TheUpgradeButtonsPriceAndWordReadOnItsFace) {
    const std::vector<int> costs = ConfigData::getInstance()->getTowerUpgradeInfo(11).list5;
    ASSERT_GE(costs.size(), 2u);
    utils->setPigCoins(1000000);
    HeroDetailLayer* screen = open();
    fwtest::Pictures pictures;
    const Color3B face = fwtest::frameMiddleColour("herodetail_upgrade_btn.png", pictures);
    for (size_t level = 0; level < costs.size(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ZyButton* upgrade = button(screen, 3011);
        ASSERT_NE(upgrade, nullptr);
        auto* price = dynamic_cast<Label*>(upgrade->getChildByName("pig_coin_label"));
        Sprite* word = nullptr;
        for (Node* child : upgrade->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            if (sprite != nullptr && sprite->getSpriteFrame() == SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                                                     "herodetail_upgrade_label.png")) {
                word = sprite;
            }
        }
        ASSERT_NE(price, nullptr);
        ASSERT_NE(word, nullptr);
        EXPECT_TRUE(fwtest::priceAndWordRead(price, 12, 23, word, upgrade, face, pictures));
        press(upgrade);
    }
}

TEST_F(HeroDetailLayerTest, ThePartnerLookOfAnOwnedHeroOffersItsUnlock) {
    utils->setHeroUnlocked(12, 1);
    HeroDetailLayer* screen = open();
    press(button(screen, 12));
    EXPECT_EQ(screen->getSelectedHero(), 12);
    Node* heroButton = guidetest::findTag(screen->getChildByTag(HeroDetailLayer::HERO_BAR_TAG), 12);
    ASSERT_NE(heroButton, nullptr);
    EXPECT_EQ(screen->getSelectionFrame()->getPosition(), heroButton->getPosition());
    for (Node* child : heroButton->getChildren()) {
        EXPECT_EQ(child->getTag(), HeroDetailLayer::RED_POINT_TAG) << "an owned hero has no lock picture";
    }
    EXPECT_FALSE(button(screen, 1012)->isVisible()) << "the owned hero's own unlock is hidden";
    EXPECT_NE(button(screen, 3012), nullptr);

    press(button(screen, 2012));
    EXPECT_EQ(utils->getHeroDisplayState(12), 1);
    ZyButton* unlock = button(screen, 1112);
    ASSERT_NE(unlock, nullptr);
    EXPECT_TRUE(unlock->isVisible());
    EXPECT_EQ(button(screen, 3112), nullptr) << "no research before the partner is owned";
    EXPECT_EQ(button(screen, 4112), nullptr) << "no ability before the partner is owned";
}

TEST_F(HeroDetailLayerTest, ThePreviewShowsTheUltimateAndBreathesAgainAfterIt) {
    // Each owned partner form's ability button plays the ultimate on the preview, which then breathes
    // again as it did before (its "MaxSkill" movement lasts one second).
    for (int hero : {11, 13}) {
        utils->setHeroUnlocked(hero, 1);
        utils->setHeroUnlocked(hero + 100, 1);
        scene->removeAllChildren();
        HeroDetailLayer* screen = open();
        removeTutorial(screen);
        if (hero != screen->getSelectedHero()) {
            press(button(screen, hero));
        }
        press(button(screen, hero + 2000)); // the partner look
        ZyButton* ability = button(screen, hero + 100 + 4000);
        ASSERT_NE(ability, nullptr) << hero;
        press(ability);
        BaseFort* preview = screen->getPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->getCurrentAction(), FORT_ACTION_MAX_SKILL) << hero;
        EXPECT_EQ(preview->getMainArmature()->getAnimation()->getCurrentMovementID(), "MaxSkill") << hero;
        runFor(1.5f);
        EXPECT_FALSE(preview->isMaxSkill()) << hero;
        EXPECT_EQ(preview->getCurrentAction(), FORT_ACTION_BREATH) << hero;
        const std::string movement = preview->getMainArmature()->getAnimation()->getCurrentMovementID();
        EXPECT_EQ(movement.rfind("BreathAction", 0), 0u) << hero << " plays " << movement;
    }
}

TEST_F(HeroDetailLayerTest, AHeroNotMetYetShowsWhereItJoinsAndALockedButton) {
    utils->unlockLevel(103);
    HeroDetailLayer* screen = open();
    press(button(screen, 13)); // joins at level 110
    EXPECT_EQ(textOf(screen, "foundAt"), "10");
    ZyButton* unlock = button(screen, 1013);
    ASSERT_NE(unlock, nullptr);
    EXPECT_FALSE(unlock->isEnabled());
    EXPECT_FLOAT_EQ(unlock->getPositionY(), 82);

    press(button(screen, 12)); // joins at level 104
    EXPECT_EQ(textOf(screen, "foundAt"), "4");
    utils->unlockLevel(105);
    press(button(screen, 13));
    press(button(screen, 12));
    EXPECT_EQ(textOf(screen, "foundAt"), "(none)") << "level 104 has been reached";
    EXPECT_TRUE(button(screen, 1012)->isEnabled());
}

TEST_F(HeroDetailLayerTest, TheTutorialUnlocksThePartnerFormAndLeadsOn) {
    utils->setIntegerForKey("k6", 11);
    HeroDetailLayer* screen = open();
    removeTutorial(screen);
    press(button(screen, 2011));
    ASSERT_NE(button(screen, 1111), nullptr);
    EXPECT_TRUE(button(screen, 1111)->isVisible());
    press(button(screen, 1111));
    EXPECT_EQ(utils->getIntegerForKey("k6", 0), 14);
    EXPECT_EQ(utils->getIntegerForKey("hl111", 0), 1);
    ASSERT_NE(button(screen, 1111), nullptr);
    EXPECT_FALSE(button(screen, 1111)->isVisible());
    EXPECT_NE(button(screen, 3111), nullptr) << "the partner's research is open";
    EXPECT_NE(button(screen, 4111), nullptr) << "and its ability";
    int z = 0;
    LotteryTipLayer* reward = fwtest::findChild<LotteryTipLayer>(screen, &z);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(z, 100);
    EXPECT_EQ(reward->getExtra(), 111);

    reward->removeFromParent();
    EXPECT_EQ(guideSteps(screen), std::vector<int>{211});
    press(button(screen, HeroDetailLayer::CLOSE_TAG));
    runFrames(1);
    EXPECT_EQ(fwtest::findChild<HeroDetailLayer>(scene), nullptr);
    EXPECT_EQ(guideSteps(scene), std::vector<int>{212});
    EXPECT_EQ(utils->getIntegerForKey("k6", 0), 15);
}

// The tutorial's free unlock is the first hero's partner form: another hero's unlock pressed while
// the tutorial runs gives that form too and leaves the pressed hero to be won by a video.
TEST_F(HeroDetailLayerTest, TheTutorialsFreeUnlockIsAlwaysTheFirstPartnerForm) {
    utils->unlockLevel(105); // hero 12 joins at 104: its unlock can be pressed
    utils->setIntegerForKey("k6", 11);
    HeroDetailLayer* screen = open();
    removeTutorial(screen);
    press(button(screen, 12));
    ZyButton* unlock = button(screen, 1012);
    ASSERT_NE(unlock, nullptr);
    ASSERT_TRUE(unlock->isEnabled());
    press(unlock);
    EXPECT_EQ(utils->getIntegerForKey("k6", 0), 14);
    EXPECT_EQ(utils->getIntegerForKey("hl12", 0), 0) << "no hero but the tutorial's comes free";
    EXPECT_EQ(utils->getIntegerForKey("hl111", 0), 1);
    LotteryTipLayer* reward = fwtest::findChild<LotteryTipLayer>(screen);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getExtra(), 111);
}

TEST_F(HeroDetailLayerTest, AVideoUnlocksAHeroOnlyWhenWatchedToTheEnd) {
    utils->unlockLevel(105);
    int videoResult = 1;
    bool ready = false;
    kelno::ad::ADManager::setScriptedNetwork(
        {[&ready](const std::string& position) { return ready && position == "unlock_hero_gift"; },
         [&videoResult](const std::string&, kelno::ad::AdResultCallback done) { done(nullptr, videoResult); }});
    HeroDetailLayer* screen = open();
    press(button(screen, 12));
    for (bool videoReady : {false, true}) {
        ready = videoReady;
        press(button(screen, 1012));
        runFrames(2);
        EXPECT_EQ(utils->isHeroUnlocked(12), 0);
        EXPECT_NE(fwtest::findChild<tower::Toast>(scene), nullptr) << "video ready " << videoReady;
        scene->removeChild(fwtest::findChild<tower::Toast>(scene));
    }
    videoResult = 0;
    press(button(screen, 1012));
    runFrames(2);
    EXPECT_EQ(utils->isHeroUnlocked(12), 1);
    LotteryTipLayer* reward = fwtest::findChild<LotteryTipLayer>(screen);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getExtra(), 12);
    EXPECT_TRUE(guidetest::findTag(screen->getChildByTag(HeroDetailLayer::HERO_BAR_TAG), 12)->getChildren().empty());
}

TEST_F(HeroDetailLayerTest, RedMarksShowWhereAnOwnedHeroCanBeUpgraded) {
    const int firstCost = ConfigData::getInstance()->getTowerUpgradeInfo(11).list5.front();
    utils->setIntegerForKey("hl111", 1);
    utils->setPigCoins(firstCost);
    HeroDetailLayer* screen = open();
    Node* bar = screen->getChildByTag(HeroDetailLayer::HERO_BAR_TAG);
    EXPECT_NE(bar->getChildByTag(11)->getChildByTag(HeroDetailLayer::RED_POINT_TAG), nullptr);
    EXPECT_EQ(bar->getChildByTag(12)->getChildByTag(HeroDetailLayer::RED_POINT_TAG), nullptr) << "not owned";
    utils->addPigCoins(-1, 0); // spent elsewhere: message 10
    EXPECT_EQ(bar->getChildByTag(11)->getChildByTag(HeroDetailLayer::RED_POINT_TAG), nullptr);
}

// The close button at the top right and the pig-coin and gem counters on the title ribbon, on a phone
// (1136 points wide) and on a tablet (960), where the ribbon and the counters come nearer the close
// button: between the gem counter's add button and the close button a finger finds room to tap
// either, and the two counters stand apart.
class HeroDetailLayerWidthTest : public HeroDetailLayerTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        HeroDetailLayerTest::SetUp();
        if (!IsSkipped() && GetParam()) {
            useTabletScreen();
            scene = runEmptyScene();
        }
    }
};

TEST_P(HeroDetailLayerWidthTest, TheCloseButtonStandsClearOfTheCounters) {
    // Room a fingertip needs between two things it taps.
    constexpr float TAP_ROOM = 16;
    ASSERT_EQ(Director::getInstance()->getVisibleSize().width, GetParam() ? 960 : 1136);
    HeroDetailLayer* screen = open();
    removeTutorial(screen);
    Node* close = screen->getChildByTag(HeroDetailLayer::CLOSE_TAG);
    ASSERT_NE(close, nullptr);
    auto counter = [](CurrencyWidget* widget) {
        EXPECT_NE(widget, nullptr);
        Node* frame = widget != nullptr ? widget->getChildByTag(CurrencyWidget::FRAME_TAG) : nullptr;
        EXPECT_NE(frame, nullptr);
        return frame != nullptr ? fwtest::screenBox(frame) : Rect::ZERO;
    };
    // The counters ride on the title ribbon.
    Node* ribbon = nullptr;
    for (Node* child : screen->getChildren()) {
        if (fwtest::findChild<GemWidget>(child) != nullptr) {
            ribbon = child;
        }
    }
    ASSERT_NE(ribbon, nullptr) << "no gem counter on the screen's pictures";
    const Rect pigCoins = counter(fwtest::findChild<PigCoinWidget>(ribbon));
    const Rect gems = counter(fwtest::findChild<GemWidget>(ribbon));
    const Rect closeBox = fwtest::screenBox(close);
    EXPECT_GE(closeBox.getMinX() - gems.getMaxX(), TAP_ROOM)
        << "the gem counter " << fwtest::describe(gems) << ", the close button " << fwtest::describe(closeBox);
    EXPECT_GE(gems.getMinX() - pigCoins.getMaxX(), 0.0f)
        << "the pig coins " << fwtest::describe(pigCoins) << ", the gems " << fwtest::describe(gems);
}

INSTANTIATE_TEST_SUITE_P(BothWidths, HeroDetailLayerWidthTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tablet" : "Phone"; });

} // namespace
