// ui widgets without a layout file: touch claiming and swallowing, hidden and disabled ancestors,
// clipping parents, listeners that remove their widget, depth-first lookup, button states,
// scroll, list and page views, bars and sliders, text sizes.

#include <gtest/gtest.h>

#include <functional>

#include "cocos2d.h"
#include "ui/CocosGUI.h"

USING_NS_CC;
using namespace cocos2d::ui;

namespace {

// Each test builds one of these on its stack, so every test starts from freshly made file and
// sprite-frame singletons and a running scene of its own; all touches go through harness and all
// button events land in log.
struct WidgetWorld {
    WidgetWorld() {
        // The file singleton is rebuilt before its root and search paths are set, so paths left by
        // an earlier test do not change where these files are found.
        FileUtils::destroyInstance();
        // The macro is joined to the literal beside it, so it must expand to a string literal.
        FileUtils::getInstance()->setDefaultResourceRootPath(TDGAME_TEST_DATA_DIR "/formats/");
        FileUtils::getInstance()->setSearchPaths({});
        // Every picture loaded with TextureResType::PLIST in these tests is found by frame name in
        // this sheet; the 80x40 size the tests expect of a button comes from its "btn_normal.png"
        // frame.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("layout/shop/shop.plist");
        scene = Scene::create();
        // One step runs a frame after runWithScene, before any test sends a touch.
        harness.runWithScene(scene);
        harness.step();
    }
    ~WidgetWorld() {
        // The cache goes before the file singleton, reversing the order in which the constructor
        // used them.
        SpriteFrameCache::destroyInstance();
        FileUtils::destroyInstance();
    }
    /** A button of the 80x40 frames centred at position, recording its events into log. */
    Button* button(const std::string& name, const Vec2& position, Node* parent = nullptr) {
        // The three frame names are normal, pressed and disabled pictures; the test of button
        // states checks which of them is visible.
        Button* b =
            Button::create("btn_normal.png", "btn_pressed.png", "btn_disabled.png", Widget::TextureResType::PLIST);
        b->setName(name);
        b->setPosition(position);
        // Each event is logged as "name:kind", for example "buy:began", so a test compares the
        // exact order of events across several widgets.
        b->addTouchEventListener([this, name](Ref*, Widget::TouchEventType type) {
            // Indexed by the enum's integer value, so this order must follow the declared order of
            // TouchEventType.
            static const char* names[] = {"began", "moved", "ended", "canceled"};
            log.push_back(name + ":" + names[static_cast<int>(type)]);
        });
        // The click entry is logged after the touch listener's "ended" entry, so a tap inside
        // gives began, ended, click.
        b->addClickEventListener([this, name](Ref*) { log.push_back(name + ":click"); });
        (parent ? parent : scene)->addChild(b);
        // Returned unowned: the parent that added it keeps it alive.
        return b;
    }
    /** A plain listener behind everything that claims every touch. */
    void backstop() {
        // Its listener is tied to a plain node at z -100, below every widget in scene-graph order,
        // so it only sees a touch that no widget above swallowed; "backstop:began" in a log means
        // the touch went past them all.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            log.push_back("backstop:began");
            // Returning true claims the touch, which is what places "backstop:began" in the log.
            return true;
        };
        auto* node = Node::create();
        scene->addChild(node, -100);
        node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
    // Clears before and after, so the result holds only this tap's entries and the next test step
    // starts empty.
    std::vector<std::string> tap(const Vec2& p) {
        log.clear();
        harness.tap(p);
        // Copied before the second clear empties log.
        auto result = log;
        log.clear();
        return result;
    }
    HeadlessHarness harness;
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

} // namespace

// The button spans x 160 to 240 and y 180 to 220 around (200, 200).
TEST(Widget, ButtonTapsInsideClickAndSwallowOutsideTheyPass) {
    WidgetWorld world;
    world.backstop();
    Button* b = world.button("buy", Vec2(200, 200));
    EXPECT_EQ(b->getContentSize(), Size(80, 40));
    EXPECT_TRUE(b->isTouchEnabled());
    // (230, 215) lies inside both ranges, so the button claims and swallows the touch and the
    // backstop sees nothing.
    EXPECT_EQ(world.tap(Vec2(230, 215)), (Log{"buy:began", "buy:ended", "buy:click"}));
    EXPECT_EQ(world.tap(Vec2(241, 200)), (Log{"backstop:began"})); // just outside the 80 wide rectangle
    b->setSwallowTouches(false);
    // Not swallowed, the touch's began reaches both listeners before either sees the end, hence
    // backstop:began sits between buy:began and buy:ended.
    EXPECT_EQ(world.tap(Vec2(200, 200)), (Log{"buy:began", "backstop:began", "buy:ended", "buy:click"}));
}

TEST(Widget, ReleasingOutsideCancelsAndMovingBackHighlightsAgain) {
    WidgetWorld world;
    Button* b = world.button("buy", Vec2(200, 200));
    // The button claimed the touch at began, so it keeps getting moved events even while the
    // finger is outside, which gives the three moved entries.
    world.harness.touchBegan(Vec2(200, 200));
    EXPECT_TRUE(b->isHighlighted());
    world.harness.touchMoved(Vec2(400, 200));
    EXPECT_FALSE(b->isHighlighted());
    world.harness.touchMoved(Vec2(210, 205));
    EXPECT_TRUE(b->isHighlighted());
    world.harness.touchMoved(Vec2(400, 200));
    // The end comes while outside the button, so it is reported as canceled and no click is
    // logged.
    world.harness.touchEnded(Vec2(400, 200));
    EXPECT_EQ(world.log, (Log{"buy:began", "buy:moved", "buy:moved", "buy:moved", "buy:canceled"}));
}

TEST(Widget, HiddenOrDisabledAncestorsAndClippingParentsStopTouches) {
    WidgetWorld world;
    world.backstop();
    auto* hiddenParent = Node::create();
    world.scene->addChild(hiddenParent);
    world.button("underHidden", Vec2(100, 100), hiddenParent);
    hiddenParent->setVisible(false);
    // The button under an invisible parent takes no touch, though it is visible itself.
    EXPECT_EQ(world.tap(Vec2(100, 100)), (Log{"backstop:began"}));
    hiddenParent->setVisible(true);
    EXPECT_EQ(world.tap(Vec2(100, 100)), (Log{"underHidden:began", "underHidden:ended", "underHidden:click"}));

    Layout* disabledPanel = Layout::create();
    disabledPanel->setContentSize(Size(300, 300));
    // A child at (100, 100) inside this panel sits at (500, 100) in the scene, where the tap below
    // goes.
    disabledPanel->setPosition(Vec2(400, 0));
    world.scene->addChild(disabledPanel);
    world.button("inDisabled", Vec2(100, 100), disabledPanel);
    disabledPanel->setEnabled(false);
    EXPECT_EQ(world.tap(Vec2(500, 100)), (Log{"backstop:began"}));

    Button* self = world.button("self", Vec2(800, 100));
    self->setEnabled(false);
    EXPECT_EQ(world.tap(Vec2(800, 100)), (Log{"backstop:began"}));

    // A clipping layout 120 wide: the button's right end (up to 140) lies outside it.
    Layout* clip = Layout::create();
    // The layout covers x 20 to 140 and y 300 to 360 in the scene; the child centred at local
    // (100, 30) spans x 80 to 160, so x 130 hits both and x 150 hits only the part cut off.
    clip->setContentSize(Size(120, 60));
    clip->setPosition(Vec2(20, 300));
    clip->setClippingEnabled(true);
    world.scene->addChild(clip);
    world.button("clipped", Vec2(100, 30), clip);
    EXPECT_EQ(world.tap(Vec2(130, 330)), (Log{"clipped:began", "clipped:ended", "clipped:click"}));
    EXPECT_EQ(world.tap(Vec2(150, 330)), (Log{"backstop:began"}));
}

TEST(Widget, AListenerMayRemoveItsWidget) {
    WidgetWorld world;
    Button* b = world.button("close", Vec2(200, 200));
    int clicks = 0;
    // The sender is the button itself, removed from the scene during its own click callback.
    b->addClickEventListener([&clicks](Ref* sender) {
        ++clicks;
        static_cast<Node*>(sender)->removeFromParent(); // a dialog closing itself
    });
    world.harness.tap(Vec2(200, 200));
    EXPECT_EQ(clicks, 1);
    // A frame passes after the removal, and the second tap at the same point finds no button, so
    // the count stays at 1.
    world.harness.step();
    world.harness.tap(Vec2(200, 200));
    EXPECT_EQ(clicks, 1);
}

TEST(Widget, SeekWidgetFindsTheFirstMatchDepthFirst) {
    WidgetWorld world;
    Layout* root = Layout::create();
    root->setName("root");
    root->setTag(1);
    Widget* a = Widget::create();
    a->setName("a");
    Widget* deep = Widget::create();
    deep->setName("target");
    deep->setTag(7);
    Widget* later = Widget::create();
    later->setName("target");
    later->setTag(7);
    root->addChild(a);
    a->addChild(deep);
    // Both "target" widgets carry tag 7; deep is reached first because a's subtree is searched
    // before its later sibling.
    root->addChild(later);
    // A node that is not a widget hides what lies under it.
    Node* plain = Node::create();
    Widget* underPlain = Widget::create();
    underPlain->setName("underPlain");
    plain->addChild(underPlain);
    root->addChild(plain);

    EXPECT_EQ(Helper::seekWidgetByName(root, "target"), deep);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 7), deep);
    EXPECT_EQ(Helper::seekWidgetByName(root, "root"), root);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 1), root);
    EXPECT_EQ(Helper::seekWidgetByName(root, "missing"), nullptr);
    // The search only descends through widgets, so a widget under a plain Node is never found.
    EXPECT_EQ(Helper::seekWidgetByName(root, "underPlain"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "root"), nullptr);
    // An ancestor comes before its own children.
    a->setActionTag(5);
    deep->setActionTag(5);
    EXPECT_EQ(Helper::seekActionWidgetByActionTag(root, 5), a);
    EXPECT_EQ(Helper::seekActionWidgetByActionTag(root, 6), nullptr);
    // The three bytes after "a" are one UTF-8 character, so start 1 and length 2 count characters:
    // that character and "b".
    EXPECT_EQ(Helper::getSubStringOfUTF8String("a\xe4\xb8\xad"
                                               "bc",
                                               1, 2),
              "\xe4\xb8\xad"
              "b");
}

