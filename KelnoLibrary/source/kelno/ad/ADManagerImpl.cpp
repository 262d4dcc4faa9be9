/*
 * Core ad manager logic shared by the platforms. init stamps the start time and resets the stored
 * daily video count on a new day. loadAdInitial creates loading ADSourceItems for every position
 * type. openAd filters a named position by delay and chance, then picks a ready item by the
 * position's shares, or else any ready agent, and hands it to the platform's openSourceItem while
 * loading a successor. Banner positions with nothing ready wait in m_pendingPositions until
 * onAdSourceItemStatusChanged reopens them. Results return through openAdResult to the one stored
 * callback, and a watchdog thread posts periodic passes that ask the platform to check watched
 * items.
 */
#include "kelno/ad/ADManagerImpl.h"

#include "kelno/core/Log.h"
#include "kelno/core/MainThread.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/ServiceClock.h"
#include "kelno/core/StopSignal.h"
#include "kelno/core/TextUtils.h"
#include "kelno/core/Workers.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>

namespace kelno {
namespace ad {

namespace {

// Set and read on the main thread.
ADManagerImpl* s_current = nullptr;
// Empty unless a test sets one through setRandomSource; draw() then uses it in place of
// std::rand().
std::function<int()> s_randomSource;

constexpr std::chrono::seconds WATCHDOG_BEAT(3);

int draw() {
    return s_randomSource ? s_randomSource() : std::rand();
}

// The day as an integer, compared against the stored VideoDay; a string with no leading digits
// yields 0.
int todayNumber() {
    return std::atoi(getTodayString().c_str());
}

} // namespace

ADManagerImpl::ADManagerImpl()
    : m_debug(0), m_configLoaded(false), m_startNanos(0), m_videoLimitNum(0), m_videoOpensToday(0),
      m_watchdogStop(StopSignal::create()) {
    // Registers itself so that current() finds it; a later instance replaces the pointer.
    s_current = this;
}

ADManagerImpl::~ADManagerImpl() {
    // The signal is stopped first so the watchdog worker leaves its pause loop. The pointer is
    // cleared only if it still names this instance, so destroying an older manager leaves a newer
    // one registered.
    m_watchdogStop->stop();
    if (s_current == this) {
        s_current = nullptr;
    }
}

ADManagerImpl* ADManagerImpl::current() {
    return s_current;
}

void ADManagerImpl::setRandomSource(std::function<int()> source) {
    s_randomSource = std::move(source);
}

void ADManagerImpl::init() {
    // Start of the delay window: openAd compares the time since this point against each position's
    // delaytime.
    m_startNanos = ServiceClock::steadyNanos();
    const int today = todayNumber();
    Prefs* prefs = Prefs::getInstance();
    // On a new day the stored count is reset to 0 before it is read back into m_videoOpensToday.
    if (prefs->getInt("VideoDay", 0) != today) {
        prefs->setInt("VideoDay", today);
        prefs->setInt("VideoDayOpenNum", 0);
        prefs->save();
    }
    m_videoOpensToday = prefs->getInt("VideoDayOpenNum", 0);
}

void ADManagerImpl::checkSourceItem(ADSourceItem*) {}

void ADManagerImpl::loadAdInitial() {
    // Runs once per manager, whichever of loadConfig or the net reply reaches it first.
    std::call_once(m_initialLoading, [this]() {
        logTag("ADLog", "loadAdInitial SourceListSize = %d, PositionListSize = %d", static_cast<int>(m_sources.size()),
               static_cast<int>(m_positions.size()));
        // A copy: loading may not change the list, but the platform is free to.
        const ADSourceList sources = m_sources;
        for (const std::shared_ptr<ADSource>& source : sources) {
            logTag("ADLog", "loadAdInitial loadAdSource Agent = %s", source->agent.c_str());
            loadAdSource(source);
        }
        // A set, so each type used by some position is loaded once, however many positions share
        // it.
        std::set<std::string> types;
        for (const std::shared_ptr<ADPosition>& position : m_positions) {
            types.insert(position->type);
        }
        for (const std::string& type : types) {
            const ADSourceList serving = findSourcesByType(sources, type);
            // One serving source: plaque gets 3 passes of loadAdByType, banner 2, any other type
            // 1. Two sources: plaque gets 2 passes from the first and 1 from the second, other
            // types 1 each. Zero, or three or more sources: one pass per source. Each pass loads
            // every matching placement.
            if (serving.size() == 1) {
                const int times = type == "plaque" ? 3 : type == "banner" ? 2 : 1;
                for (int i = 0; i < times; ++i) {
                    loadAdByType(serving[0], type);
                }
            } else if (serving.size() == 2) {
                loadAdByType(serving[0], type);
                if (type == "plaque") {
                    loadAdByType(serving[0], type);
                }
                loadAdByType(serving[1], type);
            } else {
                for (const std::shared_ptr<ADSource>& source : serving) {
                    loadAdByType(source, type);
                }
            }
        }
    });
}

// Loads one item per placement of the source whose type string equals type exactly; the comparison
// is case-sensitive here.
void ADManagerImpl::loadAdByType(const std::shared_ptr<ADSource>& source, const std::string& type) {
    for (const std::shared_ptr<ADSource::placement>& placement : source->placements) {
        if (placement->type == type) {
            loadAd(source, placement);
        }
    }
}

void ADManagerImpl::loadAd(const std::shared_ptr<ADSource>& source,
                           const std::shared_ptr<ADSource::placement>& placement) {
    logTag("ADLog", "loadAd Agent = %s, Type = %s", source->agent.c_str(), placement->type.c_str());
    // Each load makes a new item. It is registered in m_items and m_itemsById before the platform
    // load, so an adapter that answers at once can find it by id.
    auto item = std::make_shared<ADSourceItem>(source, placement);
    m_items.push_back(item);
    m_itemsById[item->getId()] = item.get();
    item->setLoading();
    loadSourceItem(item.get());
}

bool ADManagerImpl::isAdReady(const std::string& name) {
    const std::shared_ptr<ADPosition> position = findPosition(m_positions, name);
    // An unknown name, or a position without agents, is never ready.
    if (!position || position->agents.empty()) {
        return false;
    }
    for (const std::string& agent : position->agents) {
        // True as soon as any listed agent has a ready item of the position's type.
        if (findReadyItem(m_items, agent, position->type, name)) {
            return true;
        }
    }
    return false;
}

void ADManagerImpl::openAd(const std::string& name) {
    openAd(name, 0, nullptr, -1, -1, -1, -1);
}

void ADManagerImpl::openAd(const std::string& name, int flag, AdResultCallback callback) {
    openAd(name, flag, std::move(callback), -1, -1, -1, -1);
}

void ADManagerImpl::openAd(const std::string& name, int width, int height, int x, int y) {
    openAd(name, 0, nullptr, width, height, x, y);
}

// Every other openAd overload ends here; -1 frame values and flag 0 are what they pass when the
// caller gives none.
void ADManagerImpl::openAd(const std::string& name, int flag, AdResultCallback callback, int width, int height,
                           int x, int y) {
    const std::shared_ptr<ADPosition> position = findPosition(m_positions, name);
    if (!position) {
        return;
    }
    // Example: delaytime 5 blocks opens until 5,000,000,000 ns after init. The 64-bit product
    // keeps large delays from overflowing an int.
    const std::int64_t elapsed = ServiceClock::steadyNanos() - m_startNanos;
    if (elapsed < static_cast<std::int64_t>(position->delaytime) * 1000000000LL) {
        logTag("ADLog", "time not allow, delaytime = %d", position->delaytime);
        return;
    }
    // Chance gate. With rate 30, draws whose remainder is 0..29 go on, about 30 in 100. Rate 0
    // never opens, and rate 100 or more always passes.
    if (draw() % 100 >= position->rate) {
        return;
    }
    // Any ad already shown at this position is closed before a new one opens.
    closeAd(name);

    std::shared_ptr<ADSourceItem> item;
    // Pick by shares. Example: percents {30, 70} and roll 45. The sum first reaches 30; 45 is not
    // below it, so that share is skipped. The sum then reaches 100; 45 is below it, so agent 1 is
    // tried. A roll at or past the total tries no agent.
    const int roll = draw() % 100;
    // Shares are any ints a configuration holds: their running sum takes 64 bits.
    std::int64_t sum = 0;
    bool tried = false;
    for (std::size_t i = 0; i < position->percents.size() && !tried; ++i) {
        sum += position->percents[i];
        if (roll >= sum) {
            continue;
        }
        // Only the first share the roll falls under is tried. If its agent has no ready item, or
        // no agent stands at that index, item stays empty.
        tried = true;
        if (i < position->agents.size()) {
            item = findReadyItem(m_items, position->agents[i], position->type, name);
            logTag("ADLog", "open by percent, percent = %d, agent = %s, type = %s, positonname = %s", roll + 1,
                   position->agents[i].c_str(), position->type.c_str(), name.c_str());
        }
    }
    // Fallback: the first agent in list order that has a ready item.
    if (!item) {
        logTag("ADLog", "open by percent fail, not ready");
        for (const std::string& agent : position->agents) {
            item = findReadyItem(m_items, agent, position->type, name);
            if (item) {
                logTag("ADLog", "open use a ready item, agent = %s, type = %s, positonname = %s", agent.c_str(),
                       position->type.c_str(), name.c_str());
                break;
            }
        }
    }
    if (item) {
        logTag("ADLog", "openAd Agent = %s, Type = %s", item->getSource()->agent.c_str(),
               item->getPlacement()->type.c_str());
        // Recorded so that closeAd can find the shown item by position name.
        m_openList.push_back(std::make_shared<ADCache>(item, position));
        openItem(item, flag, std::move(callback), width, height, x, y);
        return;
    }
    // A non-banner position with nothing ready: the caller gets result 1 with no item, posted to
    // the main thread rather than called inside openAd.
    if (position->type != "banner") {
        logTag("ADLog", "OpenAd Fail, Not Find Ready Ad");
        if (callback) {
            runOnMainThread([callback]() { callback(nullptr, 1); });
        }
        return;
    }
    // A banner waits; the latest frame for the name overwrites any earlier one.
    m_pendingPositions.push_back(position);
    m_pendingFrames[name] = {width, height, x, y};
    // Neighbouring entries of one position merge into one.
    m_pendingPositions.erase(std::unique(m_pendingPositions.begin(), m_pendingPositions.end()),
                             m_pendingPositions.end());
}

void ADManagerImpl::openItem(const std::shared_ptr<ADSourceItem>& item, int flag, AdResultCallback callback,
                             int width, int height, int x, int y) {
    // Replaces any earlier callback, so only the most recently opened item's result reaches a
    // caller.
    item->setOpening();
    m_openCallback = std::move(callback);
    openSourceItem(item.get(), flag, width, height, x, y);
    // A successor of the same placement starts loading at once.
    loadAd(item->getSource(), item->getPlacement());
}

void ADManagerImpl::closeAd(const std::string& name) {
    // Closing drops any waiting banner of this name and its frame, so it will not reopen later.
    auto pending = std::find_if(m_pendingPositions.begin(), m_pendingPositions.end(),
                                [&name](const std::shared_ptr<ADPosition>& position) { return position->name == name; });
    if (pending != m_pendingPositions.end()) {
        m_pendingPositions.erase(pending);
    }
    m_pendingFrames.erase(name);
    // Only the first matching entry is closed. The function returns right after the erase, so the
    // invalidated iterator is never advanced.
    for (auto entry = m_openList.begin(); entry != m_openList.end(); ++entry) {
        const std::shared_ptr<ADSourceItem> item = (*entry)->item;
        const int status = item->getStatus();
        if ((*entry)->position->name != name ||
            !(status == ADSourceItem::STATUS_SHOWN || (status == ADSourceItem::STATUS_OPENING && name == "banner"))) {
            continue;
        }
        m_openList.erase(entry);
        // The item is marked closed, hidden by the platform and removed from both item lists;
        // openItem already started loading its successor.
        item->setClosed();
        closeSourceItem(item.get());
        removeItem(m_items, item.get());
        m_itemsById.erase(item->getId());
        return;
    }
}

// A status change of any item reopens the first waiting position of the same type, at most one per
// call. The entry is erased before openAd, which pushes it back if still nothing is ready. The
// saved frame is used, or -1 for each value when none was saved.
void ADManagerImpl::onAdSourceItemStatusChanged(ADSourceItem* item) {
    for (auto pending = m_pendingPositions.begin(); pending != m_pendingPositions.end(); ++pending) {
        if ((*pending)->type != item->getPlacement()->type) {
            continue;
        }
        const std::string name = (*pending)->name;
        m_pendingPositions.erase(pending);
        logTag("ADLog", "new Ready, Open PrePositon");
        std::array<int, 4> frame = {-1, -1, -1, -1};
        auto asked = m_pendingFrames.find(name);
        if (asked != m_pendingFrames.end()) {
            frame = asked->second;
            m_pendingFrames.erase(asked);
        }
        openAd(name, 0, nullptr, frame[0], frame[1], frame[2], frame[3]);
        return;
    }
}

void ADManagerImpl::openAdResult(ADSourceItem* item, int result) {
    // Without a waiting callback nothing is posted, so the day's video count is not raised either.
    if (item == nullptr || !m_openCallback) {
        return;
    }
    // The shared pointer keeps the item alive until the posted work runs, even if closeAd removes
    // it from the lists in the meantime.
    std::shared_ptr<ADSourceItem> held = item->shared_from_this();
    runOnMainThread([held, result]() {
        // Looked up again because the manager may have been destroyed before this runs.
        ADManagerImpl* manager = current();
        if (manager == nullptr) {
            return;
        }
        // Only a video watched to its end (result 0) counts toward the day's total.
        if (held->getPlacement()->type == "video" && result == 0) {
            manager->countVideo();
        }
        if (manager->m_openCallback) {
            // Cleared before the call: the callback may open the next ad.
            AdResultCallback callback = std::move(manager->m_openCallback);
            manager->m_openCallback = nullptr;
            callback(held.get(), result);
        }
    });
}

void ADManagerImpl::countVideo() {
    // Rechecks the day, so a count made after the date changes while running starts again at 1
    // rather than adding to the earlier day's.
    const int today = todayNumber();
    Prefs* prefs = Prefs::getInstance();
    if (prefs->getInt("VideoDay", 0) != today) {
        m_videoOpensToday = 0;
        prefs->setInt("VideoDay", today);
        prefs->setInt("VideoDayOpenNum", 0);
    }
    ++m_videoOpensToday;
    prefs->setInt("VideoDayOpenNum", m_videoOpensToday);
    prefs->save();
}

void ADManagerImpl::watchItem(ADSourceItem* item) {
    // The first watch starts the watchdog thread; later calls only record the item.
    std::call_once(m_watchdogStart, [this]() { runWatchdog(); });
    // An item stands in the list at most once (each load appends a new one): it is watched when
    // the list holds it.
    const auto found = m_itemsById.find(item->getId());
    // The pointer comparison skips an item whose id is no longer registered or maps to another
    // object.
    if (found != m_itemsById.end() && found->second == item) {
        m_watchedItems.push_back(item->shared_from_this());
    }
}

ADSourceItem* ADManagerImpl::findItemById(int id) {
    const auto found = m_itemsById.find(id);
    return found == m_itemsById.end() ? nullptr : found->second;
}

void ADManagerImpl::runWatchdog() {
    // The worker holds its own share of the stop signal and only the raw owner pointer. It uses
    // that pointer only after comparing it with current() on the main thread.
    std::shared_ptr<StopSignal> stop = m_watchdogStop;
    ADManagerImpl* owner = this;
    // Ends at once when the manager goes (its destructor stops the signal).
    startWorker("the ads' watchdog", [stop, owner]() {
        // Each time the pause ends without a stop, one pass is posted. Passes run on the main
        // thread, where the item lists live.
        while (stop->pause(WATCHDOG_BEAT)) {
            // The pass finds the manager when it runs; one that has gone since is skipped.
            runOnMainThread([owner]() {
                if (current() == owner) {
                    owner->runWatchdogPass();
                }
            });
        }
    });
}

void ADManagerImpl::runWatchdogPass() {
    beginWatchdogPass();
    // Kept in place in one sweep: erasing each dropped item from the middle would make a pass over
    // many items quadratic.
    std::size_t kept = 0;
    // Statuses outside 1..5 leave the watch. Example: statuses {2, 0, 3} keep the first and third
    // items, kept ends at 2, and the list is cut to 2 entries.
    for (std::size_t i = 0; i < m_watchedItems.size(); ++i) {
        const std::shared_ptr<ADSourceItem> item = m_watchedItems[i];
        const int status = item->getStatus();
        if (status < 1 || status > 5) {
            continue;
        }
        // The platform check may change statuses; kept items stay in their original order.
        checkSourceItem(item.get());
        m_watchedItems[kept++] = item;
    }
    m_watchedItems.resize(kept);
    endWatchdogPass();
}

} // namespace ad
} // namespace kelno
