// The pictures of the lessons as the hint frames show them on the built resources: placing the hero,
// his change of form and his special attack teach three different things, and each shows a picture of
// its own; every lesson's pictures stand in its frame between the title and the task, and the
// upgrade and sale lesson shows its towers and the ring's buttons large enough to be told.
#include "framework/DrawnBox.h"
#include "guide/GuideTestSupport.h"

#include "GuideBase.h"
#include "GuideData.h"
#include "GuideLayer.h"
#include "GuideOperate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

USING_NS_CC;

namespace {

// One picture of a composition: its texture and the part of it the sprite shows.
using Picture = std::tuple<Texture2D*, float, float, float, float>;

class LessonPictureTest : public guidetest::BuiltBundleTest {
protected:
    // The pictures of the step's hint frame, left to right (the frame's children at z 1).
    std::vector<Picture> composition(int step) {
        GuideLayer* lesson = GuideLayer::create(step);
        EXPECT_NE(lesson, nullptr) << step;
        if (lesson == nullptr) {
            return {};
        }
        scene->addChild(lesson, 5, 1111);
        runFor(1.0f);
        std::vector<Picture> pictures;
        Node* frame = lesson->getLine();
        EXPECT_NE(frame, nullptr) << step;
        for (Node* child : frame != nullptr ? frame->getChildren() : Vector<Node*>()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            if (sprite != nullptr && child->getLocalZOrder() == 1) {
                const Rect rect = sprite->getTextureRect();
                pictures.emplace_back(sprite->getTexture(), rect.origin.x, rect.origin.y, rect.size.width,
                                      rect.size.height);
            }
        }
        lesson->removeFromParent();
        return pictures;
    }

    void SetUp() override {
        BuiltBundleTest::SetUp();
        if (!IsSkipped()) {
            scene = runEmptyScene();
        }
    }

    Scene* scene = nullptr;
};

// Whether the sprite shows the frame of that name of the tutorial's sheet.
bool shows(Sprite* sprite, const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame != nullptr && sprite->getTexture() == frame->getTexture() &&
           sprite->getTextureRect().equals(frame->getRect());
}

// The lesson's hint frame, once it has dropped into its place, with its pictures' drawn boxes: the
// composition's (at z 1), its title's and its task title's.
class HintFrameTest : public LessonPictureTest {
protected:
    struct Shown {
        Rect frame;
        Rect title;
        Rect task;
        std::vector<std::pair<Sprite*, Rect>> pictures;
    };

    Shown show(GuideLayer* lesson) {
        Shown shown;
        scene->addChild(lesson, 5, 1111);
        runFor(1.0f);
        Node* frame = lesson->getLine();
        EXPECT_NE(frame, nullptr);
        if (frame == nullptr) {
            return shown;
        }
        shown.frame = fwtest::screenBox(frame);
        for (Node* child : frame->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            if (sprite == nullptr) {
                continue;
            }
            const Rect box = fwtest::drawnBox(sprite, pictures);
            if (child->getLocalZOrder() == 1) {
                shown.pictures.emplace_back(sprite, box);
            } else if (shows(sprite, "guide_title.png")) {
                shown.title = box;
            } else if (shows(sprite, "guide_mess_title.png")) {
                shown.task = box;
            }
        }
        return shown;
    }

    fwtest::Pictures pictures;
};

// A lesson's pictures stand on the frame's light field, under its title and above its task: none
// runs into the words or off the frame.
TEST_F(HintFrameTest, EveryLessonsPicturesStandInItsFrameBetweenTheTitleAndTheTask) {
    constexpr float BORDER = 20;
    int lessons = 0;
    for (int step = 100; step < 1400; ++step) {
        const GuideBase* record = GuideData::getInstance()->getGuide(step);
        if (record == nullptr || record->getGuideType() != GuideBase::TYPE_OPERATE || record->getPosition().isZero() ||
            static_cast<const GuideOperate*>(record)->getPicId() == 12) {
            continue;
        }
        SCOPED_TRACE("step " + std::to_string(step));
        ++lessons;
        GuideLayer* lesson = GuideLayer::create(step);
        ASSERT_NE(lesson, nullptr);
        const Shown shown = show(lesson);
        ASSERT_GT(shown.title.size.height, 0);
        ASSERT_GT(shown.task.size.height, 0);
        EXPECT_FALSE(shown.pictures.empty());
        for (const auto& [sprite, box] : shown.pictures) {
            EXPECT_TRUE(box.getMinY() >= shown.task.getMaxY() && box.getMaxY() <= shown.title.getMinY() &&
                        box.getMinX() >= shown.frame.getMinX() + BORDER &&
                        box.getMaxX() <= shown.frame.getMaxX() - BORDER)
                << "a picture at " << fwtest::describe(box) << " leaves the field between the title at "
                << fwtest::describe(shown.title) << " and the task at " << fwtest::describe(shown.task);
        }
        lesson->removeFromParent();
        runFrames(1);
    }
    EXPECT_GE(lessons, 10);
}

// The upgrade and sale lesson (level 104) teaches three things at once: its towers and the ring's
// buttons are shown large enough to be told apart, not squeezed into one strip.
TEST_F(HintFrameTest, TheUpgradeAndSaleLessonShowsItsTowersAndButtonsLarge) {
    constexpr float TOWER_HEIGHT = 50;
    constexpr float BUTTON_HEIGHT = 48;
    GuideLayer* lesson = GuideLayer::create(502);
    ASSERT_NE(lesson, nullptr);
    const Shown shown = show(lesson);
    int towers = 0;
    int buttons = 0;
    for (const auto& [sprite, box] : shown.pictures) {
        for (const char* tower : {"guide_tower_up1.png", "guide_tower_up.png", "guide_tower_up2.png"}) {
            if (shows(sprite, tower)) {
                ++towers;
                EXPECT_GE(box.size.height, TOWER_HEIGHT) << tower << " at " << fwtest::describe(box);
            }
        }
        for (const char* button : {"guide_up.png", "guide_sell.png"}) {
            if (shows(sprite, button)) {
                ++buttons;
                EXPECT_GE(box.size.height, BUTTON_HEIGHT) << button << " at " << fwtest::describe(box);
            }
        }
    }
    EXPECT_EQ(towers, 3);
    EXPECT_EQ(buttons, 2);
}

TEST_F(LessonPictureTest, EachLessonAboutAHeroShowsAPictureOfItsOwn) {
    const std::map<int, const char*> lessons = {
        {203, "placing the hero"}, {302, "the change of form"}, {307, "the special attack"}};
    std::map<int, std::vector<Picture>> shown;
    for (const auto& [step, what] : lessons) {
        shown[step] = composition(step);
        EXPECT_GE(shown[step].size(), 3u) << what << " shows a picture";
    }
    for (auto one = lessons.begin(); one != lessons.end(); ++one) {
        for (auto other = std::next(one); other != lessons.end(); ++other) {
            EXPECT_NE(shown[one->first], shown[other->first])
                << one->second << " and " << other->second << " show the same picture";
        }
    }
}

} // namespace
