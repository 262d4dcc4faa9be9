#include "kelno/ad/adapters/AdapterSupport.h"

#include "kelno/ad/ADManagerImpl.h"

namespace kelno {
namespace ad {

ADSourceItem* findItem(int itemId) {
    ADManagerImpl* manager = ADManagerImpl::current();
    return manager == nullptr ? nullptr : manager->findItemById(itemId);
}

void reportStatus(int itemId, int status) {
    if (ADSourceItem* item = findItem(itemId)) {
        item->setStatus(status);
    }
}

void reportSuccess(int itemId) {
    if (ADSourceItem* item = findItem(itemId)) {
        item->onOpenSuccess();
    }
}

void reportFailure(int itemId) {
    if (ADSourceItem* item = findItem(itemId)) {
        item->onOpenFail();
    }
}

} // namespace ad
} // namespace kelno
