// What a player sees of the hero screen, the research screen and a tutorial step, each opened on the
// built resources with a fixed save and compared with its golden image.
#include "framework/FrameworkFixture.h"
#include "framework/GoldenImage.h"
#include "guide/GuideTestSupport.h"

#include "GuideLayer.h"
#include "HeroDetailLayer.h"
#include "LotteryTipLayer.h"
#include "TowerDetailLayer.h"
#include "Zy_Utils.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

const std::string DATA = std::string(TDGAME_SOURCE_DIR) + "/tests/game/guide/data/";

class GuideGoldenTest : public guidetest::BuiltBundleTest {
protected:
    void SetUp() override {
        BuiltBundleTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        guidetest::loadHeroAndEffectArmatures();
        // The same save for every picture.
        Zy_Utils* utils = Zy_Utils::getInstance();
        utils->setCoins(1280);
        utils->setPigCoins(36500);
        utils->unlockLevel(107);
        utils->setIntegerForKey("k6", 15);
        utils->setIntegerForKey("k8", 15);
        utils->setHeroUnlocked(12, 1);
        utils->setHeroUnlocked(2, 1);
        utils->setHeroUnlocked(3, 1);
        utils->setTowerLevel(11, 3);
        utils->setTowerLevel(1, 5);
        scene = runEmptyScene();
    }

    Scene* scene = nullptr;
};

TEST_F(GuideGoldenTest, TheHeroScreen) {
    scene->addChild(HeroDetailLayer::create(), 22);
    runFor(1.0f);
    fwtest::compareWithGolden(DATA, "hero_screen.png");
}

TEST_F(GuideGoldenTest, TheResearchScreen) {
    scene->addChild(TowerDetailLayer::create(), 22);
    runFor(1.0f);
    fwtest::compareWithGolden(DATA, "research_screen.png");
}

// The hint frame of the first building step over a coloured screen: the frame with its pictures
// and text, the dark mask with its spotlight over the first touch point, and the hand.
TEST_F(GuideGoldenTest, ATutorialHintFrameWithItsSpotlight) {
    scene->addChild(LayerColor::create(Color4B(60, 140, 70, 255)));
    GuideLayer* guide = GuideLayer::create(202);
    ASSERT_NE(guide, nullptr);
    scene->addChild(guide, 5, 1111);
    runFor(1.0f);
    fwtest::compareWithGolden(DATA, "tutorial_hint_frame.png");
}

// The result screen's pop-up after level 102's first win: Porcello's partner, whom his change of
// form brings into the fight (not a hero of his own), with its OK button shown after two seconds.
TEST_F(GuideGoldenTest, TheSecondFormsPopUpAfterLevel102) {
    scene->addChild(LayerColor::create(Color4B(60, 140, 70, 255)));
    scene->addChild(LotteryTipLayer::create(10, 1, 111), 10);
    runFor(2.5f);
    fwtest::compareWithGolden(DATA, "second_form_popup.png");
}

} // namespace
