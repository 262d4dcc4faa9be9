// The store manager: asks the platform's store for the product being bought, pays for it, and
// turns each finished transaction into a store code for the bridge (0 bought, 1 failed,
// 2 cancelled). It observes the store's payment queue from the first purchase on.
#pragma once

#include "kelno/pay/SandboxStore.h"

#include <string>

namespace kelno {
namespace pay {

class CBiOSStoreManager : public StoreProductsDelegate, public StoreTransactionObserver {
public:
    static CBiOSStoreManager* sharedInstance();

    // Observes the store's payment queue (again at every purchase: the queue keeps one).
    void initialStore();
    void buy(const std::string& productId);
    void requestProductData(const std::string& productId);

    void productsReceived(const std::vector<StoreProduct>& products,
                          const std::vector<std::string>& invalidIds) override;
    void requestFailed(const std::string& errorDescription) override;
    void requestFinished() override;
    void transactionsUpdated(const std::vector<StoreTransaction>& transactions) override;

    void completeTransaction(const StoreTransaction& transaction);
    void failedTransaction(const StoreTransaction& transaction);
    void restoreTransaction(const StoreTransaction& transaction);

private:
    CBiOSStoreManager() = default;

    std::string m_productId;
};

} // namespace pay
} // namespace kelno
