// What every network adapter does with its network's answers: it looks the item of a remembered
// id up in the ad manager and sets its status or reports its result. An id the manager no longer
// knows is dropped.
#pragma once

#include "kelno/ad/networks/SimulatedAdNetwork.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelno {
namespace ad {

class ADSourceItem;

ADSourceItem* findItem(int itemId);
void reportStatus(int itemId, int status);
void reportSuccess(int itemId);
void reportFailure(int itemId);
// Sets every item of the manager that passes the test ready. The walk is over a copy of the list:
// each status change may open a pending position, which changes the list.
void markItemsReady(const std::function<bool(const ADSourceItem&)>& test);
// The adapters write their networks' events to the log.
void logNetworkEvent(const std::string& agent, NetworkEvent event, const std::string& detail);

// An adapter of one network, which it keeps for the process; the network stops reporting to it
// when it goes.
class NetworkAdapter : public NetworkListener {
protected:
    explicit NetworkAdapter(const char* agent);
    ~NetworkAdapter();

    SimulatedAdNetwork* m_network;
};

// An adapter of one display network: it hears its network's events for as long as it exists and
// turns them into statuses of the items it remembers by its table of reports.
class DisplayAdapter : public NetworkAdapter {
public:
    // The events and actions of the network set the status of the item of the id remembered last.
    int bannerItemId = 0;
    int interstitialItemId = 0;
    // Only Baidu shows splashes.
    int splashItemId = 0;
    // A banner view replaced without being hidden stays on the screen.
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<Interstitial> interstitial;

    // Logs the event, reports what the table says for it, then lets the adapter act on it.
    void onNetworkEvent(NetworkEvent event, const std::string& detail) final;

protected:
    // One row of an adapter's table: this event sets the item of this remembered id to the status.
    struct Report {
        NetworkEvent event;
        int DisplayAdapter::*item;
        int status;
    };
    DisplayAdapter(const char* agent, std::vector<Report> reports);
    // What the adapter does on an event besides its reports (after them); nothing by default.
    virtual void afterReport(NetworkEvent) {}
    // Remembers the id and reports it ready at once: a network that loads its banner only when it
    // is created.
    void readyAtOnce(int& remembered, int itemId);
    // The banner view goes on the screen and asks its network for an ad; it counts as shown at once.
    void showBanner();
    // Takes the banner view off the screen and drops it.
    void dropBanner();

private:
    std::string m_agent;
    std::vector<Report> m_reports;
};

// One instance per adapter class, made on first use on the main thread; reset() forgets it (tests).
template <typename T>
class SharedAdapter {
public:
    static T* shared() {
        if (!slot()) {
            slot().reset(new T());
        }
        return slot().get();
    }
    static void reset() { slot().reset(); }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};

} // namespace ad
} // namespace kelno
