// The tutorial table read from "Config/guide.xml": sections, attribute order, defaults, duplicate
// ids, point anchoring to the screen width, and files that cannot be read.
#include "framework/FrameworkFixture.h"
#include "guide/GuideTestSupport.h"

#include "GuideData.h"
#include "GuideOperate.h"
#include "StoryLine.h"

#include <gtest/gtest.h>

#include <set>

USING_NS_CC;

namespace {

// A headless screen of the given design width in place of the test's (the tutorial anchors x to it).
void replaceScreen(std::unique_ptr<HeadlessHarness>& harness, float width) {
    // The old headless screen is released before the new one is built, so the two never exist at
    // the same time.
    harness.reset();
    HeadlessHarness::Config config;
    config.frameSize = Size(width, 640);
    config.designSize = Size(width, 640);
    // Frame and design sizes are equal, so EXACT_FIT leaves the design width exactly the given
    // width, which is the width the step points are anchored to.
    config.policy = ResolutionPolicy::EXACT_FIT;
    harness = std::make_unique<HeadlessHarness>(config);
}

// Fixture for the tutorial table; each test bundles its own guide.xml before the table is first
// read.
class GuideDataTest : public fwtest::FrameworkTest {
protected:
    void useScreenWidth(float width) { replaceScreen(harness, width); }

    // The dynamic_cast gives null both for a missing id and for a step of the other kind, so a
    // non-null result also checks the kind.
    const GuideOperate* operate(int id) {
        return dynamic_cast<const GuideOperate*>(GuideData::getInstance()->getGuide(id));
    }
    const StoryLine* story(int id) { return dynamic_cast<const StoryLine*>(GuideData::getInstance()->getGuide(id)); }
};

TEST_F(GuideDataTest, ReadsBothKindsOfStepWithTheirDefaults) {
    bundleFile("Config/guide.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<anything>
  <storyLines>
    <line id="201" heroId="2" message="guide_201" nextGuide="1" delayTime="0.5" forceFlag="0" unknown="9"/>
    <whatever id="202"/>
  </storyLines>
  <notes><line id="999"/></notes>
  <guideOperates>
    <op id="203" forceFlag="1" operateFlag="3" position="1000,300" picPath="p.png" message="m203" picId="4"
        nextGuide="2" operatePos="1136,100|568,50" delayTime="1.25"/>
    <op id="204"/>
  </guideOperates>
  <storyLines><line id="301" message="again"/></storyLines>
</anything>)");
    GuideData* data = GuideData::getInstance();
    // The five steps are 201, 202, 203, 204 and 301. Any element under either section counts,
    // whatever its tag or the root's name, and an unknown attribute such as unknown="9" is
    // skipped.
    EXPECT_EQ(data->size(), 5u);
    EXPECT_EQ(data->getGuide(999), nullptr) << "only the two sections hold steps";

    const StoryLine* full = story(201);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getGuideType(), GuideBase::TYPE_STORY_LINE);
    EXPECT_EQ(full->getHeroId(), 2);
    EXPECT_EQ(full->getMessage(), "guide_201");
    EXPECT_EQ(full->getNextGuide(), 1);
    EXPECT_FLOAT_EQ(full->getDelayTime(), 0.5f);
    EXPECT_EQ(full->getForceFlag(), 0);

    const StoryLine* bare = story(202);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getHeroId(), 0);
    // An element with only an id takes the defaults: forceFlag 1, heroId 0, nextGuide 0 and an
    // empty message.
    EXPECT_EQ(bare->getForceFlag(), 1);
    EXPECT_EQ(bare->getNextGuide(), 0);
    EXPECT_EQ(bare->getMessage(), "");
    ASSERT_NE(story(301), nullptr) << "a section may come twice";

    const GuideOperate* step = operate(203);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getGuideType(), GuideBase::TYPE_OPERATE);
    EXPECT_EQ(step->getPicId(), 4);
    EXPECT_EQ(step->getPicPath(), "p.png");
    EXPECT_EQ(step->getMessage(), "m203");
    EXPECT_EQ(step->getNextGuide(), 2);
    EXPECT_FLOAT_EQ(step->getDelayTime(), 1.25f);
    EXPECT_EQ(step->getPosition(), Vec2(1000, 300));
    EXPECT_EQ(step->getOperatePos(), (std::vector<Vec2>{Vec2(1136, 100), Vec2(568, 50)}));

    const GuideOperate* plain = operate(204);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getPicId(), 0);
    EXPECT_EQ(plain->getForceFlag(), 1);
    EXPECT_TRUE(plain->getPosition().isZero());
    EXPECT_TRUE(plain->getOperatePos().empty());
}

