// The road from the pay manager to the store: forms the product id of a purchase, starts the store
// manager, shows the purchase-wait overlay on the running scene (z 10000, tag 10000) and, when the
// store answers, takes one overlay away and hands the store code to the purchase's completion.
// Only the newest completion is kept: a late answer goes to the last purchase.
#pragma once

#include "kelno/pay/PayParams.h"

#include <functional>

namespace cocos2d {
class Node;
}

namespace kelno {
namespace pay {

class StoreBridge {
public:
    static StoreBridge* getInstance();

    void buy(const PayParams& params, std::function<void(int)> completion);
    void onResult(int code);

    // The game's purchase-wait overlay: how one is made and how one is taken off the running
    // scene. Until the game sets them, a plain dark layer that swallows touches stands in.
    void setWaitOverlay(std::function<cocos2d::Node*()> create, std::function<void()> hide);

    static constexpr int OVERLAY_TAG = 10000;
    static constexpr int OVERLAY_Z = 10000;

private:
    StoreBridge() = default;

    std::function<void(int)> m_completion;
    std::function<cocos2d::Node*()> m_createOverlay;
    std::function<void()> m_hideOverlay;
};

} // namespace pay
} // namespace kelno
