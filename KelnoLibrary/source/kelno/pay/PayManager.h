// Static facade of the pay manager. Declarations only: built with the online services.
#pragma once

#include "kelno/pay/FeeInfo.h"
#include "kelno/pay/PayParams.h"

#include <functional>
#include <memory>
#include <string>

namespace kelno {
namespace pay {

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
};

} // namespace pay
} // namespace kelno
