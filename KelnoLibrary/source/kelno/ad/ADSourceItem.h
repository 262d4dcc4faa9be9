// One loadable ad: one load of one placement of one source, with the status that the manager and
// the network adapters move it through. Every status change is reported to the ad manager at once;
// adapters know an item only by its id. ADCache is the manager's entry for an opened item.
#pragma once

#include "kelno/ad/ADPosition.h"
#include "kelno/ad/ADSource.h"

#include <memory>
#include <string>
#include <vector>

namespace kelno {
namespace ad {

class ADSourceItem : public std::enable_shared_from_this<ADSourceItem> {
public:
    enum Status {
        STATUS_NEW = 0,
        STATUS_LOADING = 1,
        STATUS_READY = 3,
        STATUS_LOAD_FAILED = 4,
        STATUS_OPENING = 6,
        STATUS_SHOWN = 7,
        STATUS_CLOSED = 8,
        STATUS_HIDDEN = 9,
    };

    // The id is the process-wide counter plus one: the first item is 1, and ids never repeat.
    ADSourceItem(const std::shared_ptr<ADSource>& source, const std::shared_ptr<ADSource::placement>& placement);

    int getId() const { return m_id; }
    int getStatus() const { return m_status; }
    bool isUsed() const { return m_used; }
    void setUsed() { m_used = true; }
    const std::shared_ptr<ADSource>& getSource() const { return m_source; }
    const std::shared_ptr<ADSource::placement>& getPlacement() const { return m_placement; }

    // Any value after any value; the manager hears of each call, also of the same value again.
    void setStatus(int status);
    void setLoading();
    void setOpening();
    // Only a shown item (7) becomes closed (8).
    void setClosed();
    // Unless already hidden (9).
    void setHidden();
    // Asks the manager's watchdog to poll the item.
    void watch();
    // The first success only; later reports of the item are dropped.
    void onOpenSuccess();
    // Until the first success, every failure is passed on.
    void onOpenFail();

private:
    int m_id;
    bool m_used;
    std::shared_ptr<ADSource> m_source;
    std::shared_ptr<ADSource::placement> m_placement;
    int m_status;
    bool m_reported;
};

using ADSourceItemList = std::vector<std::shared_ptr<ADSourceItem>>;

class ADCache {
public:
    // Marks the item used: it is never picked again.
    ADCache(const std::shared_ptr<ADSourceItem>& item, const std::shared_ptr<ADPosition>& position);

    std::shared_ptr<ADSourceItem> item;
    std::shared_ptr<ADPosition> position;
};

// The first unused, ready item of the agent and type whose placement may serve the position.
std::shared_ptr<ADSourceItem> findReadyItem(const ADSourceItemList& items, const std::string& agent,
                                            const std::string& type, const std::string& positionName);
// Removes every entry holding the item, keeping the order of the rest.
void removeItem(ADSourceItemList& items, const ADSourceItem* item);

} // namespace ad
} // namespace kelno
