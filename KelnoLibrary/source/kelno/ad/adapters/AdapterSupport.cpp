#include "kelno/ad/adapters/AdapterSupport.h"

#include "kelno/ad/ADManagerImpl.h"

namespace kelno {
namespace ad {

DisplayAdapter::DisplayAdapter(const char* agent) : m_network(SimulatedAdNetwork::get(agent)) {
    m_network->setListener(this);
}

DisplayAdapter::~DisplayAdapter() {
    m_network->setListener(nullptr);
}

void DisplayAdapter::readyAtOnce(int& remembered, int itemId) {
    remembered = itemId;
    reportStatus(itemId, ADSourceItem::STATUS_READY);
}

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
