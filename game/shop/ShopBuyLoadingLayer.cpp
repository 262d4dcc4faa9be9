/*
 * Shows a dark veil over the running scene with a looping wait animation, and blocks every touch
 * until hide removes it by its tag.
 */
#include "ShopBuyLoadingLayer.h"

#include "TwoPhaseCreate.h"

#include "kelno/core/Log.h"

#include "cocostudio/CocoStudio.h"

USING_NS_CC;

namespace {

constexpr GLubyte VEIL_OPACITY = 200;
constexpr int ANIMATION_Z = 23;
const char* const WAIT_FILE = "res/wait.ExportJson";
const char* const WAIT_ARMATURE = "wait";

} // namespace

ShopBuyLoadingLayer* ShopBuyLoadingLayer::create() {
    return createAutoreleased<ShopBuyLoadingLayer>();
}

// Finds the layer only if it was added to the running scene under TAG; otherwise nothing is
// removed.
void ShopBuyLoadingLayer::hide() {
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        scene->removeChildByTag(TAG);
    }
}

bool ShopBuyLoadingLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    addChild(LayerColor::create(Color4B(0, 0, 0, VEIL_OPACITY)));
    // The export file must be registered before Armature::create can find the "wait" armature.
    cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(WAIT_FILE);
    if (cocostudio::Armature* wait = cocostudio::Armature::create(WAIT_ARMATURE)) {
        const Size window = Director::getInstance()->getWinSize();
        wait->setPosition(Vec2(window.width / 2, window.height / 2));
        addChild(wait, ANIMATION_Z);
        // A loop value of 1 makes the animation repeat until the layer is removed.
        wait->getAnimation()->play(WAIT_ARMATURE, -1, 1);
    } else {
        kelno::logTag("Shop", "the wait animation %s is missing", WAIT_FILE);
    }
    return true;
}

void ShopBuyLoadingLayer::onEnter() {
    Layer::onEnter();
    // Nothing below can be pressed until the store answers. The listener goes with the layer.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, so swallowing keeps it from the nodes beneath.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [](Touch*, Event*) {};
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}
