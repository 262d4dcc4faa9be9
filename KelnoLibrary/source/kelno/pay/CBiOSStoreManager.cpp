/*
 * Drives a purchase through the platform store in two asynchronous steps. First comes a products
 * request, whose id is mapped to the purchase name. Then comes a payment, whose transactions come
 * back through transactionsUpdated. Each outcome reaches StoreBridge with a code (0 bought, 1
 * failed, 2 cancelled) and the purchase name. Failed transactions are finished here. Purchased
 * ones with a non-empty code stay unfinished until the game calls finishTransaction.
 */
#include "kelno/pay/CBiOSStoreManager.h"

#include "kelno/core/Log.h"
#include "kelno/pay/StoreBridge.h"
#include "kelno/view/ViewHost.h"

#include <memory>
#include <mutex>

namespace kelno {
namespace pay {

namespace {

// The bundle holds no localized texts on this platform: a key stands for itself.
std::string localized(const std::string& key) {
    return key;
}

} // namespace

CBiOSStoreManager* CBiOSStoreManager::sharedInstance() {
    static std::mutex mutex;
    static std::unique_ptr<CBiOSStoreManager> instance;
    // The mutex makes concurrent first calls create a single instance; it does not guard the
    // manager's members.
    std::lock_guard<std::mutex> lock(mutex);
    if (!instance) {
        // The constructor is private, so the instance is made with new here rather than with
        // make_unique.
        instance.reset(new CBiOSStoreManager());
    }
    return instance.get();
}

void CBiOSStoreManager::initialStore() {
    SandboxStore::getInstance()->addTransactionObserver(this);
}

void CBiOSStoreManager::buy(const std::string& productId, const std::string& purchaseName) {
    requestProductData(productId, purchaseName);
}

void CBiOSStoreManager::requestProductData(const std::string& productId, const std::string& purchaseName) {
    // Only the last product id asked for is kept; each purchase overwrites it.
    m_productId = productId;
    // The id the store returns keys the purchase name until productsReceived or requestFailed
    // takes it, so two purchases in a row keep two entries.
    m_requests[SandboxStore::getInstance()->requestProducts({productId}, this)] = purchaseName;
}

// Erasing the entry answers each request once; an unknown or already answered id gives "", and the
// bridge then gets an empty purchase name.
std::string CBiOSStoreManager::takeRequest(int requestId) {
    auto found = m_requests.find(requestId);
    if (found == m_requests.end()) {
        return std::string();
    }
    std::string purchaseName = found->second;
    m_requests.erase(found);
    return purchaseName;
}

void CBiOSStoreManager::productsReceived(int requestId, const std::vector<StoreProduct>& products,
                                         const std::vector<std::string>& invalidIds) {
    const std::string purchaseName = takeRequest(requestId);
    for (const std::string& id : invalidIds) {
        logTag("StoreManager", "invalid product id: %s", id.c_str());
    }
    logTag("StoreManager", "products: %zu", products.size());
    for (const StoreProduct& product : products) {
        logTag("StoreManager", "product %s | %s | %s | %s | %s", product.description.c_str(),
               product.localizedTitle.c_str(), product.localizedDescription.c_str(), product.price.c_str(),
               product.identifier.c_str());
    }
    // With no valid product no payment is made and no transaction will follow, so the buyer sees
    // an alert and the bridge gets code 1 at once.
    if (products.empty()) {
        view::ViewHost::showAlert("失败", "对不起, 没有可购买产品, 请重试.", localized("关闭"));
        StoreBridge::getInstance()->onResult(1, purchaseName);
        return;
    }
    // Only the first product is paid for; the purchase name rides on the payment and returns as
    // the transaction's applicationUsername.
    SandboxStore::getInstance()->addPayment(products.front(), purchaseName);
}

void CBiOSStoreManager::requestFailed(int requestId, const std::string& errorDescription) {
    const std::string purchaseName = takeRequest(requestId);
    view::ViewHost::showAlert(localized("Alert"), errorDescription, localized("Close"));
    StoreBridge::getInstance()->onResult(1, purchaseName);
}

void CBiOSStoreManager::requestFinished(int) {
    // Nothing is released here: the map entry was already taken when the answer arrived.
    logTag("StoreManager", "products request finished");
}

void CBiOSStoreManager::transactionsUpdated(const std::vector<StoreTransaction>& transactions) {
    for (const StoreTransaction& transaction : transactions) {
        switch (transaction.state) {
        case StoreTransaction::State::Purchasing:
            logTag("StoreManager", "purchasing %s", transaction.productId.c_str());
            break;
        case StoreTransaction::State::Purchased:
            completeTransaction(transaction);
            break;
        case StoreTransaction::State::Failed:
            failedTransaction(transaction);
            break;
        case StoreTransaction::State::Restored:
            restoreTransaction(transaction);
            break;
        // Deferred transactions are neither reported nor finished, so the bridge hears nothing
        // from this update.
        case StoreTransaction::State::Deferred:
            break;
        }
    }
}

void CBiOSStoreManager::completeTransaction(const StoreTransaction& transaction) {
    const std::string& productId = transaction.productId;
    // The code is the text after the last dot. For example, "com.game.pack10" gives "pack10", an
    // id without a dot gives the whole id, and a trailing dot gives "".
    const std::size_t dot = productId.rfind('.');
    const std::string code = dot == std::string::npos ? productId : productId.substr(dot + 1);
    // No receipt is checked: a purchased transaction is the success of the purchase it names. It is
    // finished when the game has kept it.
    if (!code.empty()) {
        StoreBridge::getInstance()->onResult(0, transaction.applicationUsername, productId, transaction.id);
    } else {
        // A transaction with an empty code is finished without a report, so the store does not
        // deliver it again.
        SandboxStore::getInstance()->finishTransaction(transaction.id);
    }
}

void CBiOSStoreManager::finishTransaction(const std::string& transactionId) {
    // An id that the queue does not hold as unfinished, including one already finished, is only
    // logged.
    if (!SandboxStore::getInstance()->isUnfinished(transactionId)) {
        logTag("StoreManager", "no unfinished transaction has the id \"%s\"", transactionId.c_str());
        return;
    }
    SandboxStore::getInstance()->finishTransaction(transactionId);
}

void CBiOSStoreManager::failedTransaction(const StoreTransaction& transaction) {
    // A cancellation maps to 2 and any other error maps to 1; the transaction is finished right
    // away because a failure gives nothing to keep.
    StoreBridge::getInstance()->onResult(transaction.errorCode == SandboxStore::ERROR_CANCELLED ? 2 : 1,
                                         transaction.applicationUsername);
    SandboxStore::getInstance()->finishTransaction(transaction.id);
}

void CBiOSStoreManager::restoreTransaction(const StoreTransaction& transaction) {
    // Restored transactions are only logged; they are neither reported nor finished.
    logTag("StoreManager", "restored %s", transaction.productId.c_str());
}

} // namespace pay
} // namespace kelno
