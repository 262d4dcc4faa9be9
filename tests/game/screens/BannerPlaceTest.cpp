// Where the banner ad stands on every screen that opens one, with the built art, the shipped ad
// configuration and its simulated networks, on a phone (1136 points wide) and on a tablet (960): the
// strip covers no button the player can press there, but for the buttons a screen's own layout puts
// under it, which still take their taps through the strip, and stand where the local server's web
// banner in the same frame paints nothing. The hero and research screens keep the
// level choice's banner hidden while they are open, also after a dialog has come and gone over them.
#include "ScreenFixture.h"

#include "BeforeGameLayer.h"
#include "ChooseLayer.h"
#include "HeroDetailLayer.h"
#include "KelnoServer.h"
#include "LayerManager.h"
#include "TimeLimitGiftLayer.h"
#include "TowerDetailLayer.h"
#include "ZySpriteButton.h"
#include "Zy_Utils.h"

#include "kelno/ad/ADManager.h"
#include "kelno/ad/ADManagerImpl.h"
#include "kelno/core/ServiceClock.h"
#include "kelno/pay/PayManager.h"
#include "kelno/pay/PayManagerImplApple.h"
#include "kelno/view/OverlayView.h"
#include "kelno/view/ViewHost.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

using kelno::view::ViewHost;
using screentest::ScreenTest;

// Past the shipped configuration's start delay of the banner.
constexpr std::int64_t LATER_NANOS = 400LL * 1000000000LL;

struct Control {
    Rect box;
    Node* node;
};

std::string describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.getMinX())) + ", " + std::to_string(static_cast<int>(r.getMinY())) +
           ") - (" + std::to_string(static_cast<int>(r.getMaxX())) + ", " +
           std::to_string(static_cast<int>(r.getMaxY())) + ")";
}

class BannerPlaceTest : public ScreenTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (tablet()) {
            useTabletScreen();
        }
        useBuiltBundle();
        // The shipped fee table: every gift box of the level choice has its price.
        kelno::pay::PayManagerImplApple::destroyInstance();
        kelno::pay::PayManager::init();
        kelno::ServiceClock::setSteadyNanosSource([this]() { return m_steady; });
        // Every chance draw comes out 0: a position past its delay always opens.
        kelno::ad::ADManagerImpl::setRandomSource([]() { return 0; });
        Zy_Utils* utils = Zy_Utils::getInstance();
        utils->loadToday();
        // The day's offers were taken and the lessons are done: no dialog opens by itself.
        utils->setIntegerForKey("k11", utils->getToday());
        utils->setIntegerForKey("k31", utils->getToday());
        utils->setIntegerForKey("k13", 1);
        utils->setIntegerForKey("k5", 1);
        utils->setIntegerForKey("k6", 15);
        utils->setIntegerForKey("k8", 15);
        utils->setIntegerForKey("k17", 106);
        utils->setCurLevel(105);
        runEmptyScene();
        // The game's start: the ad manager reads the shipped configuration and its networks load.
        kelno::ad::ADManager::init();
        ASSERT_FALSE(kelno::ad::ADManagerImpl::current()->getPositions().empty());
        m_steady = LATER_NANOS;
        runFor(2.0f);
    }
    void TearDown() override {
        kelno::ad::ADManagerImpl::setRandomSource(nullptr);
        kelno::ServiceClock::setSteadyNanosSource(nullptr);
        ScreenTest::TearDown();
    }
    bool tablet() const { return GetParam(); }
    float width() const { return tablet() ? 960.0f : 1136.0f; }

    // Every control below the node that a tap would reach: sprite buttons that take touches and menu
    // items that are enabled, each shown with every node above it.
    static void collectControls(Node* node, std::vector<Control>& out) {
        if (!node->isVisible()) {
            return;
        }
        if (auto* button = dynamic_cast<ZySpriteButton*>(node)) {
            if (button->isEnabled() && button->isTouchEnabled()) {
                out.push_back({worldRect(node), node});
            }
        } else if (auto* item = dynamic_cast<MenuItem*>(node)) {
            if (item->isEnabled()) {
                out.push_back({worldRect(node), node});
            }
        }
        for (Node* child : node->getChildren()) {
            collectControls(child, out);
        }
    }

    // The banner strips on the screen, in design points.
    static std::vector<Rect> bannersShown() {
        std::vector<Rect> shown;
        for (kelno::view::OverlayView* view : ViewHost::findViews("banner")) {
            if (view->isVisible()) {
                shown.push_back(ViewHost::toDesign(view->getFrame()));
            }
        }
        return shown;
    }

    // What the player has in front: the screen, or the dialog over it.
    Node* enterScreenWithBanner(const std::string& screen) {
        if (screen == "main menu") {
            enterScreen(LayerManager::SCREEN_MAIN, -1);
        } else if (screen == "level choice") {
            // Entered as after a battle: without the zoom from the main menu, its buttons live at once.
            Zy_Utils::getInstance()->setIntegerForKey("k13", 1);
            enterScreen(LayerManager::SCREEN_CHOOSE, -1);
        } else {
            Node* dialog = BeforeGameLayer::create();
            Director::getInstance()->getRunningScene()->addChild(dialog, 5);
            runFor(2.0f);
            return dialog;
        }
        runFor(2.0f);
        return LayerManager::getInstance()->getCurrentLayer();
    }

