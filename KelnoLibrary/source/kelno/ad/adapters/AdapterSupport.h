// What every network adapter does with its network's answers: it looks the item of a remembered
// id up in the ad manager and sets its status or reports its result. An id the manager no longer
// knows is dropped.
#pragma once

#include "kelno/ad/networks/SimulatedAdNetwork.h"

#include <memory>

namespace kelno {
namespace ad {

class ADSourceItem;

// An adapter of one display network: it hears its network's events for as long as it exists.
class DisplayAdapter : public NetworkListener {
protected:
    explicit DisplayAdapter(const char* agent);
    ~DisplayAdapter();
    // Remembers the id and reports it ready at once: a network that loads its banner only when it
    // is created.
    void readyAtOnce(int& remembered, int itemId);

    SimulatedAdNetwork* m_network;
};

ADSourceItem* findItem(int itemId);
void reportStatus(int itemId, int status);
void reportSuccess(int itemId);
void reportFailure(int itemId);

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
