// The self-removing toast in its two styles.
#include "FrameworkFixture.h"

#include "Toast.h"
#include "Zy_Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

USING_NS_CC;

namespace {

// Each test starts from the built bundle, which supplies the toasts' pictures, and an empty
// running scene. ToastWithoutPicturesTest below skips the bundle to cover the missing-picture
// case.
class ToastTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        useBuiltBundle();
        scene = runEmptyScene();
    }
    Scene* scene = nullptr;
};

// Style 3 is the strip. It stands at x 568, half the phone's 1136-point width, and y 50. Its
// LayerColor is drawn at opacity 200 and shifted left by half its width so it is centred on the
// toast. It is 20 points wider than its label. With a stay of 1.5 s, the toast is still attached
// 1.85 s after it starts and is gone 0.1 s later.
TEST_F(ToastTest, TheStripStaysForItsTimeAndTheFades) {
    tower::Toast* toast = tower::Toast::create("Saved", 1.5f, 3, Vec2::ZERO);
    ASSERT_NE(toast, nullptr);
    scene->addChild(toast, tower::Toast::Z_ORDER);
    EXPECT_EQ(toast->getPosition(), Vec2(568, 50));
    EXPECT_EQ(toast->getOpacity(), 255);
    ASSERT_EQ(toast->getChildrenCount(), 1u);
    auto* strip = dynamic_cast<LayerColor*>(toast->getChildren().at(0));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getOpacity(), 200);
    EXPECT_FLOAT_EQ(strip->getPositionX(), -strip->getContentSize().width / 2);
    auto* label = dynamic_cast<Label*>(strip->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(strip->getContentSize().width, label->getContentSize().width + 20);
    // A zero-length frame first, so the timed runs below count from the toast's start.
    harness->step(0.0f);
    runFor(1.85f);
    EXPECT_EQ(toast->getParent(), scene);
    runFor(0.1f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Style 0 is the box. At Vec2::ZERO it goes to the screen centre (568, 320); any other place is
// used as given. The toast itself starts fully transparent. After 0.4 s it is opaque and has moved
// 120 points down. It has removed itself by 2.2 s.
TEST_F(ToastTest, TheBoxSitsAtTheCentreOrWhereItIsPut) {
    tower::Toast* centred = tower::Toast::create("Hello", 1.5f, 0, Vec2::ZERO);
    tower::Toast* placed = tower::Toast::create("Hello", 1.5f, 0, Vec2(300, 200));
    scene->addChild(centred, tower::Toast::Z_ORDER);
    scene->addChild(placed, tower::Toast::Z_ORDER);
    ASSERT_EQ(centred->getChildrenCount(), 1u);
    Node* box = centred->getChildren().at(0);
    EXPECT_EQ(box->getPosition(), Vec2(568, 320));
    EXPECT_EQ(placed->getChildren().at(0)->getPosition(), Vec2(300, 200));
    EXPECT_EQ(box->getChildrenCount(), 2u); // the star and the text
    EXPECT_EQ(centred->getOpacity(), 0);
    runFor(0.4f);
    EXPECT_EQ(centred->getOpacity(), 255);
    EXPECT_FLOAT_EQ(centred->getPositionY(), -120);
    runFor(1.8f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Styles other than 0 and 3 build no children and never remove themselves, so the toast is still
// attached after 3 s.
TEST_F(ToastTest, OtherStylesShowNothing) {
    tower::Toast* toast = tower::Toast::create("x", 1.5f, 1, Vec2(10, 10));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getChildrenCount(), 0u);
    scene->addChild(toast);
    runFor(3.0f);
    EXPECT_EQ(toast->getParent(), scene);
}

// The screen box of a node as the player sees it.
Rect onScreen(Node* node) {
    const Size size = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace(Vec2::ZERO), b = node->convertToWorldSpace(Vec2(size.width, size.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The 0.01-point slack absorbs float rounding from the world-space conversions, so touching edges
// still count as inside.
bool holds(const Rect& outer, const Rect& inner) {
    return inner.getMinX() >= outer.getMinX() - 0.01f && inner.getMaxX() <= outer.getMaxX() + 0.01f &&
           inner.getMinY() >= outer.getMinY() - 0.01f && inner.getMaxY() <= outer.getMaxY() + 0.01f;
}

// Used only to make failure messages readable.
std::string describe(const Rect& r) {
    return "(" + std::to_string(r.getMinX()) + ", " + std::to_string(r.getMinY()) + ") - (" +
           std::to_string(r.getMaxX()) + ", " + std::to_string(r.getMaxY()) + ")";
}

// Every text the game shows as a toast, on the phone's screen and the tablet's: the text stays
// inside its box or strip, and the box or strip on the screen. A reply of the code server is
// shown as it comes, so a long one is among them.
TEST_F(ToastTest, EveryToastTextFitsItsBoxOnBothScreens) {
    struct Case {
        const char* key; // a text-table key, or the text itself when text is set
        int style;
        bool text;
    };
    // A long run of a wide glyph stresses the width limit of both styles.
    const std::string longReply(260, 'w');
    const Case cases[] = {
        {"tip_clear_all_barrier", 0, false}, {"tip_protege_unhurt", 0, false}, {"play_video_error", 3, false},
        {"play_video_error2", 3, false},     {"loginawardagain", 3, false},    {"no_more_free_gem_this_day", 3, false},
        {"acceptuseragreement", 3, false},   {"neterror", 3, false},           {"cdkey_error", 3, false},
        {"pay_balance_full", 3, false},      {longReply.c_str(), 3, true},     {longReply.c_str(), 0, true},
    };
    // The harness is rebuilt for each width with frame size equal to design size and EXACT_FIT, so
    // one design point is one screen point: 1136 for the phone, 960 for the tablet.
    for (const float width : {1136.0f, 960.0f}) {
        harness.reset();
        HeadlessHarness::Config config;
        config.frameSize = config.designSize = Size(width, 640);
        config.policy = ResolutionPolicy::EXACT_FIT;
        harness = std::make_unique<HeadlessHarness>(config);
        scene = runEmptyScene();
        const Rect screen(0, 0, width, 640);
        for (const Case& c : cases) {
            const std::string text = c.text ? c.key : Zy_Utils::getInstance()->getText(c.key);
            SCOPED_TRACE(std::string(c.text ? "a long reply" : c.key) + " at width " + std::to_string(width));
            ASSERT_FALSE(text.empty());
            // The battle's tips come down from the top edge; the others stand at the default place.
            const Vec2 place = c.style == 0 ? Vec2(width / 2, 640) : Vec2::ZERO;
            tower::Toast* toast = tower::Toast::create(text, 1.5f, c.style, place);
            ASSERT_NE(toast, nullptr);
            scene->addChild(toast, tower::Toast::Z_ORDER);
            ASSERT_EQ(toast->getChildrenCount(), 1u);
            Node* box = toast->getChildren().at(0);
            auto* label = findKind<Label>(box);
            ASSERT_NE(label, nullptr);
            const Rect boxRect = onScreen(box), textRect = onScreen(label);
            EXPECT_TRUE(holds(boxRect, textRect)) << "text " << describe(textRect) << " box " << describe(boxRect);
            // Only the horizontal extent is tested against the screen. The box's vertical span is
            // replaced by the full height, because a style-0 tip placed at y 640 need not lie
            // inside vertically.
            const Rect across(boxRect.getMinX(), 0, boxRect.size.width, 640);
            EXPECT_TRUE(holds(screen, across)) << "box " << describe(boxRect);
            // Removing each toast keeps the scene from collecting one per case.
            toast->removeFromParent();
        }
    }
}

// Without useBuiltBundle the box picture cannot be loaded.
class ToastWithoutPicturesTest : public fwtest::FrameworkTest {};

// The box style builds no children when its picture is missing, yet it still removes itself: it is
// attached at 2.0 s and gone by 2.2 s.
TEST_F(ToastWithoutPicturesTest, ABoxToastWhosePictureIsMissingStillGoesAway) {
    Scene* scene = runEmptyScene();
    tower::Toast* toast = tower::Toast::create("Hello", 1.5f, 0, Vec2::ZERO);
    ASSERT_NE(toast, nullptr);
    scene->addChild(toast, tower::Toast::Z_ORDER);
    EXPECT_EQ(toast->getChildrenCount(), 0u);
    harness->step(0.0f);
    runFor(2.0f);
    EXPECT_EQ(toast->getParent(), scene);
    runFor(0.2f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

} // namespace