TEST_F(GuideDataTest, TheFirstStepOfAnIdWins) {
    bundleFile("Config/guide.xml", R"(<g>
  <storyLines><a id="5" message="first"/><a id="5" message="second"/></storyLines>
  <guideOperates><b id="5" message="third"/><b id="6" message="op"/></guideOperates>
  <storyLines><a id="6" message="late"/></storyLines>
</g>)");
    ASSERT_NE(story(5), nullptr);
    EXPECT_EQ(story(5)->getMessage(), "first");
    ASSERT_NE(operate(6), nullptr);
    EXPECT_EQ(operate(6)->getMessage(), "op");
}

// operatePos takes the operateFlag read before it in the element; points are read once, so the
// later flag changes only the recorded type.
TEST_F(GuideDataTest, TouchPointsFollowTheAnchoringReadBeforeThem) {
    // On a 960 screen with flag 3, 1036 keeps its distance of 100 from the right edge: 960 - (1136
    // - 1036) = 860.
    useScreenWidth(960);
    bundleFile("Config/guide.xml", R"(<g><guideOperates>
  <o id="1" operateFlag="3" operatePos="1136,10|1036,20"/>
  <o id="2" operatePos="1136,10" operateFlag="3"/>
  <o id="3" operateFlag="2" operatePos="568,30|"/>
  <o id="4" operateFlag="1" operatePos="0,40|1136,50"/>
  <o id="5" position="1136,100"/>
</guideOperates></g>)");
    EXPECT_EQ(operate(1)->getOperatePos(), (std::vector<Vec2>{Vec2(960, 10), Vec2(860, 20)}));
    // Step 2 reads its point before its flag, so it is scaled instead. 1136 is the right edge
    // under either rule, so the result matches step 1's first point.
    EXPECT_EQ(operate(2)->getOperatePos(), (std::vector<Vec2>{Vec2(960, 10)})) << "scaled: 1136 * 960 / 1136";
    EXPECT_EQ(operate(2)->getOperateFlag(), 3);
    // The trailing bar adds no point, and 568 maps to 480, half of 960.
    EXPECT_EQ(operate(3)->getOperatePos(), (std::vector<Vec2>{Vec2(480, 30)}));
    // At flag 1 the two ends, 0 and 1136, map to 0 and 960.
    EXPECT_EQ(operate(4)->getOperatePos(), (std::vector<Vec2>{Vec2(0, 40), Vec2(960, 50)}));
    EXPECT_EQ(operate(5)->getPosition(), Vec2(960, 100)) << "a hint frame's position keeps its distance from the right";
}

TEST_F(GuideDataTest, PointsAreAnchoredToTheScreenWidth) {
    struct Case {
        float width;
        const char* text;
        int type;
        Vec2 expected;
    };
    // Worked rows: right anchoring gives 960 - (1136 - 1000) = 824. Centring gives 480 + (600 -
    // 568) = 512. Proportional gives 284 * 960 / 1136 = 240. Type 7 falls back to scaling. A
    // single number fills both coordinates, leading blanks and trailing text are skipped, an
    // exponent is read, text gives 0, "0x10" reads only its leading 0, and a missing y is 0.
    const Case cases[] = {
        {1136, "1136,100", GuideData::ANCHOR_RIGHT, Vec2(1136, 100)},
        {960, "1136,100", GuideData::ANCHOR_RIGHT, Vec2(960, 100)},
        {960, "1000,5", GuideData::ANCHOR_RIGHT, Vec2(824, 5)},
        {960, "600,5", GuideData::ANCHOR_CENTRE, Vec2(512, 5)},
        {960, "284,5", GuideData::ANCHOR_PROPORTIONAL, Vec2(240, 5)},
        {960, "568,5", GuideData::ANCHOR_SCALED, Vec2(480, 5)},
        {960, "568,5", 7, Vec2(480, 5)},
        {1136, "200", GuideData::ANCHOR_SCALED, Vec2(200, 200)},
        {1136, "", GuideData::ANCHOR_RIGHT, Vec2(0, 0)},
        {1136, " 12px, -3.5e1y", GuideData::ANCHOR_SCALED, Vec2(12, -35)},
        {1136, "x,0x10", GuideData::ANCHOR_SCALED, Vec2(0, 0)},
        {1136, "10,", GuideData::ANCHOR_SCALED, Vec2(10, 0)},
    };
    for (const Case& c : cases) {
        // The harness is rebuilt for each case because parsePoint anchors to the current design
        // width.
        useScreenWidth(c.width);
        EXPECT_EQ(GuideData::parsePoint(c.text, c.type), c.expected)
            << c.text << " type " << c.type << " on " << c.width;
    }
}

