#include "GuideTestSupport.h"

#include "GameManager.h"
#include "GuideData.h"
#include "LogoLayer.h"
#include "SimpleAudioEngine.h"
#include "platform/HeadlessHarness.h"

#include "cocostudio/CocoStudio.h"
#include "renderer/Image.h"
#include <gtest/gtest.h>

USING_NS_CC;

namespace guidetest {

// The framework's world is set up first; when the bundle fails to load, GTEST_SKIP returns from
// SetUp, so useBuiltBundle is reached only with a loaded bundle.
void BuiltBundleTest::SetUp() {
    FrameworkTest::SetUp();
    if (!loadFromBuiltBundle([]() {})) {
        GTEST_SKIP() << "the built resource package is missing: build the bundle target";
    }
    useBuiltBundle();
}

void GuideScreensTest::SetUp() {
    BuiltBundleTest::SetUp();
    // A skipped base leaves no bundle, so nothing is loaded from it.
    if (IsSkipped()) {
        return;
    }
    loadSharedArmatures();
    utils = Zy_Utils::getInstance();
}

void GuideScreensTest::TearDown() {
    // The game's state is reset before the framework's own teardown runs.
    GameManager::getInstance()->reset();
    BuiltBundleTest::TearDown();
}

void GuideScreensTest::useWidth(bool tablet) {
    GameManager::getInstance()->reset();
    // The tablet screen is chosen before the steps and the scene are made again, so both are read
    // at the new width.
    if (tablet) {
        useTabletScreen();
    }
    GuideData::destroyInstance();
    runEmptyScene();
}

void addPlainFrame(const std::string& name, int width, int height) {
    // Four bytes per pixel, each set to 160: a 2 x 3 frame takes 24 bytes. The product is taken in
    // int before the cast.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4), 160);
    auto* image = new Image();
    image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8);
    auto* texture = new Texture2D();
    texture->initWithImage(image);
    // The texture has its pixels by now, so the image can go; the texture's own reference is
    // dropped once the cache's sprite frame holds it.
    image->release();
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(texture, Rect(0, 0, static_cast<float>(width), static_cast<float>(height))),
        name);
    texture->release();
}

bool TouchProbe::init() {
    if (!Layer::init()) {
        return false;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    // Swallowing, together with returning true, keeps a touch this layer receives from reaching
    // the layers below it.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch*, Event*) {
        ++began;
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Pre-order walk: a matching child wins over its own descendants, and an earlier child's subtree
// wins over later siblings.
Node* findTag(Node* root, int tag) {
    for (Node* child : root->getChildren()) {
        if (child->getTag() == tag) {
            return child;
        }
        if (Node* below = findTag(child, tag)) {
            return below;
        }
    }
    return nullptr;
}

Node* findName(Node* root, const std::string& name) {
    for (Node* child : root->getChildren()) {
        if (child->getName() == name) {
            return child;
        }
        if (Node* below = findName(child, name)) {
            return below;
        }
    }
    return nullptr;
}

std::string labelText(Node* root, const std::string& name) {
    auto* label = dynamic_cast<Label*>(findName(root, name));
    // "(none)" is also returned when the named node is not a Label.
    return label != nullptr ? label->getString() : "(none)";
}

void tapNode(HeadlessHarness& harness, Node* node) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(node, nullptr);
    const Size size = node->getContentSize();
    // The middle of the content box in node space, for example (50, 20) for 100 x 40, is taken to
    // world space.
    harness.tap(node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
}

void loadHeroAndEffectArmatures() {
    auto* armatures = cocostudio::ArmatureDataManager::getInstance();
    // For example, animation/herotower/tuku/tuku.ExportJson.
    for (const char* name : {"porcello", "lalune", "minobor", "vastokrag", "tuku"}) {
        armatures->addArmatureFileInfo(std::string("animation/herotower/") + name + "/" + name + ".ExportJson");
    }
    armatures->addArmatureFileInfo("animation/UI_animation1/UI_animation1.ExportJson");
    armatures->addArmatureFileInfo("animation/UI_animation3/UI_animation3.ExportJson");
}

void loadSharedArmatures() {
    for (const std::string& file : LogoLayer::sharedArmatureFiles()) {
        cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
}

std::vector<std::string> playedSounds() {
    std::vector<std::string> paths;
    // Only effect plays are kept, in the order the audio record holds them.
    for (const auto& call :
         CocosDenshion::SimpleAudioEngine::getInstance()->getCalls(CocosDenshion::AudioCall::Kind::PLAY_EFFECT)) {
        paths.push_back(call.path);
    }
    return paths;
}

} // namespace guidetest
