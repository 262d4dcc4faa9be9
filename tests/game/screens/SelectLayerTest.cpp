// The chapter pictures screen: drags that commit past 150 points and spring back otherwise, the
// zoom and tilt of pages 1 to 5, the cross-fade between pages 5 and 6, and the ends of the row.
#include "framework/FrameworkFixture.h"
#include "guide/GuideTestSupport.h"

#include "LayerManager.h"
#include "SelectLayer.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class SelectLayerTest : public guidetest::BuiltBundleTest {
protected:
    void SetUp() override {
        BuiltBundleTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        runEmptyScene();
        ASSERT_EQ(LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_SELECT, -1), 1);
        runFrames(1);
        screen = dynamic_cast<SelectLayer*>(LayerManager::getInstance()->getCurrentLayer());
        ASSERT_NE(screen, nullptr);
    }

    // A horizontal drag from x to x + dx through a few moves, then the release; the animations run out.
    void drag(float x, float dx) {
        harness->touchBegan(Vec2(x, 300));
        for (int i = 1; i <= 4; ++i) {
            harness->touchMoved(Vec2(x + dx * static_cast<float>(i) / 4, 300));
            harness->step();
        }
        harness->touchEnded(Vec2(x + dx, 300));
        runFor(0.4f);
    }
    int pageSprites() {
        int count = 0;
        for (Node* child : screen->getChildren()) {
            count += dynamic_cast<Sprite*>(child) != nullptr ? 1 : 0;
        }
        return count;
    }
    void expectSettled(int page) {
        EXPECT_EQ(screen->getPage(), page);
        EXPECT_EQ(pageSprites(), 1) << "page " << page;
        EXPECT_FLOAT_EQ(screen->getCurrentPage()->getScale(), screen->getBaseScale());
        EXPECT_FLOAT_EQ(screen->getCurrentPage()->getRotation(), 0);
        EXPECT_EQ(screen->getCurrentPage()->getOpacity(), 255);
    }

    SelectLayer* screen = nullptr;
};

TEST_F(SelectLayerTest, ThePicturesCoverTheScreen) {
    const Size picture = screen->getCurrentPage()->getContentSize();
    EXPECT_GE(picture.width * screen->getBaseScale(), 1136 - 0.01f);
    EXPECT_GE(picture.height * screen->getBaseScale(), 640 - 0.01f);
    EXPECT_EQ(screen->getCurrentPage()->getPosition(), Vec2(568, 320));
}

TEST_F(SelectLayerTest, DragsLongerThan150PointsTurnThePageAndShorterOnesSpringBack) {
    drag(800, -150);
    expectSettled(1);
    drag(800, -151);
    expectSettled(2);
    drag(300, 150);
    expectSettled(2);
    drag(300, 200);
    expectSettled(1);
}

TEST_F(SelectLayerTest, OnPageOneADragRightOnlyZoomsAndTiltsThePicture) {
    harness->touchBegan(Vec2(300, 300));
    harness->touchMoved(Vec2(500, 300));
    EXPECT_EQ(screen->getIncomingPage(), nullptr);
    EXPECT_GT(screen->getCurrentPage()->getScale(), screen->getBaseScale());
    EXPECT_FLOAT_EQ(screen->getCurrentPage()->getRotation(), -0.0352f * 200);
    harness->touchEnded(Vec2(500, 300));
    runFor(0.4f);
    expectSettled(1);
}

TEST_F(SelectLayerTest, PagesFiveAndSixCrossFadeAndTheRowEndsAtSix) {
    for (int page = 2; page <= 5; ++page) {
        drag(900, -400);
        expectSettled(page);
    }
    harness->touchBegan(Vec2(900, 300));
    harness->touchMoved(Vec2(900 - 1136.0f / 2, 300));
    ASSERT_NE(screen->getIncomingPage(), nullptr);
    EXPECT_EQ(screen->getIncomingPage()->getOpacity(), 127);
    EXPECT_EQ(screen->getCurrentPage()->getOpacity(), 127);
    EXPECT_FLOAT_EQ(screen->getIncomingPage()->getScale(), screen->getBaseScale()) << "a fade does not zoom";
    harness->touchEnded(Vec2(900 - 1136.0f / 2, 300));
    runFor(0.4f);
    expectSettled(6);

    drag(900, -400);
    expectSettled(6);
    drag(300, 400);
    expectSettled(5);
}

TEST_F(SelectLayerTest, ReversingADragRemovesTheFirstIncomingPage) {
    drag(900, -400); // page 2, with a page on either side
    harness->touchBegan(Vec2(500, 300));
    harness->touchMoved(Vec2(400, 300));
    Sprite* next = screen->getIncomingPage();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getLocalZOrder(), screen->getCurrentPage()->getLocalZOrder() - 1)
        << "the next page comes from behind";
    harness->touchMoved(Vec2(600, 300));
    Sprite* previous = screen->getIncomingPage();
    ASSERT_NE(previous, nullptr);
    EXPECT_NE(previous, next);
    EXPECT_EQ(previous->getLocalZOrder(), screen->getCurrentPage()->getLocalZOrder() + 1);
    EXPECT_EQ(pageSprites(), 2) << "the first incoming page is gone";
    harness->touchEnded(Vec2(600, 300));
    runFor(0.4f);
    expectSettled(2);
}

// At either end of the row a drag that turns back past its start has no page to bring in: the page
// that came from the other side goes, and the release leaves the end page as it was.
TEST_F(SelectLayerTest, ADragTurnedBackAtAnEndOfTheRowKeepsThatPage) {
    struct Case {
        int page;
        float firstDx; // towards the only neighbour
    };
    for (const Case& c : {Case{1, -200}, Case{6, 200}}) {
        while (screen->getPage() < c.page) {
            drag(900, -400);
        }
        Sprite* before = screen->getCurrentPage();
        harness->touchBegan(Vec2(568, 300));
        harness->touchMoved(Vec2(568 + c.firstDx, 300));
        ASSERT_NE(screen->getIncomingPage(), nullptr) << "page " << c.page;
        harness->touchMoved(Vec2(568 - c.firstDx, 300));
        EXPECT_EQ(screen->getIncomingPage(), nullptr) << "page " << c.page;
        EXPECT_EQ(pageSprites(), 1) << "page " << c.page;
        harness->touchEnded(Vec2(568 - c.firstDx, 300));
        runFor(0.4f);
        EXPECT_EQ(screen->getCurrentPage(), before) << "page " << c.page;
        expectSettled(c.page);
    }
}

} // namespace
