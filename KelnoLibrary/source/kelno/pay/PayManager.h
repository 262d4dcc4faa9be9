// The static facade of the pay manager: the game's only road to prices, gift ids and purchases.
// Each operation forwards to the platform's pay manager; results come back on the main thread
// through the pay-result listener.
#pragma once

#include "kelno/pay/FeeInfo.h"
#include "kelno/pay/PayManagerImpl.h"
#include "kelno/pay/PayParams.h"

#include <memory>
#include <string>

namespace kelno {
namespace pay {

class PayManager {
public:
    static void init();
    // 30 on this platform.
    static int getDefaultPayType();
    // The fee table of the default pay type; null until a fee file was read.
    static std::shared_ptr<FeeInfo> getDefaultFeeInfo();
    static void setFeeInfoChangedListener(FeeInfoChangedListener listener);
    static void setPayResultListener(PayResultListener listener);
    static int getGiftSequence(int position);
    // Nothing happens without a fee table; otherwise the result reaches the pay-result listener.
    static void orderPay(int payId, const std::string& userData);
    // Called by the pay-result listener once it has durably kept what a successful purchase gives:
    // the store then forgets the transaction. Until then it delivers the transaction again (with no
    // purchase waiting for it, as a success of the item of its product), also at the next start.
    static void finishTransaction(const PayParams& params);
    static void openExtra();
    static bool hasExitDialog();
    static void showExitDialog();
    static void setGameExitListener(GameExitListener listener);
};

} // namespace pay
} // namespace kelno
