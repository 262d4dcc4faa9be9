// Score upload. Declarations only: built with the online services.
#pragma once

#include <functional>

namespace kelno {
namespace rank {

// Uploads on a worker thread; the callback gets 1 when the server answered 200, else 0, on the
// main thread.
void submit(int level, int score, int coins, int total, std::function<void(int)> callback);

} // namespace rank
} // namespace kelno