TEST_F(GuideDataTest, PointListsSplitAtBars) {
    struct Case {
        const char* text;
        std::vector<Vec2> expected;
    };
    // The expected lists fix how entries split at bars. A trailing bar adds nothing, and an empty
    // entry between two bars gives (0, 0).
    const Case cases[] = {
        {"10", {}},
        {"1,", {}},
        {"", {}},
        {"1,2", {Vec2(1, 2)}},
        {"1,2|3,4|", {Vec2(1, 2), Vec2(3, 4)}},
        {"1,2||3,4", {Vec2(1, 2), Vec2(0, 0), Vec2(3, 4)}},
        {"|1,2|3,4", {Vec2(0, 2)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GuideData::parsePointList(c.text, GuideData::ANCHOR_SCALED), c.expected) << c.text;
    }
}

// Each number is its leading decimal text. The id " 12abc" is read as 12, "x3" as 0, "2.5s" as
// 2.5, "+4" as 4 and "inf" as 0. A value past the int range is held at INT_MAX.
TEST_F(GuideDataTest, NumbersAreTheirLeadingDecimalText) {
    bundleFile("Config/guide.xml", R"(<g><storyLines>
  <s id=" 12abc" heroId="x3" nextGuide="-1" delayTime="2.5s" forceFlag="99999999999"/>
  <s id="13" delayTime="inf" heroId="+4"/>
</storyLines></g>)");
    const StoryLine* line = story(12);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getHeroId(), 0);
    EXPECT_EQ(line->getNextGuide(), -1);
    EXPECT_FLOAT_EQ(line->getDelayTime(), 2.5f);
    EXPECT_EQ(line->getForceFlag(), INT_MAX) << "held at the bound instead of overflowing";
    ASSERT_NE(story(13), nullptr);
    EXPECT_FLOAT_EQ(story(13)->getDelayTime(), 0.0f);
    EXPECT_EQ(story(13)->getHeroId(), 4);
}

TEST_F(GuideDataTest, AFileThatCannotBeReadLeavesTheTableEmpty) {
    // The null entry means no file at all. The others are a truncated document, text that is not
    // XML, and a declaration with no root element.
    const char* files[] = {nullptr, "<g><storyLines><s id=\"1\"/>", "not xml at all", "<?xml version=\"1.0\"?>"};
    for (const char* content : files) {
        // The table is dropped before each case, so getInstance reads the file anew.
        GuideData::destroyInstance();
        if (content != nullptr) {
            bundleFile("Config/guide.xml", content);
        }
        EXPECT_EQ(GuideData::getInstance()->size(), 0u) << (content ? content : "(no file)");
        EXPECT_EQ(GuideData::getInstance()->getGuide(1), nullptr);
    }
}

// The table is read once: a file that changes later is not seen until the table is made again.
TEST_F(GuideDataTest, TheFileIsReadOnce) {
    bundleFile("Config/guide.xml", "<g><storyLines><s id=\"1\"/></storyLines></g>");
    ASSERT_NE(GuideData::getInstance()->getGuide(1), nullptr);
    // Replacing the bundled file after the first getInstance has no effect, because the table
    // already built is returned.
    bundleFile("Config/guide.xml", "<g><storyLines><s id=\"2\"/></storyLines></g>");
    EXPECT_NE(GuideData::getInstance()->getGuide(1), nullptr);
    EXPECT_EQ(GuideData::getInstance()->getGuide(2), nullptr);
}

// The game's own tutorial: a step shows its hint frame on the tablet's narrower screen exactly when it
// shows one on the phone's (a step with no frame showed one beside the level choice's first button).
class BundledGuideTest : public guidetest::BuiltBundleTest {
protected:
    // The screen is replaced before the table is dropped, so the steps are read again and anchored
    // to the new width.
    std::set<int> stepsWithHintFrames(float width) {
        replaceScreen(harness, width);
        GuideData::destroyInstance();
        std::set<int> ids;
        // Every id from 1 to 9999 is probed, and a step with a non-zero position is taken as
        // showing a hint frame.
        for (int id = 1; id < 10000; ++id) {
            const auto* step = dynamic_cast<const GuideOperate*>(GuideData::getInstance()->getGuide(id));
            if (step != nullptr && !step->getPosition().isZero()) {
                ids.insert(id);
            }
        }
        return ids;
    }
};

TEST_F(BundledGuideTest, HintFramesAreTheSameOnBothScreenWidths) {
    const std::set<int> phone = stepsWithHintFrames(1136);
    EXPECT_FALSE(phone.empty());
    // Step 104 must have no frame at the phone width; at the other width, the equality check below
    // covers it.
    EXPECT_EQ(phone.count(104), 0u) << "the level choice's first pointer has no frame";
    // Both sets are read from the same bundle, so a step anchored past the right edge on 960 would
    // show up as a difference.
    EXPECT_EQ(stepsWithHintFrames(960), phone);
}

} // namespace
