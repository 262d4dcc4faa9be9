// A resource the code asks for and does not find is a log line in every build, naming the
// resource, and observers (the checks of every loaded name) hear of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"

USING_NS_CC;
using namespace enginetest;

namespace {

// Each case gives a display name, an action that asks for a missing resource, and the kind and
// resource name expected in both the log line and the observer call.
struct MissingCase {
    const char* name;
    std::function<void()> load;
    const char* kind;
    const char* resource;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const MissingCase& c, std::ostream* out) {
    *out << c.name;
}

class MissingResources : public ::testing::TestWithParam<MissingCase> {
protected:
    // The observer appends "kind:name" to heard for every missing-resource report made during the
    // test.
    void SetUp() override {
        setMissingResourceObserver(
            [this](const std::string& kind, const std::string& name) { heard.push_back(kind + ":" + name); });
    }
    // Clears the observer, because its lambda captures this and would otherwise write into a
    // destroyed fixture.
    void TearDown() override { setMissingResourceObserver(nullptr); }
    std::vector<std::string> heard;
};

} // namespace

TEST_P(MissingResources, AreLoggedByNameAndHeard) {
    const MissingCase& c = GetParam();
    testing::internal::CaptureStderr();
    // Stderr is captured around the load alone, so the log holds only what that load printed.
    c.load();
    const std::string log = testing::internal::GetCapturedStderr();
    // The expected line reads, for example, Texture "images/none.png" not found.
    EXPECT_NE(log.find(std::string(c.kind) + " \"" + c.resource + "\" not found"), std::string::npos) << log;
    // The observer must hear exactly one report, so a load that reports twice fails.
    EXPECT_EQ(heard, (std::vector<std::string>{std::string(c.kind) + ":" + c.resource}));
}

// The last argument names each instantiated test after its case's name.
INSTANTIATE_TEST_SUITE_P(
    ResourceLog, MissingResources,
    ::testing::Values(
        MissingCase{"Texture", [] { Director::getInstance()->getTextureCache()->addImage("images/none.png"); },
                    "Texture", "images/none.png"},
        MissingCase{"SpriteFrame", [] { Sprite::createWithSpriteFrameName("none_frame.png"); }, "Sprite frame",
                    "none_frame.png"},
        MissingCase{"SpriteSheet", [] { SpriteFrameCache::getInstance()->addSpriteFramesWithFile("none.plist"); },
                    "Sprite sheet", "none.plist"},
        MissingCase{"Layout",
                    [] { cocostudio::GUIReader::getInstance()->widgetFromJsonFile("css/none/none_ios.json"); },
                    "Layout", "css/none/none_ios.json"},
        MissingCase{"ArmatureFile",
                    [] {
                        cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(
                            "animation/UI_none/UI_none.ExportJson");
                    },
                    "Armature file", "animation/UI_none/UI_none.ExportJson"},
        MissingCase{"Armature", [] { cocostudio::Armature::create("UI_none"); }, "Armature", "UI_none"},
        MissingCase{"TmxMap", [] { TMXTiledMap::create("images/themes/theme9/none.tmx"); }, "TMX map",
                    "images/themes/theme9/none.tmx"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });
