/*
 * Base of the platform pay managers: it keeps the fee tables by pay type, the gift-control window
 * and the listeners the game sets. Listener calls are posted to the main thread. The posted
 * lambdas and the channel listener reach the manager through current() instead of capturing this,
 * so a call that runs after the current manager was destroyed finds null and does nothing. The
 * orderPay overloads fill a PayParams from the fee table and end in orderPay(PayParams).
 */
#include "kelno/pay/PayManagerImpl.h"

#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/MainThread.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/ServiceClock.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace kelno {
namespace pay {

namespace {

// The saved start of the gift window is in milliseconds and survives restarts, so the window
// counts from the first start.
const char* const GIFT_START_KEY = "GiftCtrlStartTimeMills";
// Used when there is no channel record or its window is negative.
constexpr std::int64_t DEFAULT_GIFT_WINDOW_SECONDS = 180;

// The leading decimal integer (leading blanks skipped, an optional sign); 0 without digits.
int leadingInt(const std::string& text) {
    // Digits stop at the first other character: "12abc" gives 12, " -3" gives -3 and "" gives 0.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// Set and read on the main thread.
PayManagerImpl* s_current = nullptr;

} // namespace

PayManagerImpl::PayManagerImpl() {
    // A newer instance replaces the older one as current; the destructor clears current() only
    // while it still points at this instance.
    s_current = this;
}

PayManagerImpl::~PayManagerImpl() {
    if (s_current == this) {
        s_current = nullptr;
    }
}

PayManagerImpl* PayManagerImpl::current() {
    return s_current;
}

void PayManagerImpl::initConfig() {
    // The channel setup is applied once with no record before the listener is registered; later
    // changes reach whichever manager is current then.
    onMMChnlChanged(nullptr);
    MMChnlManager::getInstance()->addMMChnlChangedListener([](MMChnl* record) {
        if (PayManagerImpl* manager = current()) {
            manager->onMMChnlChanged(record);
        }
    });
    Prefs* prefs = Prefs::getInstance();
    m_giftCtrlStartMillis = prefs->getInt64(GIFT_START_KEY, 0);
    // A saved value of zero or less means a first start: the current time in milliseconds is
    // stored and saved at once.
    if (m_giftCtrlStartMillis <= 0) {
        m_giftCtrlStartMillis = ServiceClock::wallMicros() / 1000;
        prefs->setInt64(GIFT_START_KEY, m_giftCtrlStartMillis);
        prefs->save();
    }
}

std::shared_ptr<FeeInfo> PayManagerImpl::getDefaultFeeInfo() {
    return getFeeInfo(getDefaultPayType());
}

std::shared_ptr<FeeInfo> PayManagerImpl::getFeeInfo(int payType) {
    auto found = m_feeInfos.find(payType);
    return found == m_feeInfos.end() ? nullptr : found->second;
}

void PayManagerImpl::setFeeInfoChangedListener(FeeInfoChangedListener listener) {
    m_feeInfoChangedListener = std::move(listener);
}

void PayManagerImpl::setPayResultListener(PayResultListener listener) {
    m_payResultListener = std::move(listener);
}

void PayManagerImpl::setGameExitListener(GameExitListener listener) {
    m_gameExitListener = std::move(listener);
}

int PayManagerImpl::getGiftSequence(int position) {
    // Until the window ends every position gives 0; after it ends, the channel's sequence decides.
    return isGiftCtrlTimeout() ? getGiftSequenceItem(position) : 0;
}

bool PayManagerImpl::isGiftCtrlTimeout() {
    // For example, giftCtrlSeconds 60 gives a window of 60,000,000 µs, while a missing channel or
    // a negative value keeps 180 s.
    std::int64_t windowMicros = DEFAULT_GIFT_WINDOW_SECONDS * 1000000;
    MMChnl* channel = MMChnlManager::getInstance()->getMMChnl();
    if (channel != nullptr && channel->giftCtrlSeconds >= 0) {
        windowMicros = static_cast<std::int64_t>(channel->giftCtrlSeconds) * 1000000;
    }
    // A negative start keeps the window open, so gift ids stay 0.
    if (m_giftCtrlStartMillis < 0) {
        return false;
    }
    // The start in milliseconds is scaled by 1000 to compare with wallMicros in microseconds.
    const std::int64_t elapsedMicros = ServiceClock::wallMicros() - m_giftCtrlStartMillis * 1000;
    // A clock set back before the first start ends the window too.
    return elapsedMicros > windowMicros || elapsedMicros < 0;
}

int PayManagerImpl::getGiftSequenceItem(int position) {
    MMChnl* channel = MMChnlManager::getInstance()->getMMChnl();
    if (channel == nullptr || channel->giftSequence.empty()) {
        return position;
    }
    const std::string& sequence = channel->giftSequence;
    // Items are numbered from 1; any position outside them takes the text after the last comma.
    std::size_t start = 0;
    // With "5,7,9", position 1 gives 5 and position 2 gives 7, while positions 3, 0 or 8 give 9; a
    // sequence without a comma answers its whole text for every position.
    for (int item = 1;; ++item) {
        const std::size_t comma = sequence.find(',', start);
        if (comma == std::string::npos) {
            return leadingInt(sequence.substr(start));
        }
        if (item == position) {
            return leadingInt(sequence.substr(start, comma - start));
        }
        start = comma + 1;
    }
}

void PayManagerImpl::orderPay(int payId, const std::string& userData) {
    std::shared_ptr<FeeInfo> feeInfo = getDefaultFeeInfo();
    if (!feeInfo) {
        return;
    }
    // The price comes from the first item with this payId (0 if none); the next overload then
    // matches the item by both id and price.
    orderPay(payId, feeInfo->getPrice(payId), getDefaultPayType(), userData);
}

void PayManagerImpl::orderPay(int payId, int price, const std::string& userData) {
    orderPay(payId, price, getDefaultPayType(), userData);
}

void PayManagerImpl::orderPay(int payId, int price, int payType, const std::string& userData) {
    std::shared_ptr<FeeInfo> feeInfo = getFeeInfo(payType);
    if (!feeInfo) {
        return;
    }
    PayParams params;
    params.setPayId(payId);
    params.setPrice(price);
    params.setPayType(payType);
    params.setUserData(userData);
    // Without a matching item, code and desc stay unset and the order still goes ahead.
    if (std::shared_ptr<FeeItem> item = feeInfo->getFeeItem(payId, price)) {
        params.setCode(item->getCode());
        params.setDesc(item->getDesc());
    }
    orderPay(params);
}

void PayManagerImpl::onMMChnlChanged(MMChnl*) {}

void PayManagerImpl::addFeeInfo(int payType, const std::shared_ptr<FeeInfo>& feeInfo) {
    // emplace keeps an existing table for the pay type, so replacing one needs removeFeeInfo
    // first; the listener is notified either way.
    m_feeInfos.emplace(payType, feeInfo);
    onPayFeeInfoChanged();
}

void PayManagerImpl::removeFeeInfo(int payType) {
    // The listener is notified only when a table was actually removed.
    if (m_feeInfos.erase(payType) > 0) {
        onPayFeeInfoChanged();
    }
}

void PayManagerImpl::onPayFeeInfoChanged() {
    // With no listener set now, nothing is posted, even if a listener is set before the main
    // thread would have run the call.
    if (!m_feeInfoChangedListener) {
        return;
    }
    // The listener set when the call runs is the one called.
    runOnMainThread([]() {
        PayManagerImpl* manager = current();
        if (manager != nullptr && manager->m_feeInfoChangedListener) {
            manager->m_feeInfoChangedListener();
        }
    });
}

void PayManagerImpl::onPayFinish(PayParams& params) {
    if (!m_payResultListener) {
        return;
    }
    // The copy lets the listener see the values as they were at this call, whatever the caller
    // does later with params.
    PayParams copy = params;
    runOnMainThread([copy]() {
        PayManagerImpl* manager = current();
        if (manager != nullptr && manager->m_payResultListener) {
            manager->m_payResultListener(copy);
        }
    });
}

void PayManagerImpl::onGameExit() {
    if (!m_gameExitListener) {
        return;
    }
    runOnMainThread([]() {
        PayManagerImpl* manager = current();
        if (manager != nullptr && manager->m_gameExitListener) {
            manager->m_gameExitListener();
        }
    });
}

} // namespace pay
} // namespace kelno
