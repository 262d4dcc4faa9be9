// The timed input of `tdgame --input`: what a script's lines become, and that each frame's touches
// and keys reach the scene in that frame at the design points written.
#include "HostReport.h"
#include "InputScript.h"

#include "cocos2d.h"
#include "platform/HeadlessHarness.h"

#include <gtest/gtest.h>

// Brings the cocos2d names (Vec2, Scene, Director and the rest) into scope unqualified.
USING_NS_CC;

namespace {

using Kind = InputScript::Step::Kind;

// Comment and blank lines are skipped, and leading spaces and "\r" are accepted. Steps come out
// ordered by frame. "10 drag 0 0 40 20 4" begins at frame 10 at (0,0) and moves by (10,5) each
// frame through frame 14, where its last move and its end share the frame. The back key on frame
// 12 falls after that frame's drag move. A tap gives a begin and an end in the same frame.
TEST(InputScript, LinesBecomeTouchesOfTheirFrames) {
    InputScript script;
    script.parse("# a walk\n"
                 "\n"
                 "30 tap 100 200\n"
                 "10 drag 0 0 40 20 4\n"
                 "12 key back\n"
                 "  20 tap 5.5 6\r\n"
                 "25 type  GEMS 600 \r\n");
    struct Expected {
        unsigned long frame;
        Kind kind;
        Vec2 point;
    };
    const Expected expected[] = {
        {10, Kind::BEGAN, Vec2(0, 0)},   {11, Kind::MOVED, Vec2(10, 5)},   {12, Kind::MOVED, Vec2(20, 10)},
        {12, Kind::BACK_KEY, Vec2(0, 0)}, {13, Kind::MOVED, Vec2(30, 15)}, {14, Kind::MOVED, Vec2(40, 20)},
        {14, Kind::ENDED, Vec2(40, 20)}, {20, Kind::BEGAN, Vec2(5.5f, 6)}, {20, Kind::ENDED, Vec2(5.5f, 6)},
        {25, Kind::TEXT, Vec2(0, 0)}, {30, Kind::BEGAN, Vec2(100, 200)}, {30, Kind::ENDED, Vec2(100, 200)},
    };
    const std::vector<InputScript::Step>& steps = script.getSteps();
    ASSERT_EQ(steps.size(), std::size(expected));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].frame, expected[i].frame) << i;
        EXPECT_EQ(steps[i].kind, expected[i].kind) << i;
        EXPECT_EQ(steps[i].point, expected[i].point) << i;
    }
    // Entry 9 is the frame-25 step. Its text loses the extra space after "type" and the trailing
    // space and "\r".
    EXPECT_EQ(steps[9].text, "GEMS 600");
}

// Lines that do not read are dropped one by one, without failing the rest: frame 0 or negative,
// wrong coordinate counts, a zero-frame drag, keys other than back, unknown verbs, empty text, and
// a non-numeric frame. Only "7 tap" survives, as a begin and an end. Loading a missing file
// returns false with the path in the error.
TEST(InputScript, LinesThatDoNotReadAreSkipped) {
    InputScript script;
    script.parse("0 tap 1 2\n"          // frames count from 1
                 "-3 tap 1 2\n"         //
                 "5 tap 1\n"            // a coordinate short
                 "5 tap 1 2 3\n"        // one too many
                 "5 drag 1 2 3 4 0\n"   // a drag needs a frame at least
                 "5 key home\n"         // only the back key
                 "5 swipe 1 2\n"        //
                 "5 type \n"            // nothing to type
                 "five tap 1 2\n"       //
                 "7 tap 1 2\n");
    ASSERT_EQ(script.getSteps().size(), 2u);
    EXPECT_EQ(script.getSteps()[0].frame, 7u);
    std::string error;
    EXPECT_FALSE(script.load("/nowhere/walk.txt", error));
    EXPECT_NE(error.find("/nowhere/walk.txt"), std::string::npos);
}