private:
    std::int64_t m_steady = 0;
};

// A control that the screen's own layout puts where the banner stands, with what its tap brings.
struct UnderBanner {
    int tag;
    std::function<bool(Node* front)> answered;
};

TEST_P(BannerPlaceTest, EachScreensBannerCoversNoControlAndAControlUnderItStillTakesItsTap) {
    const auto giftDialogOpen = [](Node* front) { return fwtest::findChild<TimeLimitGiftLayer>(front) != nullptr; };
    const struct {
        const char* screen;
        std::vector<UnderBanner> under;
    } cases[] = {
        {"main menu", {}},
        // The pig-coin pack, the third of the gift boxes in the bottom left corner.
        {"level choice", {{ChooseLayer::TAG_GIFT_BOX + 3, giftDialogOpen}}},
        {"before-battle offers", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " at width " + std::to_string(static_cast<int>(width())));
        Node* front = enterScreenWithBanner(c.screen);
        ASSERT_NE(front, nullptr);
        const std::vector<Rect> banners = bannersShown();
        ASSERT_EQ(banners.size(), 1u) << "the screen's banner is shown";
        const Rect banner = banners.front();
        EXPECT_GE(banner.getMinX(), 0);
        EXPECT_LE(banner.getMaxX(), width());
        std::vector<Control> controls;
        collectControls(front, controls);
        ASSERT_FALSE(controls.empty());
        std::vector<Node*> covered;
        for (const Control& control : controls) {
            if (overlap(control.box, banner)) {
                covered.push_back(control.node);
            }
        }
        for (const UnderBanner& expected : c.under) {
            Node* node = front->getChildByTag(expected.tag);
            ASSERT_NE(node, nullptr) << "control " << expected.tag;
            ASSERT_TRUE(overlap(worldRect(node), banner)) << "control " << expected.tag << " is not under the banner";
            // Under the part of the frame where the local server's web banner paints nothing: the
            // game shows it there and takes its taps through that banner too.
            EXPECT_LE(worldRect(node).getMaxX(), banner.getMinX() + kelnoserver::AD_PAGE_CLEAR_LEFT * banner.size.width)
                << "control " << expected.tag << " is under the web banner's card";
            covered.erase(std::remove(covered.begin(), covered.end(), node), covered.end());
            // A tap on the strip where the control stands reaches it.
            const Rect box = worldRect(node);
            Rect inside;
            inside.origin = Vec2(std::max(box.getMinX(), banner.getMinX()), std::max(box.getMinY(), banner.getMinY()));
            inside.size = Size(std::min(box.getMaxX(), banner.getMaxX()) - inside.getMinX(),
                               std::min(box.getMaxY(), banner.getMaxY()) - inside.getMinY());
            harness->tap(Vec2(inside.getMidX(), inside.getMidY()));
            runFor(0.5f);
            EXPECT_TRUE(expected.answered(front)) << "control " << expected.tag << " took no tap through the banner";
        }
        for (Node* node : covered) {
            ADD_FAILURE() << "the banner " << describe(banner) << " covers a control at " << describe(worldRect(node))
                          << " (tag " << node->getTag() << ")";
        }
        front->removeFromParent();
        runFrames(1);
        kelno::ad::ADManager::closeAd("banner");
    }
}

// The hero and research screens over the level choice keep its banner hidden while they are open,
// also after a dialog (the pig-coin quick shop of their counter) has opened and closed over them;
// when they close, the banner is back.
TEST_P(BannerPlaceTest, TheHeroAndResearchScreensStayFreeOfTheBannerAfterADialogOverThem) {
    const struct {
        const char* name;
        std::function<Node*()> create;
    } panels[] = {
        {"hero screen", []() { return HeroDetailLayer::create(); }},
        {"research screen", []() { return TowerDetailLayer::create(); }},
    };
    enterScreenWithBanner("level choice");
    Layer* levelChoice = LayerManager::getInstance()->getCurrentLayer();
    ASSERT_EQ(bannersShown().size(), 1u);
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.name);
        Node* screen = panel.create();
        ASSERT_NE(screen, nullptr);
        levelChoice->addChild(screen, 165, 888889);
        runFor(2.0f);
        EXPECT_TRUE(bannersShown().empty()) << "when it opens";
        Node* shop = Zy_Utils::getInstance()->createPigCoinShop();
        ASSERT_NE(shop, nullptr);
        Director::getInstance()->getRunningScene()->addChild(shop, 1000);
        runFor(1.0f);
        shop->removeFromParent();
        runFor(2.0f);
        EXPECT_TRUE(bannersShown().empty()) << "after the quick shop over it has closed";
        screen->removeFromParent();
        runFor(2.0f);
        EXPECT_EQ(bannersShown().size(), 1u) << "after it has closed";
    }
}

INSTANTIATE_TEST_SUITE_P(BothWidths, BannerPlaceTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tablet" : "Phone"; });

} // namespace
