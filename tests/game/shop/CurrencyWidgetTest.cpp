// The currency widgets: the shown number counts towards a new balance one step per 0.01 s (pig
// coins in larger steps), only while the widget is in the scene, and the add button opens the
// currency's quick shop.
#include "ShopFixture.h"
#include "framework/DrawnBox.h"

#include "GemWidget.h"
#include "PigCoinWidget.h"
#include "QuickPigCoinShopLayer.h"
#include "QuickShopLayer.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {

// A fixture that places widgets in the fixture's scene, reads their shown text and drives the
// harness clock by hand, so each test decides exactly how much counting time passes.
class CurrencyWidgetTest : public shoptest::ShopTest {
protected:
    template <typename Widget>
    Widget* place(int layout = 0) {
        Widget* widget = Widget::create(layout);
        scene->addChild(widget);
        // One frame is run so the widget already shows its balance when the caller first reads it;
        // the gem test expects "50" right after placing.
        runFrames(1);
        return widget;
    }
    std::string shown(CurrencyWidget* widget) {
        Node* frame = widget->getChildByTag(CurrencyWidget::FRAME_TAG);
        // Gives an empty string when the frame is absent, so the comparison fails instead of
        // dereferencing null.
        return frame != nullptr ? widgetText(frame->getChildByTag(CurrencyWidget::NUMBER_TAG)) : "";
    }
    // The restart runs in the next frame; the frame after it starts the tick's clock.
    void letCountingStart() {
        // Zero-length steps advance frames without adding counting time, so the first countSteps
        // tick is the first 0.01 s counted.
        harness->step(0.0f);
        harness->step(0.0f);
    }
    // Runs 0.01 s ticks one at a time and records each shown number.
    std::vector<int> countSteps(CurrencyWidget* widget, int ticks) {
        std::vector<int> numbers;
        for (int i = 0; i < ticks; ++i) {
            harness->step(0.01f);
            // Reads the widget's number, not its label, so each tick's value is recorded even
            // before the text is redrawn.
            numbers.push_back(widget->getDisplayedNumber());
        }
        return numbers;
    }
};

TEST_F(CurrencyWidgetTest, GemsCountUpOneAtATimeThenStop) {
    Zy_Utils::getInstance()->setCoins(50);
    GemWidget* widget = place<GemWidget>();
    EXPECT_EQ(shown(widget), "50");
    // The balance changes after the widget is in the scene, so the widget has to notice the change
    // itself.
    Zy_Utils::getInstance()->addCoins(20, 0);
    letCountingStart();
    // Twenty ticks count from 50 to 70; the five extra ticks show that the count stops at 70.
    const std::vector<int> numbers = countSteps(widget, 25);
    for (int i = 0; i < 20; ++i) {
        // Tick i shows 51 + i, so tick 0 shows 51 and tick 19 shows 70.
        EXPECT_EQ(numbers[static_cast<std::size_t>(i)], 51 + i);
    }
    EXPECT_EQ(numbers.back(), 70);
    EXPECT_EQ(shown(widget), "70");
}

TEST_F(CurrencyWidgetTest, PigCoinsCountInAStepOfAHundredFiftiethThatDropsToOneNearTheEnd) {
    struct Case {
        int from;
        int change;
        int firstStep;
    };
    // For example, +30000 moves 200 on the first tick (30000 / 150), +150 moves 1, and -100 counts
    // down by 1.
    for (const Case& c : {Case{50, 30000, 200}, Case{200, -100, -1}, Case{50, 150, 1}}) {
        Zy_Utils::getInstance()->setPigCoins(c.from);
        PigCoinWidget* widget = place<PigCoinWidget>();
        Zy_Utils::getInstance()->addPigCoins(c.change, 0);
        letCountingStart();
        const std::vector<int> numbers = countSteps(widget, 1);
        EXPECT_EQ(numbers[0] - c.from, c.firstStep) << c.change;
        // 4 s is 400 ticks, well past the roughly 350 ticks the large case needs to finish.
        runFor(4.0f);
        EXPECT_EQ(widget->getDisplayedNumber(), c.from + c.change);
        EXPECT_EQ(shown(widget), std::to_string(c.from + c.change));
        // Removed so that the next case's widget is the only one counting.
        widget->removeFromParent();
    }
    // Near the end of the large count the step is 1.
    Zy_Utils::getInstance()->setPigCoins(50);
    PigCoinWidget* widget = place<PigCoinWidget>();
    Zy_Utils::getInstance()->addPigCoins(30000, 0);
    letCountingStart();
    std::vector<int> numbers = countSteps(widget, 160);
    // After 149 ticks of 200 the number is 50 + 29800 = 29850. With 200 left, tick 149 adds only
    // 1.
    EXPECT_EQ(numbers[148], 29850);
    EXPECT_EQ(numbers[149], 29851);
}