TEST(Widget, ButtonShowsThePictureOfItsState) {
    WidgetWorld world;
    Button* b = world.button("b", Vec2(200, 200));
    b->setPressedActionEnabled(true);
    world.harness.touchBegan(Vec2(200, 200));
    EXPECT_TRUE(b->getRendererClicked()->isVisible());
    EXPECT_FALSE(b->getRendererNormal()->isVisible());
    // The zoom runs as an action, so frames must pass before the pressed picture reaches its end
    // scale of 1.1.
    world.harness.runFrames(10); // the zoom action
    EXPECT_NEAR(b->getRendererClicked()->getScale(), 1.1f, 1e-4f);
    world.harness.touchEnded(Vec2(200, 200));
    EXPECT_TRUE(b->getRendererNormal()->isVisible());
    b->setEnabled(false);
    EXPECT_TRUE(b->getRendererDisabled()->isVisible());
    EXPECT_FALSE(b->getRendererNormal()->isVisible());

    // Without a pressed picture the normal one grows by the zoom scale.
    Button* plain = Button::create("btn_normal.png", "", "", Widget::TextureResType::PLIST);
    // Only the normal picture exists here, so the press is shown by scaling that picture instead
    // of switching pictures.
    plain->setPosition(Vec2(600, 200));
    world.scene->addChild(plain);
    world.harness.touchBegan(Vec2(600, 200));
    EXPECT_TRUE(plain->getRendererNormal()->isVisible());
    // Checked with no frames run, so this scale and the return to 1.0 below happen at once,
    // without an action.
    EXPECT_NEAR(plain->getRendererNormal()->getScale(), 1.1f, 1e-4f);
    world.harness.touchEnded(Vec2(600, 200));
    EXPECT_NEAR(plain->getRendererNormal()->getScale(), 1.0f, 1e-4f);

    b->setTitleText("Buy");
    EXPECT_EQ(b->getTitleText(), "Buy");
    EXPECT_GT(b->getTitleRenderer()->getContentSize().width, 0);
    EXPECT_EQ(b->getContentSize(), Size(80, 40)); // the picture decides
}

