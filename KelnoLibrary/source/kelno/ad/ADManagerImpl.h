// The ad manager: holds the ad configuration, keeps ads loaded for every position type, opens an
// ad at a named position by the position's chance, delay and network shares, closes it, re-opens
// banner positions that found nothing ready as soon as an item of their type changes, hands the
// result of a shown ad to the caller's callback on the main thread, counts the day's rewarded
// videos, and polls every 3 s the video networks that do not say when they are ready. The
// platform part answers the virtual slots. Everything here runs on the main thread.
#pragma once

#include "kelno/ad/ADPosition.h"
#include "kelno/ad/ADSource.h"
#include "kelno/ad/ADSourceItem.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelno {

class MMChnl;
class StopSignal;

namespace ad {

// Called with the item (none when no ad could be opened) and 0 when the ad was shown to its end.
using AdResultCallback = std::function<void(ADSourceItem*, int)>;
using AdListener = std::function<void(ADSourceItem*, int, int, std::string)>;

class ADManagerImpl {
public:
    // What one configuration may hold: a few hundred of each, far more than any real one (a handful
    // of networks, a few dozen positions). The rest is logged and dropped, so that no stored reply
    // can make the manager load, watch and walk items without end.
    static constexpr int MAX_SOURCES = 300;
    // Of all sources together.
    static constexpr int MAX_PLACEMENTS = 300;
    static constexpr int MAX_POSITIONS = 300;
    // Agents, and shares, of one position.
    static constexpr int MAX_POSITION_AGENTS = 300;

    virtual ~ADManagerImpl();

    // The manager that exists now, or null (items, adapters and handed-over work find it here).
    static ADManagerImpl* current();

    virtual void init();
    virtual void onPlatformReady() = 0;
    virtual void loadAdSource(const std::shared_ptr<ADSource>& source) = 0;
    virtual void loadSourceItem(ADSourceItem* item) = 0;
    virtual void openSourceItem(ADSourceItem* item, int flag, int width, int height, int x, int y) = 0;
    virtual void closeSourceItem(ADSourceItem* item) = 0;
    virtual void checkSourceItem(ADSourceItem* item);
    // The comma list of the agents the platform serves.
    virtual std::string getAgents() = 0;

    // The ad configuration (ADManagerImplConfig.cpp).
    void loadConfig();
    void onMMChnlChanged(MMChnl* record);
    void setApiGet(const std::string& address);
    // True when at least one `adsources` and one `adpositions` element were read whole.
    bool parseConfig(const std::string& text, ADSourceList& sources, ADPositionList& positions, int& videoLimitNum);

    void setAdListener(AdListener listener) { m_adListener = std::move(listener); }
    bool isAdReady(const std::string& name);
    void openAd(const std::string& name);
    void openAd(const std::string& name, int flag, AdResultCallback callback);
    void openAd(const std::string& name, int width, int height, int x, int y);
    void openAd(const std::string& name, int flag, AdResultCallback callback, int width, int height, int x, int y);
    void closeAd(const std::string& name);
    void openAdResult(ADSourceItem* item, int result);
    void onAdSourceItemStatusChanged(ADSourceItem* item);
    void watchItem(ADSourceItem* item);
    // The first item with the id, or null.
    ADSourceItem* findItemById(int id);

    // One pass of the watchdog (on the main thread): drops watched items outside statuses 1 to 5
    // and asks the platform to check the rest.
    void runWatchdogPass();

    // The draws of the chance and the network pick; rand() unless a test sets its own.
    static void setRandomSource(std::function<int()> source);

    int getDebug() const { return m_debug.load(); }
    bool isConfigLoaded() const { return m_configLoaded; }
    int getVideoLimitNum() const { return m_videoLimitNum; }
    int getVideoOpensToday() const { return m_videoOpensToday; }
    const std::string& getApiGet() const { return m_apiGet; }
    const ADSourceList& getSources() const { return m_sources; }
    const ADPositionList& getPositions() const { return m_positions; }
    const ADSourceItemList& getItems() const { return m_items; }
    const ADSourceItemList& getWatchedItems() const { return m_watchedItems; }
    const std::vector<std::shared_ptr<ADCache>>& getOpenList() const { return m_openList; }
    const ADPositionList& getPendingPositions() const { return m_pendingPositions; }
    bool hasPendingCallback() const { return static_cast<bool>(m_openCallback); }

protected:
    ADManagerImpl();

    void loadAdInitial();
    void loadAdByType(const std::shared_ptr<ADSource>& source, const std::string& type);
    void loadAd(const std::shared_ptr<ADSource>& source, const std::shared_ptr<ADSource::placement>& placement);
    void openItem(const std::shared_ptr<ADSourceItem>& item, int flag, AdResultCallback callback, int width,
                  int height, int x, int y);
    // Starts the watchdog thread: a pass handed to the main thread every 3 s until stopped.
    void runWatchdog();
    // Around the checks of one watchdog pass: a network answers for all its items at once, so the
    // platform may ask each network once per pass.
    virtual void beginWatchdogPass() {}
    virtual void endWatchdogPass() {}

private:
    bool parseSources(const void* element, ADSourceList& sources);
    bool parsePositions(const void* element, ADPositionList& positions);
    void takeConfig(ADSourceList sources, ADPositionList positions, int videoLimitNum);
    void countVideo();

    AdResultCallback m_openCallback;
    AdListener m_adListener;
    // Read by the ad-configuration worker.
    std::atomic<int> m_debug;
    bool m_configLoaded;
    std::int64_t m_startNanos;
    std::string m_apiGet;
    ADSourceList m_sources;
    ADSourceItemList m_items;
    // The items of m_items by id (ids are never reused): the adapters' look-ups and the watch of
    // each new load take no walk of the list.
    std::unordered_map<int, ADSourceItem*> m_itemsById;
    ADSourceItemList m_watchedItems;
    ADPositionList m_positions;
    std::vector<std::shared_ptr<ADCache>> m_openList;
    ADPositionList m_pendingPositions;
    // The banner frame (width, height, x, y) last asked for by name while its position waits: the
    // banner that opens once an item is ready stands where its screen asked, not at the network's
    // default place (the full width of the bottom edge, over the screen's own buttons).
    std::unordered_map<std::string, std::array<int, 4>> m_pendingFrames;
    int m_videoLimitNum;
    int m_videoOpensToday;
    std::once_flag m_initialLoading;
    std::once_flag m_watchdogStart;
    std::shared_ptr<StopSignal> m_watchdogStop;
};

} // namespace ad
} // namespace kelno
