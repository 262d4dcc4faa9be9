#include "kelno/pay/PayManager.h"

#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/Log.h"
#include "kelno/core/MainThread.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/SysConfig.h"

#include <sys/time.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace kelno {
namespace pay {

namespace {

constexpr int DEFAULT_PAY_TYPE = 30;
constexpr std::int64_t DEFAULT_GIFT_WINDOW_SECONDS = 180;
const char* const GIFT_START_KEY = "GiftCtrlStartTimeMills";

struct PayState {
    std::function<void()> feeInfoChangedListener;
    std::function<void(PayParams)> payResultListener;
    std::function<void()> gameExitListener;
    std::shared_ptr<FeeInfo> defaultFeeInfo;
    std::int64_t giftStartMillis = 0;
    PurchaseHandler purchaseHandler;
};

PayState& state() {
    static PayState payState;
    return payState;
}

std::int64_t wallMicros() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_usec;
}

std::shared_ptr<FeeInfo> loadFeeFile() {
    FileUtils* files = FileUtils::getInstance();
    std::string text = files->getStringFromFile("feedata_apple." + SysConfig::getInstance()->getPackageName() + ".xml");
    if (text.empty()) {
        text = files->getStringFromFile("feedata_apple.xml");
    }
    if (text.empty()) {
        return nullptr;
    }
    return std::make_shared<FeeInfo>(FeeInfo::fromXml(text));
}

void finishOnMainThread(PayParams params) {
    runOnMainThread([params]() {
        if (state().payResultListener) {
            state().payResultListener(params);
        }
    });
}

bool isGiftCtrlTimeout() {
    std::int64_t windowSeconds = DEFAULT_GIFT_WINDOW_SECONDS;
    MMChnl* channel = MMChnlManager::getInstance()->getMMChnl();
    if (channel != nullptr && channel->giftCtrlSeconds >= 0) {
        windowSeconds = channel->giftCtrlSeconds;
    }
    if (state().giftStartMillis < 0) {
        return false;
    }
    const std::int64_t elapsedMicros = wallMicros() - state().giftStartMillis * 1000;
    return elapsedMicros > windowSeconds * 1000000 || elapsedMicros < 0;
}

int getGiftSequenceItem(int position) {
    MMChnl* channel = MMChnlManager::getInstance()->getMMChnl();
    if (channel == nullptr || channel->giftSequence.empty()) {
        return position;
    }
    std::vector<std::string> items;
    std::string item;
    for (char c : channel->giftSequence) {
        if (c == ',') {
            items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    items.push_back(item);
    const std::string& chosen =
        position >= 1 && position <= static_cast<int>(items.size()) ? items[position - 1] : items.back();
    return static_cast<int>(std::strtol(chosen.c_str(), nullptr, 10));
}

} // namespace

void PayManager::init() {
    if (!state().defaultFeeInfo) {
        state().defaultFeeInfo = loadFeeFile();
    }
    Prefs* prefs = Prefs::getInstance();
    state().giftStartMillis = prefs->getInt64(GIFT_START_KEY, 0);
    if (state().giftStartMillis <= 0) {
        state().giftStartMillis = wallMicros() / 1000;
        prefs->setInt64(GIFT_START_KEY, state().giftStartMillis);
        prefs->save();
    }
}

void PayManager::setFeeInfoChangedListener(std::function<void()> listener) {
    state().feeInfoChangedListener = std::move(listener);
}

void PayManager::setPayResultListener(std::function<void(PayParams)> listener) {
    state().payResultListener = std::move(listener);
}

void PayManager::orderPay(int payId, const std::string& userData) {
    std::shared_ptr<FeeInfo> feeInfo = state().defaultFeeInfo;
    if (!feeInfo) {
        kelno::logTag("PayManager", "orderPay %d: no fee table", payId);
        return;
    }
    PayParams params;
    params.setPayId(payId);
    params.setPrice(feeInfo->getPrice(payId));
    params.setPayType(getDefaultPayType());
    params.setUserData(userData);
    if (const FeeItem* item = feeInfo->getFeeItem(payId, params.getPrice())) {
        params.setCode(item->code);
        params.setDesc(item->desc);
    }
    if (state().purchaseHandler) {
        state().purchaseHandler(params, finishOnMainThread);
        return;
    }
    kelno::logTag("PayManager", "orderPay %d: no store in this build", payId);
    params.setPayResult(1);
    params.setReason("支付失败");
    finishOnMainThread(params);
}

std::shared_ptr<FeeInfo> PayManager::getDefaultFeeInfo() {
    return state().defaultFeeInfo;
}

int PayManager::getDefaultPayType() {
    return DEFAULT_PAY_TYPE;
}

int PayManager::getGiftSequence(int position) {
    return isGiftCtrlTimeout() ? getGiftSequenceItem(position) : 0;
}

bool PayManager::hasExitDialog() {
    return false;
}

void PayManager::setGameExitListener(std::function<void()> listener) {
    state().gameExitListener = std::move(listener);
}

void PayManager::showExitDialog() {
    if (state().gameExitListener) {
        state().gameExitListener();
    }
}

void PayManager::openExtra() {}

void PayManager::setPurchaseHandler(PurchaseHandler handler) {
    state().purchaseHandler = std::move(handler);
}

void PayManager::setDefaultFeeInfo(std::shared_ptr<FeeInfo> feeInfo) {
    state().defaultFeeInfo = std::move(feeInfo);
}

void PayManager::reset() {
    state() = PayState();
}

} // namespace pay
} // namespace kelno
