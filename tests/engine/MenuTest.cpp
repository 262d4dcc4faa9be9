/*
 * Tests Menu and its item types through a headless harness that runs a scene and injects taps and
 * touch phases at window coordinates. The MenuTest fixture loads sprite frames from
 * sheet_format2.plist, runs an empty scene and steps one frame, so tests only add their menus to
 * scene. itemAt builds sprite items whose callback increments a counter owned by the test. Catcher
 * sits under a menu to reveal whether a touch was swallowed or passed on.
 */
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace drawtest;

namespace {

class MenuTest : public HeadlessDrawTest {
protected:
    void SetUp() override {
        HeadlessDrawTest::SetUp();
        // Frames must be cached before image() looks them up by name.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet_format2.plist");
        scene = Scene::create();
        harness->runWithScene(scene);
        harness->step();
    }
    Sprite* image(const char* frame) { return Sprite::createWithSpriteFrameName(frame); }
    /** A sprite item 32 x 32 centred at (x, y) in the window. */
    MenuItemSprite* itemAt(float x, float y, int* calls) {
        auto* item =
            MenuItemSprite::create(image("solid_red.png"), image("semi_white.png"), [calls](Ref*) { ++*calls; });
        item->setPosition(x, y);
        return item;
    }
    Scene* scene = nullptr;
};

/** A layer that records whether a touch reached it (below the menu). */
class Catcher : public Layer {
public:
    CREATE_FUNC(Catcher);
    bool init() override {
        Layer::init();
        auto* listener = EventListenerTouchOneByOne::create();
        // Returning true claims the touch for this listener; began counts only touches that
        // reached it.
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++began;
            return true;
        };
        // Scene-graph priority orders listeners by draw order, so the menu added at z 1 sees a
        // touch before this layer.
        _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    int began = 0;
};

} // namespace

TEST_F(MenuTest, AMenuSitsAtTheWindowCentreAndItsItemsAreCentredOnIt) {
    Menu* menu = Menu::create();
    // With the anchor ignored, the menu's position is its lower-left corner at the window centre
    // (568, 320), and items at (0, 0) appear there.
    EXPECT_EQ(menu->getPosition(), Vec2(568, 320));
    EXPECT_EQ(menu->getContentSize(), Size(1136, 640));
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    int calls = 0;
    MenuItemSprite* item = itemAt(0, 0, &calls);
    menu->addChild(item);
    scene->addChild(menu);
    harness->tap(Vec2(568, 320));
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, ATapOnAnItemCallsItOnceAndIsSwallowed) {
    Catcher* below = Catcher::create();
    scene->addChild(below);
    int calls = 0;
    Menu* menu = Menu::create(itemAt(100, 100, &calls), nullptr);
    // At the origin, item positions become window coordinates.
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu, 1);
    // The item covers 84..116 on both axes, so (110, 90) is inside it.
    harness->tap(Vec2(110, 90));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(below->began, 0);
    harness->tap(Vec2(300, 300)); // no item there: the touch goes on
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(below->began, 1);
}

TEST_F(MenuTest, TheSelectedImageShowsOnlyWhileHeldAndMovingOffCancels) {
    int calls = 0;
    MenuItemSprite* item = itemAt(100, 100, &calls);
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu);
    harness->touchBegan(Vec2(100, 100));
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    // Moving off deselects without ending the touch; releasing outside calls nothing.
    harness->touchMoved(Vec2(400, 400));
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    harness->touchEnded(Vec2(400, 400));
    EXPECT_EQ(calls, 0);
    // Back in before the release: pressed again and called.
    harness->touchBegan(Vec2(100, 100));
    harness->touchMoved(Vec2(400, 400));
    // Returning inside selects the item again, and releasing there calls it.
    harness->touchMoved(Vec2(105, 105));
    harness->touchEnded(Vec2(105, 105));
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, DisabledItemsDisabledMenusAndHiddenAncestorsTakeNoTouch) {
    int calls = 0;
    MenuItemSprite* item = itemAt(100, 100, &calls);
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2::ZERO);
    Node* holder = Node::create();
    holder->addChild(menu);
    scene->addChild(holder);
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<void()> reset;
    } cases[] = {
        {"item disabled", [&] { item->setEnabled(false); }, [&] { item->setEnabled(true); }},
        {"item hidden", [&] { item->setVisible(false); }, [&] { item->setVisible(true); }},
        {"menu disabled", [&] { menu->setEnabled(false); }, [&] { menu->setEnabled(true); }},
        {"menu hidden", [&] { menu->setVisible(false); }, [&] { menu->setVisible(true); }},
        {"ancestor hidden", [&] { holder->setVisible(false); }, [&] { holder->setVisible(true); }},
    };
    // Each case is set, tapped and reset. The final tap after all resets shows the item still
    // works, so every refusal came from its own case.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        harness->tap(Vec2(100, 100));
        EXPECT_EQ(calls, 0);
        c.reset();
    }
    harness->tap(Vec2(100, 100));
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, AnItemMayRemoveItsMenuInItsCallback) {
    Menu* menu = nullptr;
    auto* item = MenuItemSprite::create(image("solid_red.png"), image("semi_white.png"),
                                        [&menu](Ref*) { menu->removeFromParent(); });
    item->setPosition(100, 100);
    menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu);
    harness->tap(Vec2(100, 100));
    // The menu left its parent during its own touch handling, and the next step must still run.
    EXPECT_EQ(menu->getParent(), nullptr);
    harness->step();
}

