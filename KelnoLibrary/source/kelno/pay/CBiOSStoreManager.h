// The store manager: asks the platform's store for the product being bought, pays for it, and
// turns each finished transaction into a store code for the bridge (0 bought, 1 failed,
// 2 cancelled), with the name of the purchase it answers. It observes the store's payment queue
// from the first purchase on.
#pragma once

#include "kelno/pay/SandboxStore.h"

#include <map>
#include <string>

namespace kelno {
namespace pay {

class CBiOSStoreManager : public StoreProductsDelegate, public StoreTransactionObserver {
public:
    static CBiOSStoreManager* sharedInstance();

    // Observes the store's payment queue (again at every purchase: the queue keeps one).
    void initialStore();
    // Buys the product for the purchase of that name; the payment carries the name to its
    // transaction, and every answer goes to the bridge with it.
    void buy(const std::string& productId, const std::string& purchaseName);
    void requestProductData(const std::string& productId, const std::string& purchaseName);

    void productsReceived(int requestId, const std::vector<StoreProduct>& products,
                          const std::vector<std::string>& invalidIds) override;
    void requestFailed(int requestId, const std::string& errorDescription) override;
    void requestFinished(int requestId) override;
    void transactionsUpdated(const std::vector<StoreTransaction>& transactions) override;

    // A purchased transaction is reported and left unfinished: the game finishes it once it has kept
    // what it gives (finishTransaction), and until then the store delivers it again.
    void completeTransaction(const StoreTransaction& transaction);
    void failedTransaction(const StoreTransaction& transaction);
    void restoreTransaction(const StoreTransaction& transaction);
    // Finishes the transaction of that id (as the bridge's records carry it) on the payment queue.
    void finishTransaction(const std::string& transactionId);

private:
    CBiOSStoreManager() = default;

    // The purchase name of each products request not yet answered.
    std::string takeRequest(int requestId);

    std::string m_productId;
    std::map<int, std::string> m_requests;
};

} // namespace pay
} // namespace kelno
