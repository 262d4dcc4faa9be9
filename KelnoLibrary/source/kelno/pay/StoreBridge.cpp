#include "kelno/pay/StoreBridge.h"

#include "kelno/core/SysConfig.h"
#include "kelno/pay/CBiOSStoreManager.h"

#include "cocos2d.h"

#include <memory>
#include <mutex>
#include <utility>

USING_NS_CC;

namespace kelno {
namespace pay {

namespace {

// A dark veil that takes every touch while the store works.
Node* createPlainOverlay() {
    LayerColor* veil = LayerColor::create(Color4B(0, 0, 0, 200));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    veil->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, veil);
    return veil;
}

void hidePlainOverlay() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene != nullptr && scene->getChildByTag(StoreBridge::OVERLAY_TAG) != nullptr) {
        scene->removeChildByTag(StoreBridge::OVERLAY_TAG);
    }
}

} // namespace

StoreBridge* StoreBridge::getInstance() {
    static std::once_flag once;
    static std::unique_ptr<StoreBridge> instance;
    std::call_once(once, []() { instance.reset(new StoreBridge()); });
    return instance.get();
}

void StoreBridge::setWaitOverlay(std::function<Node*()> create, std::function<void()> hide) {
    m_createOverlay = std::move(create);
    m_hideOverlay = std::move(hide);
}

void StoreBridge::buy(const PayParams& params, std::function<void(int)> completion) {
    m_completion = std::move(completion);
    const std::string productId = SysConfig::getInstance()->getPackageName() + "." + params.getCode();
    CBiOSStoreManager* store = CBiOSStoreManager::sharedInstance();
    store->initialStore();
    store->buy(productId);
    Node* overlay = m_createOverlay ? m_createOverlay() : createPlainOverlay();
    Scene* scene = Director::getInstance()->getRunningScene();
    if (overlay != nullptr && scene != nullptr) {
        scene->addChild(overlay, OVERLAY_Z, OVERLAY_TAG);
    }
}

void StoreBridge::onResult(int code) {
    if (m_hideOverlay) {
        m_hideOverlay();
    } else {
        hidePlainOverlay();
    }
    if (m_completion) {
        // A copy: the completion may start the next purchase, which replaces it.
        std::function<void(int)> completion = m_completion;
        completion(code);
    }
}

} // namespace pay
} // namespace kelno