// Adding 1 to getTotalFrames turns the engine's frame count into the script's numbering, so "4
// tap" is seen at 4. The touch location is in design points. Both the begin and the end of the tap
// arrive in frame 4, and the back key arrives as a key release in frame 6.
TEST(InputScript, EachFramesInputReachesTheSceneInThatFrame) {
    HeadlessHarness harness;
    Scene* scene = Scene::create();
    harness.runWithScene(scene);
    harness.step();
    std::vector<std::pair<unsigned int, Vec2>> touches;
    std::vector<unsigned int> backKeys;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        touches.emplace_back(Director::getInstance()->getTotalFrames() + 1, touch->getLocation());
        return true;
    };
    listener->onTouchEnded = [&](Touch* touch, Event*) {
        touches.emplace_back(Director::getInstance()->getTotalFrames() + 1, touch->getLocation());
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) {
        if (code == EventKeyboard::KeyCode::KEY_BACK) {
            backKeys.push_back(Director::getInstance()->getTotalFrames() + 1);
        }
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);

    InputScript script;
    script.parse("4 tap 300 100\n6 key back\n");
    script.attach();
    harness.runFrames(8);
    script.detach();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].first, 4u);
    EXPECT_NEAR(touches[0].second.x, 300, 0.01f);
    EXPECT_NEAR(touches[0].second.y, 100, 0.01f);
    EXPECT_EQ(touches[1].first, 4u);
    EXPECT_EQ(backKeys, std::vector<unsigned int>{6});
}

// Typed text reaches the text field that has the keyboard, in its frame.
TEST(InputScript, TypedTextReachesTheAttachedTextField) {
    // Typed text goes only to a field attached to the input method. The field is attached after
    // two frames, before the text's frame 6, and is still empty then. Four more frames bring
    // "GEMS60".
    HeadlessHarness harness;
    Scene* scene = Scene::create();
    harness.runWithScene(scene);
    harness.step();
    TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("code", "", 20);
    scene->addChild(field);
    InputScript script;
    script.parse("6 type GEMS60\n");
    script.attach();
    harness.runFrames(2);
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_EQ(field->getString(), "");
    harness.runFrames(4);
    script.detach();
    EXPECT_EQ(field->getString(), "GEMS60");
    field->detachWithIME();
}

// printable escapes control bytes, including newline and a zero byte, as uppercase \xHH, so each
// value stays on one line. Multi-byte UTF-8 text is kept as is. className gives "none" for null
// and the engine's class name otherwise.
TEST(HostReport, ValuesPrintOnOneLineEach) {
    EXPECT_EQ(HostReport::printable("abc 101"), "abc 101");
    EXPECT_EQ(HostReport::printable(std::string("a\nb\0c", 5)), "a\\x0Ab\\x00c");
    EXPECT_EQ(HostReport::printable("黑体"), "黑体");
    EXPECT_EQ(HostReport::className(nullptr), "none");
    Layer* layer = Layer::create();
    EXPECT_EQ(HostReport::className(layer), "Layer");
}

// A layer class of the game's own, as a dialog is.
class TestDialog : public Layer {
public:
    // CREATE_FUNC adds the usual static create() that makes an initialized, autoreleased
    // TestDialog.
    CREATE_FUNC(TestDialog);
};

// Lists the game's own layer classes below the screen, depth first and comma-separated, leaving
// out the screen itself. The engine's LayerColor and plain Nodes are not listed, but their
// children are searched. Removing outer also removes the dialog inside it, leaving only the one
// under shade.
TEST(HostReport, TheGameLayersBelowTheScreenAreListedDepthFirst) {
    Layer* screen = TestDialog::create();
    EXPECT_EQ(HostReport::gameLayersBelow(screen), "none");
    EXPECT_EQ(HostReport::gameLayersBelow(nullptr), "none");
    // The engine's layers and plain nodes are left out; a dialog inside one is still found.
    LayerColor* shade = LayerColor::create(Color4B::BLACK);
    screen->addChild(shade);
    Node* holder = Node::create();
    screen->addChild(holder);
    TestDialog* outer = TestDialog::create();
    holder->addChild(outer);
    outer->addChild(TestDialog::create());
    shade->addChild(TestDialog::create());
    EXPECT_EQ(HostReport::gameLayersBelow(screen), "TestDialog,TestDialog,TestDialog");
    outer->removeFromParent();
    EXPECT_EQ(HostReport::gameLayersBelow(screen), "TestDialog");
}

} // namespace