TEST_F(MenuTest, TheFrontItemWinsWhereItemsOverlap) {
    int back = 0, front = 0;
    MenuItemSprite* a = itemAt(100, 100, &back);
    // b is added after a and drawn in front. a covers x 84..116 and b covers 94..126, so x = 105
    // hits both.
    MenuItemSprite* b = itemAt(110, 100, &front);
    Menu* menu = Menu::create(a, b, nullptr);
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu);
    harness->tap(Vec2(105, 100));
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
}

TEST_F(MenuTest, ToggleStepsToTheNextItemBeforeItsCallback) {
    unsigned int seen = 99;
    MenuItemToggle* toggle = nullptr;
    // toggle is captured by reference and assigned before activate runs. The callback sees the
    // index already advanced: 0 to 1, then back to 0.
    toggle = MenuItemToggle::createWithCallback([&](Ref*) { seen = toggle->getSelectedIndex(); },
                                                MenuItemFont::create("On"), MenuItemFont::create("Off"), nullptr);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    toggle->activate();
    EXPECT_EQ(seen, 1u);
    toggle->activate();
    EXPECT_EQ(seen, 0u);
    // The toggle's size follows its selected item.
    EXPECT_EQ(toggle->getContentSize(), toggle->getSelectedItem()->getContentSize());
}

TEST_F(MenuTest, LabelItemsZoomWhileHeldAndGreyWhenDisabled) {
    MenuItemLabel* item = MenuItemLabel::create(Label::createWithSystemFont("Close", "Arial", 20));
    scene->addChild(Menu::create(item, nullptr));
    EXPECT_EQ(item->getString(), "Close");
    item->selected();
    harness->runFrames(10);
    // After ten frames the zoom action has reached 1.2; unselecting returns the scale to 1.0.
    EXPECT_FLOAT_EQ(item->getScale(), 1.2f);
    item->unselected();
    harness->runFrames(10);
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    item->setEnabled(false);
    EXPECT_EQ(item->getLabel()->getColor(), Color3B(126, 126, 126));
    item->setEnabled(true);
    EXPECT_EQ(item->getLabel()->getColor(), Color3B::WHITE);

    MenuItemFont* font = MenuItemFont::create("Close");
    EXPECT_EQ(font->getFontNameObj(), "Marker Felt");
    EXPECT_EQ(font->getFontSizeObj(), 32);
    EXPECT_GT(font->getContentSize().height, 32);
}

TEST_F(MenuTest, ItemsCascadeTheirOpacityToTheirImages) {
    int calls = 0;
    MenuItemSprite* item = itemAt(100, 100, &calls);
    scene->addChild(Menu::create(item, nullptr));
    item->setOpacity(100);
    EXPECT_EQ(item->getNormalImage()->getDisplayedOpacity(), 100);
    // Opacity cascades to the displayed value of the image, while the image's own opacity stays
    // 255.
    EXPECT_EQ(item->getNormalImage()->getOpacity(), 255);
}

TEST_F(MenuTest, ImageItemsNeedTheirNormalImage) {
    // A missing normal image refuses the item. The size is taken from the normal image, not the
    // selected one.
    EXPECT_EQ(MenuItemImage::create("missing.png", "sheet.png"), nullptr);
    MenuItemImage* item = MenuItemImage::create("sub/other.png", "sheet.png");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(16, 8));
}

TEST_F(MenuTest, AlignmentStacksItemsAroundTheCentre) {
    int calls = 0;
    MenuItemSprite* a = itemAt(0, 0, &calls);
    MenuItemSprite* b = itemAt(0, 0, &calls);
    Menu* menu = Menu::create(a, b, nullptr);
    menu->alignItemsVertically(); // 32 + 5 + 32 high
    // Vertical stacking is 32 + 5 + 32 = 69 high. Half is 34.5, so a's centre is at 34.5 - 16 =
    // 18.5 and b's mirrors it.
    EXPECT_EQ(a->getPosition(), Vec2(0, 18.5f));
    EXPECT_EQ(b->getPosition(), Vec2(0, -18.5f));
    menu->alignItemsHorizontallyWithPadding(10);
    // 32 + 10 + 32 = 74 wide. Half is 37, so a's centre is at -37 + 16 = -21.
    EXPECT_EQ(a->getPosition(), Vec2(-21, 0));
    EXPECT_EQ(b->getPosition(), Vec2(21, 0));
}
