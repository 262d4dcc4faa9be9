/*
 * Routes ad network results to the ad manager's items. Each report looks up an item by id in the
 * current ADManagerImpl and sets its status or reports its open result; it does nothing when there
 * is no manager or no such item. NetworkAdapter binds to a SimulatedAdNetwork by agent name and
 * clears the network's listener when destroyed. DisplayAdapter registers itself as that listener,
 * turns each event into status reports through its table of rows, and then calls afterReport.
 */
#include "kelno/ad/adapters/AdapterSupport.h"

#include "kelno/ad/ADManagerImpl.h"
#include "kelno/core/Log.h"

#include <utility>

namespace kelno {
namespace ad {

// Null when no manager is current or the manager holds no item with this id; the three report
// functions below rely on this to drop unknown ids.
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

void markItemsReady(const std::function<bool(const ADSourceItem&)>& test) {
    ADManagerImpl* manager = ADManagerImpl::current();
    if (manager == nullptr) {
        return;
    }
    // Copied, not referenced, so the loop stays valid while status changes alter the manager's
    // list.
    const ADSourceItemList items = manager->getItems();
    for (const std::shared_ptr<ADSourceItem>& item : items) {
        if (test(*item)) {
            item->setStatus(ADSourceItem::STATUS_READY);
        }
    }
}

void logNetworkEvent(const std::string& agent, NetworkEvent event, const std::string& detail) {
    logTag("ADLog", "%s event %d %s", agent.c_str(), static_cast<int>(event), detail.c_str());
}

NetworkAdapter::NetworkAdapter(const char* agent) : m_network(SimulatedAdNetwork::get(agent)) {}

NetworkAdapter::~NetworkAdapter() {
    m_network->setListener(nullptr);
}

DisplayAdapter::DisplayAdapter(const char* agent, std::vector<Report> reports)
    : NetworkAdapter(agent), m_agent(agent), m_reports(std::move(reports)) {
    // Registered only after the base constructor has bound m_network; the base destructor clears
    // the listener again.
    m_network->setListener(this);
}

void DisplayAdapter::onNetworkEvent(NetworkEvent event, const std::string& detail) {
    logNetworkEvent(m_agent, event, detail);
    for (const Report& report : m_reports) {
        if (report.event == event) {
            // report.item is a member pointer, so this reads the id held in that field at event
            // time. For example, a BANNER row reports on whatever bannerItemId holds now, not on
            // its value at construction.
            reportStatus(this->*report.item, report.status);
        }
    }
    afterReport(event);
}

void DisplayAdapter::readyAtOnce(int& remembered, int itemId) {
    remembered = itemId;
    reportStatus(itemId, ADSourceItem::STATUS_READY);
}

void DisplayAdapter::showBanner() {
    // The view is shown before it loads, and SHOWN is reported without waiting for any network
    // answer.
    bannerView->show();
    bannerView->load();
    reportStatus(bannerItemId, ADSourceItem::STATUS_SHOWN);
}

void DisplayAdapter::dropBanner() {
    if (bannerView) {
        bannerView->hide();
        bannerView.reset();
    }
}

} // namespace ad
} // namespace kelno
