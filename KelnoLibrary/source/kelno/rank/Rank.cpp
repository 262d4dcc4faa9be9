#include "kelno/rank/Rank.h"

#include "kelno/core/Log.h"
#include "kelno/core/MainThread.h"

#include <utility>

namespace kelno {
namespace rank {

// The score server is reached by the online services; until then every upload answers 0 (no
// status 200), on the main thread as the real one does.
void submit(int level, int score, int coins, int total, std::function<void(int)> callback) {
    kelno::logTag("Rank", "submit level=%d score=%d coins=%d total=%d: no score server in this build", level, score,
                  coins, total);
    if (callback) {
        kelno::runOnMainThread([callback = std::move(callback)]() { callback(0); });
    }
}

} // namespace rank
} // namespace kelno
