// The pictures of the lessons about a hero, as the hint frames show them on the built resources:
// placing the hero, his change of form and his special attack teach three different things, and each
// shows a picture of its own.
#include "guide/GuideTestSupport.h"

#include "GuideLayer.h"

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
