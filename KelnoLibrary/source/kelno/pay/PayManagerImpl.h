// The pay manager's core: one fee table per pay type, the listeners that hear of fee changes, pay
// results and the game's exit (always on the main thread), the gift sequence of the channel
// configuration held back during the gift-control window, and the building of purchase records.
// The platform part answers the operations marked as such.
#pragma once

#include "kelno/pay/FeeInfo.h"
#include "kelno/pay/PayParams.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kelno {

class MMChnl;

namespace pay {

using FeeInfoChangedListener = std::function<void()>;
using PayResultListener = std::function<void(PayParams)>;
using GameExitListener = std::function<void()>;

class PayManagerImpl {
public:
    virtual ~PayManagerImpl();

    virtual void init() {}
    virtual void initConfig();
    // Platform.
    virtual int getDefaultPayType() = 0;
    virtual std::shared_ptr<FeeInfo> getDefaultFeeInfo();
    virtual std::shared_ptr<FeeInfo> getFeeInfo(int payType);
    virtual void setFeeInfoChangedListener(FeeInfoChangedListener listener);
    virtual void setPayResultListener(PayResultListener listener);
    // 0 (no gift) while the gift-control window lasts, then the sequence's item for the position.
    virtual int getGiftSequence(int position);
    virtual bool isGiftCtrlTimeout();
    virtual int getGiftSequenceItem(int position);
    // With the price of the pay id in the default table; nothing without a default table.
    virtual void orderPay(int payId, const std::string& userData);
    virtual void orderPay(int payId, int price, const std::string& userData);
    // Nothing without a table for the pay type; an item that is not found leaves code and
    // description empty.
    virtual void orderPay(int payId, int price, int payType, const std::string& userData);
    // Platform: starts the purchase of the record.
    virtual void orderPay(PayParams& params) = 0;
    // Platform: the game has kept what the successful purchase of the record gives; until then the
    // store delivers its transaction again, also at the next start. Nothing without a transaction.
    virtual void finishTransaction(const PayParams& params) = 0;
    // Platform.
    virtual void openExtra() = 0;
    virtual bool hasExitDialog() = 0;
    virtual void showExitDialog() = 0;
    virtual void setGameExitListener(GameExitListener listener);
    // Null before any channel record; the platform loads its fee table here.
    virtual void onMMChnlChanged(MMChnl* record);
    // Keeps an existing table for the pay type; announces the change in either case.
    virtual void addFeeInfo(int payType, const std::shared_ptr<FeeInfo>& feeInfo);
    virtual void removeFeeInfo(int payType);
    virtual void onPayFeeInfoChanged();
    // Hands a copy of the finished record to the pay-result listener on the main thread.
    virtual void onPayFinish(PayParams& params);
    virtual void onGameExit();

    // Milliseconds since the epoch of the first start on this device.
    std::int64_t getGiftCtrlStartMillis() const { return m_giftCtrlStartMillis; }

protected:
    PayManagerImpl();
    // The manager that exists now, or null: the calls handed to the main thread and the channel
    // listener find it when they run.
    static PayManagerImpl* current();

private:
    std::map<int, std::shared_ptr<FeeInfo>> m_feeInfos;
    GameExitListener m_gameExitListener;
    PayResultListener m_payResultListener;
    FeeInfoChangedListener m_feeInfoChangedListener;
    std::int64_t m_giftCtrlStartMillis = 0;
};

} // namespace pay
} // namespace kelno