TEST(Widget, ScrollViewKeepsItsChildrenInAContainerAndScrollsInTime) {
    WidgetWorld world;
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(600, 312));
    view->setInnerContainerSize(Size(600, 1000));
    world.scene->addChild(view);
    // The container's top starts at the view's top.
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), 312 - 1000);
    Widget* row = Widget::create();
    row->setName("row");
    view->addChild(row);
    // Children added to the view go into its inner container, so the view's child count is the
    // container's child count and the search by name reaches them.
    EXPECT_EQ(row->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildrenCount(), 1);
    EXPECT_EQ(Helper::seekWidgetByName(view, "row"), row);
    EXPECT_TRUE(view->isClippingEnabled());

    int scrolling = 0;
    view->addEventListener([&scrolling](Ref*, ScrollView::EventType type) {
        if (type == ScrollView::EventType::SCROLLING)
            ++scrolling;
    });
    view->scrollToPercentVertical(50, 1.5f, true);
    // Thirty frames are half of the 1.5 seconds at 60 frames a second; half the distance would be
    // -688 + 172 = -516, so being above that shows the scroll slows towards its end.
    world.harness.runFrames(30); // half way in time, more than half way in distance
    EXPECT_GT(scrolling, 10);
    const float half = view->getInnerContainer()->getPositionY();
    EXPECT_GT(half, -688 + 344 * 0.5f);
    // A hundred frames in all pass the 90 the scroll needs, so the container rests exactly at its
    // target.
    world.harness.runFrames(70);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), -344);
    view->jumpToPercentVertical(100);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), 0);
    view->jumpToPercentVertical(0);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), -688);

    // A drag on the view moves the container with the finger, within its bounds.
    world.harness.touchBegan(Vec2(300, 100));
    // The finger rises 60, so the container goes from -688 to -628, still inside the range -688 to
    // 0.
    world.harness.touchMoved(Vec2(300, 160));
    world.harness.touchEnded(Vec2(300, 160));
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), -628);
}

