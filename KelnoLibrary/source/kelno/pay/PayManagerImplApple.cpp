/*
 * Implements the pay manager of this platform as one instance for the process, made on first
 * request under a mutex. init loads the configuration, gives the store bridge a handler for
 * purchases that no request waits for, and only then starts observing the store, so a purchase
 * from an earlier run already finds that handler. orderPay passes the request to the store bridge;
 * both its callback and the handler turn the store's code into a pay result and hand the record to
 * onPayFinish. Callbacks look the instance up when they run, so after destroyInstance they do
 * nothing.
 */
#include "kelno/pay/PayManagerImplApple.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/SysConfig.h"
#include "kelno/pay/CBiOSStoreManager.h"
#include "kelno/pay/StoreBridge.h"

#include <memory>
#include <mutex>

namespace kelno {
namespace pay {

namespace {

std::mutex s_instanceMutex;
std::unique_ptr<PayManagerImplApple> s_instance;

} // namespace

PayManagerImplApple* PayManagerImplApple::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) {
        s_instance.reset(new PayManagerImplApple());
    }
    return s_instance.get();
}

void PayManagerImplApple::destroyInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    s_instance.reset();
}

void PayManagerImplApple::init() {
    PayManagerImpl::init();
    initConfig();
    StoreBridge::getInstance()->setUnclaimedHandler(
        [](const std::string& productId, const std::string& userData, const std::string& transactionId) {
            // The instance is looked up when the purchase arrives, not captured, so a purchase
            // arriving after destroyInstance is dropped.
            if (PayManagerImplApple* manager = s_instance.get()) {
                manager->onUnclaimedPurchase(productId, userData, transactionId);
            }
        });
    // Observes the store's payment queue from the start: a purchase an earlier run did not finish is
    // delivered again now.
    CBiOSStoreManager::sharedInstance()->initialStore();
}

void PayManagerImplApple::onUnclaimedPurchase(const std::string& productId, const std::string& userData,
                                              const std::string& transactionId) {
    // The fee item is found by its code, the last part of the product id.
    const std::size_t dot = productId.rfind('.');
    // For example "pkg.coin6" gives "coin6"; an id without a dot is used whole as the code.
    const std::string code = dot == std::string::npos ? productId : productId.substr(dot + 1);
    PayParams finished;
    finished.setPayType(getDefaultPayType());
    finished.setCode(code);
    finished.setUserData(userData);
    finished.setOrderId(transactionId);
    // When no item of the default table has the code, pay id and price stay 0 and the description
    // stays empty; the record is still reported.
    if (std::shared_ptr<FeeInfo> fees = getDefaultFeeInfo()) {
        for (const std::shared_ptr<FeeItem>& item : fees->getFeeItems()) {
            if (item->getCode() == code) {
                finished.setPayId(item->getId());
                finished.setPrice(item->getPrice());
                finished.setDesc(item->getDesc());
                break;
            }
        }
    }
    // A transaction delivered again is a paid one, so it is always reported with store code 0.
    applyStoreCode(finished, 0);
    onPayFinish(finished);
}

void PayManagerImplApple::applyStoreCode(PayParams& params, int code) {
    if (code == 0) {
        params.setPayResult(0);
        params.setReason("支付成功");
    } else {
        // For example store code 2 stays 2, while 5 or -1 both become 1.
        params.setPayResult(code == 2 ? 2 : 1);
        params.setReason("支付失败");
    }
}

void PayManagerImplApple::orderPay(PayParams& params) {
    // The callback keeps its own copy, so it answers with the request as it was at this call,
    // whatever the caller later does with params.
    const PayParams request = params;
    StoreBridge::getInstance()->buy(request, [request](int code, const std::string& transactionId) {
        PayManagerImplApple* manager = s_instance.get();
        if (manager == nullptr) {
            return;
        }
        PayParams finished = request;
        applyStoreCode(finished, code);
        // Only a success carries the transaction id, so finishTransaction has nothing to finish
        // for a failed or cancelled purchase.
        if (code == 0) {
            finished.setOrderId(transactionId);
        }
        manager->onPayFinish(finished);
    });
}

void PayManagerImplApple::finishTransaction(const PayParams& params) {
    if (!params.getOrderId().empty()) {
        CBiOSStoreManager::sharedInstance()->finishTransaction(params.getOrderId());
    }
}

void PayManagerImplApple::showExitDialog() {
    // With no dialog of its own, the exit request goes straight to the game-exit path.
    onGameExit();
}

void PayManagerImplApple::onMMChnlChanged(MMChnl*) {
    // The record is not looked at: the fee file is read again at every report.
    FileUtils* files = FileUtils::getInstance();
    // The file named for the package is tried first; the shared file is read only when that one is
    // empty or absent.
    std::string text = files->getStringFromFile("feedata_apple." + SysConfig::getInstance()->getPackageName() + ".xml");
    if (text.empty()) {
        text = files->getStringFromFile("feedata_apple.xml");
    }
    if (text.empty()) {
        // Without either file the table loaded before stays in place.
        return;
    }
    std::shared_ptr<FeeInfo> table = readFeeInfo(text);
    // Removed first because addFeeInfo keeps an existing table for the pay type; without this the
    // re-read table would be ignored.
    removeFeeInfo(PAY_TYPE);
    addFeeInfo(PAY_TYPE, table);
}

} // namespace pay
} // namespace kelno
