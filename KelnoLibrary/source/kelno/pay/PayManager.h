// Static facade of the pay manager. The fee table, the gift sequence and the result hand-over are
// built; the store that completes a purchase is the platform's purchase handler, which the online
// services install. Without one every purchase ends as a failure.
#pragma once

#include "kelno/pay/FeeInfo.h"
#include "kelno/pay/PayParams.h"

#include <functional>
#include <memory>
#include <string>

namespace kelno {
namespace pay {

// Starts the purchase of the record and calls finish with the completed record (from any thread).
using PurchaseHandler = std::function<void(const PayParams&, std::function<void(PayParams)> finish)>;

class PayManager {
public:
    static void init();
    static void setFeeInfoChangedListener(std::function<void()> listener);
    static void setPayResultListener(std::function<void(PayParams)> listener);
    static void orderPay(int payId, const std::string& userData);
    // The fee table of the default pay type, or null when none is loaded.
    static std::shared_ptr<FeeInfo> getDefaultFeeInfo();
    static int getDefaultPayType();
    static int getGiftSequence(int position);
    static bool hasExitDialog();
    static void setGameExitListener(std::function<void()> listener);
    static void showExitDialog();
    static void openExtra();

    // The platform part that completes purchases; tests and the platform's store install one.
    static void setPurchaseHandler(PurchaseHandler handler);
    // Replaces the default fee table (the platform's fee loading; tests).
    static void setDefaultFeeInfo(std::shared_ptr<FeeInfo> feeInfo);
    // Forgets every setting; the next call starts afresh (tests).
    static void reset();
};

} // namespace pay
} // namespace kelno
