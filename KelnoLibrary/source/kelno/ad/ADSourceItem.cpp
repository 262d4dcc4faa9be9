/*
 * Moves a loadable ad through its statuses and passes each change, watch request and open result
 * to the current ad manager; when ADManagerImpl::current() is null, only the item's own fields
 * change. Ids come from a file-wide counter at construction. ADCache marks its item used so
 * findReadyItem skips it, and removeItem drops an item from a list by address.
 */
#include "kelno/ad/ADSourceItem.h"

#include "kelno/ad/ADManagerImpl.h"
#include "kelno/ad/SplitString.h"

#include <algorithm>

namespace kelno {
namespace ad {

namespace {

// Advanced on the main thread only.
int s_idCounter = 0;

} // namespace

// m_reported starts false so that the first onOpenSuccess reports, and the status starts at
// STATUS_NEW (0).
ADSourceItem::ADSourceItem(const std::shared_ptr<ADSource>& source,
                           const std::shared_ptr<ADSource::placement>& placement)
    : m_id(++s_idCounter), m_used(false), m_source(source), m_placement(placement), m_status(STATUS_NEW),
      m_reported(false) {}

void ADSourceItem::setStatus(int status) {
    // The status is stored before the manager is told, so a handler that reads getStatus through
    // the item sees the new value.
    m_status = status;
    if (ADManagerImpl* manager = ADManagerImpl::current()) {
        manager->onAdSourceItemStatusChanged(this);
    }
}

void ADSourceItem::setLoading() {
    setStatus(STATUS_LOADING);
}

void ADSourceItem::setOpening() {
    setStatus(STATUS_OPENING);
}

void ADSourceItem::setClosed() {
    if (m_status == STATUS_SHOWN) {
        setStatus(STATUS_CLOSED);
    }
}

void ADSourceItem::setHidden() {
    if (m_status != STATUS_HIDDEN) {
        setStatus(STATUS_HIDDEN);
    }
}

void ADSourceItem::watch() {
    if (ADManagerImpl* manager = ADManagerImpl::current()) {
        manager->watchItem(this);
    }
}

void ADSourceItem::onOpenSuccess() {
    if (m_reported) {
        return;
    }
    // Set before the call, so a success report that arrives again during openAdResult returns at
    // once instead of reporting twice.
    m_reported = true;
    if (ADManagerImpl* manager = ADManagerImpl::current()) {
        // 0 marks a success here, and 1 marks a failure in onOpenFail.
        manager->openAdResult(this, 0);
    }
}

void ADSourceItem::onOpenFail() {
    if (m_reported) {
        return;
    }
    if (ADManagerImpl* manager = ADManagerImpl::current()) {
        manager->openAdResult(this, 1);
    }
}

ADCache::ADCache(const std::shared_ptr<ADSourceItem>& item, const std::shared_ptr<ADPosition>& position)
    : item(item), position(position) {
    item->setUsed();
}

std::shared_ptr<ADSourceItem> findReadyItem(const ADSourceItemList& items, const std::string& agent,
                                            const std::string& type, const std::string& positionName) {
    for (const std::shared_ptr<ADSourceItem>& item : items) {
        if (item->isUsed() || item->getStatus() != ADSourceItem::STATUS_READY || item->getSource()->agent != agent ||
            item->getPlacement()->type != type) {
            continue;
        }
        const std::string& limits = item->getPlacement()->limitname;
        if (limits.empty()) {
            return item;
        }
        // Names must match whole: a limit of "a,b" lets position b through, but not "b " or "ab".
        const std::vector<std::string> names = splitString(limits, ",");
        if (std::find(names.begin(), names.end(), positionName) != names.end()) {
            return item;
        }
    }
    return nullptr;
}

void removeItem(ADSourceItemList& items, const ADSourceItem* item) {
    // Items are compared by address, so the caller needs only a raw pointer to the item, not a
    // shared pointer.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [item](const std::shared_ptr<ADSourceItem>& entry) { return entry.get() == item; }),
                items.end());
}

} // namespace ad
} // namespace kelno
