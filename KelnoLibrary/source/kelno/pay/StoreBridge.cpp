/*
 * Each buy queues a waiting entry (name, product id, completion), asks the store manager to buy
 * under that name, and puts an overlay on the running scene. onResult later finds the entry by
 * name, and by product id when the store gives one. It removes the entry, takes one overlay away
 * and runs the completion. The waiting list is plain member state of the one instance, with no
 * lock of its own.
 */
#include "kelno/pay/StoreBridge.h"

#include "kelno/core/Log.h"
#include "kelno/core/SysConfig.h"
#include "kelno/pay/CBiOSStoreManager.h"

#include "cocos2d.h"

#include <algorithm>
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
    // Returning true claims the touch; swallowing only stops touches the listener has claimed, so
    // a listener answering false would let them through.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    veil->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, veil);
    return veil;
}

void hidePlainOverlay() {
    Scene* scene = Director::getInstance()->getRunningScene();
    // Only a scene that holds a child with the overlay tag is changed; with several purchases
    // waiting, each call removes one overlay.
    if (scene != nullptr && scene->getChildByTag(StoreBridge::OVERLAY_TAG) != nullptr) {
        scene->removeChildByTag(StoreBridge::OVERLAY_TAG);
    }
}

} // namespace

StoreBridge* StoreBridge::getInstance() {
    static std::once_flag once;
    static std::unique_ptr<StoreBridge> instance;
    // call_once builds the instance once even when first calls race; it lives until static
    // destruction.
    std::call_once(once, []() { instance.reset(new StoreBridge()); });
    return instance.get();
}

void StoreBridge::setWaitOverlay(std::function<Node*()> create, std::function<void()> hide) {
    m_createOverlay = std::move(create);
    m_hideOverlay = std::move(hide);
}

std::string StoreBridge::userDataOf(const std::string& purchaseName) {
    const std::size_t slash = purchaseName.find('/');
    // Cuts at the first slash: "3/gold" gives "gold", "3/a/b" gives "a/b", and a name with no
    // slash gives an empty string.
    return slash == std::string::npos ? std::string() : purchaseName.substr(slash + 1);
}

void StoreBridge::buy(const PayParams& params, Completion completion) {
    // The number keeps two purchases of the same user data apart.
    const std::string name = std::to_string(++m_purchases) + "/" + params.getUserData();
    const std::string productId = SysConfig::getInstance()->getPackageName() + "." + params.getCode();
    // The entry is queued before the store is asked, so an answer for this name can find it.
    m_waiting.push_back({name, productId, std::move(completion)});
    CBiOSStoreManager* store = CBiOSStoreManager::sharedInstance();
    store->initialStore();
    store->buy(productId, name);
    // A null overlay, or no running scene, shows nothing; the purchase still waits.
    Node* overlay = m_createOverlay ? m_createOverlay() : createPlainOverlay();
    Scene* scene = Director::getInstance()->getRunningScene();
    if (overlay != nullptr && scene != nullptr) {
        scene->addChild(overlay, OVERLAY_Z, OVERLAY_TAG);
    }
}

std::vector<std::string> StoreBridge::getWaitingNames() const {
    std::vector<std::string> names;
    for (const Waiting& waiting : m_waiting) {
        names.push_back(waiting.name);
    }
    return names;
}

void StoreBridge::hideOverlay() {
    if (m_hideOverlay) {
        m_hideOverlay();
    } else {
        hidePlainOverlay();
    }
}

void StoreBridge::onResult(int code, const std::string& purchaseName, const std::string& productId,
                           const std::string& transactionId) {
    // An empty productId matches on the name alone; the scan runs from the front, so the oldest
    // match wins.
    auto found = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Waiting& waiting) {
        return waiting.name == purchaseName && (productId.empty() || waiting.productId == productId);
    });
    if (found == m_waiting.end()) {
        // Only code 0 that carries a product id goes to the unclaimed handler; every other
        // unmatched answer is only logged.
        if (code == 0 && !productId.empty() && m_unclaimed) {
            m_unclaimed(productId, userDataOf(purchaseName), transactionId);
        } else {
            logTag("StoreBridge", "an answer (%d) for no waiting purchase (%s) is dropped", code, purchaseName.c_str());
        }
        return;
    }
    // Taken off the list first: the completion may start the next purchase.
    Completion completion = std::move(found->completion);
    m_waiting.erase(found);
    hideOverlay();
    if (completion) {
        completion(code, transactionId);
    }
}

} // namespace pay
} // namespace kelno
