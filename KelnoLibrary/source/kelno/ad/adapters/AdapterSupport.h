// What every network adapter does with its network's answers: it looks the item of a remembered
// id up in the ad manager and sets its status or reports its result. An id the manager no longer
// knows is dropped.
#pragma once

#include <memory>

namespace kelno {
namespace ad {

class ADSourceItem;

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