TEST(Widget, ListViewStacksItsItemsFromTheTop) {
    WidgetWorld world;
    ListView* list = ListView::create();
    list->setContentSize(Size(200, 100));
    list->setItemsMargin(10);
    for (int i = 0; i < 3; ++i) {
        Layout* item = Layout::create();
        item->setContentSize(Size(100, 40));
        list->pushBackCustomItem(item);
    }
    world.scene->addChild(list);
    list->refreshView();
    // Three items 40 high with two gaps of 10 give 140, more than the list's own height of 100.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 140));
    // With bottom-left anchors the first item's bottom is at 140 - 40 = 100, the next at 100 - 10
    // - 40 = 50; x 50 centres a 100-wide item in 200.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(50, 100));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(50, 50));
    EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(50, 0));
    list->removeItem(0);
    list->refreshView();
    EXPECT_EQ(list->getItems().size(), 2);
    // Two items take 40 + 10 + 40 = 90, less than the view's height, so the container stays 100
    // high.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 100));
}

TEST(Widget, PageViewTurnsAfterADragPastAThird) {
    WidgetWorld world;
    PageView* pages = PageView::create();
    pages->setContentSize(Size(300, 200));
    for (int i = 0; i < 3; ++i)
        pages->addPage(Layout::create());
    world.scene->addChild(pages);
    int turns = 0;
    pages->addEventListener([&turns](Ref*, PageView::EventType) { ++turns; });
    world.harness.touchBegan(Vec2(250, 100));
    // A third of the 300-wide page is 100; 50 is short of it, while the later drag of 150 passes
    // it.
    world.harness.touchMoved(Vec2(200, 100)); // 50: not enough
    world.harness.touchEnded(Vec2(200, 100));
    world.harness.runFrames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    world.harness.touchBegan(Vec2(250, 100));
    world.harness.touchMoved(Vec2(100, 100));
    world.harness.touchEnded(Vec2(100, 100));
    world.harness.runFrames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    // The listener counts events of every type, yet only one arrives over both drags: the
    // dragged-back first attempt reports nothing.
    EXPECT_EQ(turns, 1);
    EXPECT_FLOAT_EQ(pages->getPage(1)->getPositionX(), 0);
    EXPECT_FLOAT_EQ(pages->getPage(0)->getPositionX(), -300);
}

