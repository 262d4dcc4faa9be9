// The road from the pay manager to the store: forms the product id of a purchase, starts the store
// manager, shows the purchase-wait overlay on the running scene (z 10000, tag 10000) and, when the
// store answers a purchase, takes one overlay away and hands the store code to that purchase's own
// completion. Each purchase is named for the store (its number in this run and the record's user
// data); the store keeps the name with the transaction, so that every answer finds its purchase.
// A purchased transaction that no purchase of this run waits for (one the store delivers again
// because it was never finished) goes to the unclaimed-purchase handler with its product id and the
// user data of the purchase that paid for it.
#pragma once

#include "kelno/pay/PayParams.h"

#include <functional>
#include <string>
#include <vector>

namespace cocos2d {
class Node;
}

namespace kelno {
namespace pay {

class StoreBridge {
public:
    static StoreBridge* getInstance();

    // The completion gets the store code and, for a purchased transaction, its id.
    using Completion = std::function<void(int code, const std::string& transactionId)>;
    void buy(const PayParams& params, Completion completion);
    // The store's answer (a code) for the purchase of that name; productId and transactionId are the
    // transaction's, or empty when the purchase ended before a transaction.
    void onResult(int code, const std::string& purchaseName, const std::string& productId = std::string(),
                  const std::string& transactionId = std::string());

    // Where a purchased transaction nobody waits for goes: (product id, the purchase's user data,
    // the transaction's id).
    using UnclaimedHandler = std::function<void(const std::string& productId, const std::string& userData,
                                                const std::string& transactionId)>;
    void setUnclaimedHandler(UnclaimedHandler handler) { m_unclaimed = std::move(handler); }

    // The names of the purchases that wait for the store's answer, oldest first.
    std::vector<std::string> getWaitingNames() const;
    // Forgets the waiting purchases: the store that would answer them is gone (shutdown, tests).
    void clearWaiting() { m_waiting.clear(); }

    // The game's purchase-wait overlay: how one is made and how one is taken off the running
    // scene. Until the game sets them, a plain dark layer that swallows touches stands in.
    void setWaitOverlay(std::function<cocos2d::Node*()> create, std::function<void()> hide);

    static constexpr int OVERLAY_TAG = 10000;
    static constexpr int OVERLAY_Z = 10000;

    // The user data a purchase name carries.
    static std::string userDataOf(const std::string& purchaseName);

private:
    StoreBridge() = default;

    struct Waiting {
        std::string name;
        std::string productId;
        Completion completion;
    };

    void hideOverlay();

    std::vector<Waiting> m_waiting;
    unsigned long m_purchases = 0;
    UnclaimedHandler m_unclaimed;
    std::function<cocos2d::Node*()> m_createOverlay;
    std::function<void()> m_hideOverlay;
};

} // namespace pay
} // namespace kelno