TEST_F(CurrencyWidgetTest, AChangeWhileOutOfTheSceneIsNotSeen) {
    Zy_Utils::getInstance()->setCoins(50);
    GemWidget* widget = GemWidget::create(1);
    // The widget is kept alive by hand while it is outside any parent, and the balance changes
    // during that time.
    widget->retain();
    Zy_Utils::getInstance()->addCoins(10, 0);
    scene->addChild(widget);
    widget->release();
    // Half a second is 50 ticks, more than the 10 steps this change would take if it were seen.
    runFor(0.5f);
    EXPECT_EQ(widget->getDisplayedNumber(), 50);
    EXPECT_EQ(shown(widget), "50");
}

// On the research and hero screens (layout 1) a five-digit balance ("37050") stands clear of the plus
// at the counter's right end; it ran into it.
TEST_F(CurrencyWidgetTest, AFiveDigitBalanceStandsClearOfThePlus) {
    // The least gap, in pixels, between the number's right edge and the plus's left edge.
    constexpr float LEAST_GAP = 4;
    Zy_Utils::getInstance()->setPigCoins(37050);
    // 99999 gives the gem widget a five-digit number too.
    Zy_Utils::getInstance()->setCoins(99999);
    fwtest::Pictures pictures;
    for (CurrencyWidget* widget : std::vector<CurrencyWidget*>{place<PigCoinWidget>(1), place<GemWidget>(1)}) {
        Node* frame = widget->getChildByTag(CurrencyWidget::FRAME_TAG);
        ASSERT_NE(frame, nullptr);
        auto* number = dynamic_cast<Label*>(frame->getChildByTag(CurrencyWidget::NUMBER_TAG));
        ASSERT_NE(number, nullptr);
        SCOPED_TRACE(number->getString());
        Sprite* plus = nullptr;
        for (Node* child : frame->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            // The plus is found by its sprite frame. If several children match, the last one is
            // used.
            if (sprite != nullptr && sprite->getSpriteFrame() == SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                                                     "gamelayer_add_nomal.png")) {
                plus = sprite;
            }
        }
        ASSERT_NE(plus, nullptr);
        ASSERT_EQ(number->getString().size(), 5u);
        const Rect numberBox = fwtest::drawnCharMapBox(number, 16, 23, '/', pictures);
        const Rect plusBox = fwtest::drawnBox(plus, pictures);
        EXPECT_GE(plusBox.getMinX(), numberBox.getMaxX() + LEAST_GAP)
            << "the number " << fwtest::describe(numberBox) << ", the plus " << fwtest::describe(plusBox);
        // Removed so that the next widget is measured alone in the scene.
        widget->removeFromParent();
    }
}

TEST_F(CurrencyWidgetTest, TheAddButtonOpensTheCurrencysQuickShop) {
    for (int layout : {0, 1}) {
        GemWidget* gems = place<GemWidget>(layout);
        // The two widgets are placed far apart so a tap on one frame cannot reach the other.
        gems->setPosition(Vec2(100, 600));
        PigCoinWidget* pigs = place<PigCoinWidget>(layout);
        pigs->setPosition(Vec2(500, 600));
        tapNode(gems->getChildByTag(CurrencyWidget::FRAME_TAG));
        int z = 0;
        // findChild also reports the shop's z order through z.
        auto* quick = fwtest::findChild<QuickShopLayer>(scene, &z);
        ASSERT_NE(quick, nullptr) << layout;
        EXPECT_EQ(z, CurrencyWidget::QUICK_SHOP_Z);
        quick->removeFromParent();
        tapNode(pigs->getChildByTag(CurrencyWidget::FRAME_TAG));
        auto* pigShop = fwtest::findChild<QuickPigCoinShopLayer>(scene, &z);
        ASSERT_NE(pigShop, nullptr) << layout;
        EXPECT_EQ(z, CurrencyWidget::QUICK_SHOP_Z);
        pigShop->removeFromParent();
        // Both widgets are removed so that the next layout starts from an empty scene.
        gems->removeFromParent();
        pigs->removeFromParent();
    }
}

} // namespace