TEST(Widget, BarsSlidersAndTextsHaveTheirSizes) {
    WidgetWorld world;
    LoadingBar* bar = LoadingBar::create("layout/shop/panel_bg.png", 25);
    // The bar keeps its picture's 60x40 size, while its renderer is cut to 25 percent of the
    // width: 15.
    EXPECT_EQ(bar->getContentSize(), Size(60, 40));
    EXPECT_FLOAT_EQ(bar->getVirtualRenderer()->getContentSize().width, 15);
    bar->setPercent(150);
    // Percents above 100 are held at 100.
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);

    Slider* slider = Slider::create("layout/shop/panel_bg.png", "layout/shop/digits.png");
    // The slider's size comes from its bar picture, the same 60 by 40 as the loading bar above.
    slider->setPosition(Vec2(100, 100)); // 60 wide: from 70 to 130
    world.scene->addChild(slider);
    int changes = 0;
    slider->addEventListener([&changes](Ref*, Slider::EventType type) {
        if (type == Slider::EventType::ON_PERCENTAGE_CHANGED)
            ++changes;
    });
    world.harness.touchBegan(Vec2(85, 100));
    // (85 - 70) / 60 gives 25 percent from the touch alone, before any move.
    EXPECT_EQ(slider->getPercent(), 25);
    world.harness.touchMoved(Vec2(130, 100));
    world.harness.touchEnded(Vec2(130, 100));
    EXPECT_EQ(slider->getPercent(), 100);
    // The began and the move each changed the percent, so at least two change events arrived.
    EXPECT_GE(changes, 2);
    slider->setTouchEnabled(false);
    slider->setPercent(40);
    // Turning touches off only stops touches; a percent set in code still applies.
    EXPECT_EQ(slider->getPercent(), 40);

    // Each character is 10 wide and 20 high, so three characters measure 30x20 and five 50x20; "/"
    // is named as the atlas's first character.
    TextAtlas* atlas = TextAtlas::create("/12", "layout/shop/digits.png", 10, 20, "/");
    EXPECT_EQ(atlas->getContentSize(), Size(30, 20));
    atlas->setString("/1234");
    EXPECT_EQ(atlas->getContentSize(), Size(50, 20));
    // Given a size of its own, the characters stretch to it and stay centred.
    atlas->ignoreContentAdaptWithSize(false);
    atlas->setContentSize(Size(100, 40));
    // 100 / 50 and 40 / 20 both give 2, and the renderer sits at the centre of the 100x40 box.
    EXPECT_FLOAT_EQ(atlas->getVirtualRenderer()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(atlas->getVirtualRenderer()->getScaleY(), 2.0f);
    EXPECT_EQ(atlas->getVirtualRenderer()->getPosition(), Vec2(50, 20));
    atlas->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(atlas->getContentSize(), Size(50, 20));
    EXPECT_FLOAT_EQ(atlas->getVirtualRenderer()->getScaleX(), 1.0f);
    // Back to its own size the renderer is unscaled and centred in 50x20, at (25, 10).
    EXPECT_EQ(atlas->getVirtualRenderer()->getPosition(), Vec2(25, 10));

    Text* text = Text::create("Hello", "Arial", 20);
    const Size one = text->getContentSize();
    EXPECT_GT(one.width, 0);
    text->setString("Hello Hello");
    EXPECT_GT(text->getContentSize().width, one.width);
    EXPECT_EQ(text->getString(), "Hello Hello");

    CheckBox* box = CheckBox::create("btn_normal.png", "icon.png", Widget::TextureResType::PLIST);
    box->setPosition(Vec2(700, 300));
    world.scene->addChild(box);
    std::vector<CheckBox::EventType> events;
    box->addEventListener([&events](Ref*, CheckBox::EventType type) { events.push_back(type); });
    world.harness.tap(Vec2(700, 300));
    world.harness.tap(Vec2(700, 300));
    // The first tap selects and the second unselects; each reports exactly one event.
    EXPECT_EQ(events,
              (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED, CheckBox::EventType::UNSELECTED}));
}

