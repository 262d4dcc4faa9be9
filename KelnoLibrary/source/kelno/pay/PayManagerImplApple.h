// The pay manager of this platform: reads the fee table of pay type 30 from the fee file at every
// channel report and buys through the store bridge. One instance for the process.
#pragma once

#include "kelno/pay/PayManagerImpl.h"

#include <string>

namespace kelno {
namespace pay {

class PayManagerImplApple final : public PayManagerImpl {
public:
    static PayManagerImplApple* getInstance();
    // Forgets the instance; the next getInstance makes a fresh one (tests, shutdown).
    static void destroyInstance();

    static constexpr int PAY_TYPE = 30;

    void init() override;
    int getDefaultPayType() override { return PAY_TYPE; }
    using PayManagerImpl::orderPay;
    void orderPay(PayParams& params) override;
    void finishTransaction(const PayParams& params) override;
    void openExtra() override {}
    bool hasExitDialog() override { return false; }
    void showExitDialog() override;
    void onMMChnlChanged(MMChnl* record) override;

    // The store code's result and reason: 0 "支付成功"; 2 and any other code "支付失败", with 2
    // kept as the cancel and any other code reported as 1.
    static void applyStoreCode(PayParams& params, int code);
    // A purchased transaction that no purchase of this run waits for (one the store delivers again
    // because it was never finished) reaches the game as the success of the item of its product,
    // with the user data of the purchase that paid for it.
    void onUnclaimedPurchase(const std::string& productId, const std::string& userData,
                             const std::string& transactionId);

private:
    PayManagerImplApple() = default;
};

} // namespace pay
} // namespace kelno
