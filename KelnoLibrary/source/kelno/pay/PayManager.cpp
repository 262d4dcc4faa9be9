/*
 * Forwards every static PayManager call to the platform implementation, which here is the Apple
 * pay manager's singleton. The facade keeps no state of its own, so listeners and fee tables live
 * in that implementation.
 */
#include "kelno/pay/PayManager.h"

#include "kelno/pay/PayManagerImplApple.h"

#include <utility>

namespace kelno {
namespace pay {

namespace {

// Every operation goes through this function, so the object it returns decides where each call
// lands.
PayManagerImpl* impl() {
    return PayManagerImplApple::getInstance();
}

} // namespace

void PayManager::init() {
    impl()->init();
}

int PayManager::getDefaultPayType() {
    return impl()->getDefaultPayType();
}

std::shared_ptr<FeeInfo> PayManager::getDefaultFeeInfo() {
    return impl()->getDefaultFeeInfo();
}

void PayManager::setFeeInfoChangedListener(FeeInfoChangedListener listener) {
    impl()->setFeeInfoChangedListener(std::move(listener));
}

void PayManager::setPayResultListener(PayResultListener listener) {
    impl()->setPayResultListener(std::move(listener));
}

int PayManager::getGiftSequence(int position) {
    return impl()->getGiftSequence(position);
}

void PayManager::orderPay(int payId, const std::string& userData) {
    // The user data is passed on as a fresh copy of the caller's string.
    impl()->orderPay(payId, std::string(userData));
}

void PayManager::finishTransaction(const PayParams& params) {
    impl()->finishTransaction(params);
}

void PayManager::openExtra() {
    impl()->openExtra();
}

bool PayManager::hasExitDialog() {
    return impl()->hasExitDialog();
}

void PayManager::showExitDialog() {
    impl()->showExitDialog();
}

void PayManager::setGameExitListener(GameExitListener listener) {
    impl()->setGameExitListener(std::move(listener));
}

} // namespace pay
} // namespace kelno