namespace {

// Keeps the delegate calls as strings in the order they arrive, ending with "end:return" or "end"
// depending on how editing stopped.
class EditRecorder : public EditBoxDelegate {
public:
    std::vector<std::string> log;
    void editBoxEditingDidBegin(EditBox*) override { log.push_back("begin"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { log.push_back("text:" + text); }
    void editBoxReturn(EditBox*) override { log.push_back("return"); }
    void editBoxEditingDidEndWithAction(EditBox*, EditBoxEndAction action) override {
        log.push_back(action == EditBoxEndAction::RETURN ? "end:return" : "end");
    }
};

void typeText(const std::string& text) {
    // The text goes out through the shared input dispatcher, so it only reaches the box while the
    // box is editing.
    IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), text.size());
}

} // namespace

TEST(Widget, EditBoxTakesTextWhileOpenAndReportsToItsDelegate) {
    WidgetWorld world;
    EditBox* box = EditBox::create(Size(330, 50), "btn_normal.png", Widget::TextureResType::PLIST);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), Size(330, 50));
    box->setPosition(Vec2(400, 300));
    box->setFontColor(Color3B(68, 68, 68));
    box->setMaxLength(5);
    world.scene->addChild(box);
    EditRecorder recorder;
    box->setDelegate(&recorder);

    typeText("x"); // not open yet
    // The box spans x 235 to 565 and y 275 to 325 around (400, 300), so (540, 310) falls inside
    // near its right end.
    world.harness.tap(Vec2(540, 310));
    EXPECT_TRUE(box->isEditing());
    typeText("abc");
    typeText("defg");
    // The "x" sent before opening never reached the box, and with a maximum length of 5 "defg" is
    // cut so the text is "abcde".
    EXPECT_STREQ(box->getText(), "abcde");
    typeText("\n");
    EXPECT_FALSE(box->isEditing());
    // Closing with a newline reports the end with its action before the return call.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "text:abc", "text:abcde", "end:return", "return"}));

    recorder.log.clear();
    world.harness.tap(Vec2(400, 300));
    world.harness.tap(Vec2(10, 10)); // elsewhere: closes without the return
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "end"}));
    box->setText("123");
    EXPECT_STREQ(box->getText(), "123");
    // The text line stands in the middle of the box's height, not at its top.
    Label* shown = nullptr;
    // The last Label among the protected children is kept; the checks below assume it is the line
    // showing the text.
    for (Node* child : box->getProtectedChildren())
        if (auto* label = dynamic_cast<Label*>(child))
            shown = label;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getString(), "123");
    // The line is as high as the box, 50, so centred alignment places the text half way up the
    // box.
    EXPECT_EQ(shown->getDimensions().height, 50);
    EXPECT_EQ(shown->getVerticalAlignment(), TextVAlignment::CENTER);
}

TEST(Widget, Scale9PicturesAreSlicedToTheWidgetsSize) {
    WidgetWorld world;
    ImageView* image = ImageView::create("top.png", Widget::TextureResType::PLIST);
    image->setScale9Enabled(true);
    // The frame's original size is 200x100, checked below, so these insets leave a 10-point border
    // on each side.
    image->setCapInsets(Rect(10, 10, 180, 80));
    image->setContentSize(Size(500, 170));
    EXPECT_EQ(image->getContentSize(), Size(500, 170));
    Node* renderer = image->getVirtualRenderer();
    EXPECT_EQ(renderer->getContentSize(), Size(500, 170));
    // Sliced, the renderer takes the widget's own size and needs no scaling.
    EXPECT_FLOAT_EQ(renderer->getScaleX(), 1.0f);
    ASSERT_EQ(renderer->getChildrenCount(), 1);
    auto* slices = dynamic_cast<Scale9Sprite*>(renderer->getChildren().at(0));
    ASSERT_NE(slices, nullptr);
    EXPECT_EQ(slices->getContentSize(), Size(500, 170));
    EXPECT_EQ(slices->getOriginalSize(), Size(200, 100));
    // Off again: the picture stretched to the custom size.
    image->setScale9Enabled(false);
    image->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(renderer->getContentSize(), Size(200, 100));
    // Unsliced, the 200-wide picture must scale by 500 / 200 = 2.5 to fill the size kept from
    // before.
    EXPECT_FLOAT_EQ(renderer->getScaleX(), 2.5f);

    // A sliced bar is as wide as its percent; width 0 is allowed.
    LoadingBar* bar = LoadingBar::create("top.png", Widget::TextureResType::PLIST, 50);
    bar->setScale9Enabled(true);
    bar->setContentSize(Size(275, 48));
    // Half of 275 is 137.5; the height stays at the widget's 48.
    EXPECT_EQ(bar->getVirtualRenderer()->getContentSize(), Size(137.5f, 48));
    bar->setPercent(0);
    EXPECT_EQ(bar->getVirtualRenderer()->getContentSize(), Size(0, 48));
    // A frame is run so a zero-width sliced bar is also drawn.
    world.harness.step();
}

// One table drives four widget kinds through the same steps; slice switches slicing on or off for
// its widget, and pictureSize is the loaded picture's size each widget starts with.
TEST(Widget, SlicedPicturesKeepTheirOwnSizeAndGiveIgnoreSizeBackWhenUnsliced) {
    WidgetWorld world;
    struct Case {
        const char* name;
        Widget* widget;
        std::function<void(bool)> slice;
        Size pictureSize;
    };
    Button* button = Button::create("btn_normal.png", "", "", Widget::TextureResType::PLIST);
    ImageView* image = ImageView::create("top.png", Widget::TextureResType::PLIST);
    LoadingBar* bar = LoadingBar::create("top.png", Widget::TextureResType::PLIST, 100);
    Slider* slider = Slider::create();
    // The slider's size comes from its bar picture, loaded here after a create() with no pictures.
    slider->loadBarTexture("top.png", Widget::TextureResType::PLIST);
    const Case cases[] = {
        {"Button", button, [button](bool on) { button->setScale9Enabled(on); }, Size(80, 40)},
        {"ImageView", image, [image](bool on) { image->setScale9Enabled(on); }, Size(200, 100)},
        {"LoadingBar", bar, [bar](bool on) { bar->setScale9Enabled(on); }, Size(200, 100)},
        {"Slider", slider, [slider](bool on) { slider->setScale9Enabled(on); }, Size(200, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.widget->isIgnoreContentAdaptWithSize());
        EXPECT_EQ(c.widget->getContentSize(), c.pictureSize);
        c.slice(true);
        EXPECT_FALSE(c.widget->isIgnoreContentAdaptWithSize());
        // Sliced right after loading, the widget keeps its picture's size (not none).
        EXPECT_EQ(c.widget->getContentSize(), c.pictureSize);
        // Slices need the widget's own size: ignoring it is refused while they are on.
        c.widget->ignoreContentAdaptWithSize(true);
        EXPECT_FALSE(c.widget->isIgnoreContentAdaptWithSize());
        c.widget->setContentSize(Size(300, 60));
        EXPECT_EQ(c.widget->getContentSize(), Size(300, 60));
        c.slice(true); // no change: the choice kept from before slicing must survive
        c.slice(false);
        // The choice to ignore the size, held before slicing, comes back when slicing is switched
        // off, together with the picture's size.
        EXPECT_TRUE(c.widget->isIgnoreContentAdaptWithSize());
        EXPECT_EQ(c.widget->getContentSize(), c.pictureSize);

        c.widget->ignoreContentAdaptWithSize(false);
        c.slice(true);
        c.slice(false);
        // A widget that was not ignoring its size before slicing keeps its own size afterwards as
        // well.
        EXPECT_FALSE(c.widget->isIgnoreContentAdaptWithSize());
    }
}

namespace {

// Returns the first colour layer among the protected children, or nullptr when the layout draws
// none.
LayerColor* backgroundColorLayerOf(Layout* layout) {
    for (Node* child : layout->getProtectedChildren())
        if (auto* layer = dynamic_cast<LayerColor*>(child))
            return layer;
    return nullptr;
}

// One drawn corner (0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right) against 0..255 channels.
void expectCorner(LayerColor* layer, int corner, float r, float g, float b, float a) {
    SCOPED_TRACE("corner " + std::to_string(corner));
    // Corners are compared in the 0 to 255 scale with a margin of 0.6, so the half-way value 127.5
    // matches.
    const Color4F& color = layer->getSquareColors()[corner];
    EXPECT_NEAR(color.r * 255, r, 0.6f);
    EXPECT_NEAR(color.g * 255, g, 0.6f);
    EXPECT_NEAR(color.b * 255, b, 0.6f);
    EXPECT_NEAR(color.a * 255, a, 0.6f);
}

} // namespace

TEST(Widget, LayoutGradientRunsFromTheStartColourToTheEndColourAlongItsVector) {
    WidgetWorld world;
    Layout* layout = Layout::create();
    layout->setContentSize(Size(200, 100));
    layout->setBackGroundColor(Color3B(255, 0, 0), Color3B(0, 0, 255));
    layout->setBackGroundColorType(Layout::BackGroundColorType::GRADIENT);
    layout->setBackGroundColorOpacity(128);
    world.scene->addChild(layout);
    LayerColor* colors = backgroundColorLayerOf(layout);
    ASSERT_NE(colors, nullptr);
    // The default vector points down: the start colour on top, the end colour at the bottom.
    expectCorner(colors, 2, 255, 0, 0, 128);
    expectCorner(colors, 3, 255, 0, 0, 128);
    expectCorner(colors, 0, 0, 0, 255, 128);
    expectCorner(colors, 1, 0, 0, 255, 128);

    // Towards the right: the left edge starts, the right edge ends.
    layout->setBackGroundColorVector(Vec2(1, 0));
    expectCorner(colors, 0, 255, 0, 0, 128);
    expectCorner(colors, 2, 255, 0, 0, 128);
    expectCorner(colors, 1, 0, 0, 255, 128);
    expectCorner(colors, 3, 0, 0, 255, 128);

    // Diagonal: the far corners hold the two colours, the other two lie half way.
    layout->setBackGroundColorVector(Vec2(1, 1));
    // The vector (1, 1) runs from corner 0 to corner 3, so corners 1 and 2 take the even mix of
    // red and blue, 127.5 each.
    expectCorner(colors, 0, 255, 0, 0, 128);
    expectCorner(colors, 3, 0, 0, 255, 128);
    expectCorner(colors, 1, 127.5f, 0, 127.5f, 128);
    expectCorner(colors, 2, 127.5f, 0, 127.5f, 128);

    // New colours reach the drawn corners; a solid background is one colour again.
    layout->setBackGroundColor(Color3B(0, 255, 0), Color3B(0, 0, 0));
    // The new colours reach the drawn corners at once, without a frame.
    expectCorner(colors, 0, 0, 255, 0, 128);
    layout->setBackGroundColor(Color3B(10, 20, 30));
    layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    // The layer is looked up again after the switch to solid rather than reusing the pointer held
    // for the gradient.
    colors = backgroundColorLayerOf(layout);
    ASSERT_NE(colors, nullptr);
    for (int i = 0; i < 4; ++i)
        expectCorner(colors, i, 10, 20, 30, 128);
    world.harness.step();
}
