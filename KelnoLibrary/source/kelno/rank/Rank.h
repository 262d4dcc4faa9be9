// Score upload: the player's progress sent to the statistics server, and the bonus entry's two
// small services.
#pragma once

#include <functional>
#include <string>

namespace kelno {
namespace rank {

// Builds the request on the caller's thread, sends it on a detached worker thread and returns at
// once; the callback (which may be empty) gets 1 when the server answered 200, else 0, on the
// main thread. One try, nothing stored.
void submit(int level, int score, int coins, int total, std::function<void(int)> callback);

// The address submit would use ("" when no statistics server is set).
std::string buildSubmitUrl(int level, int score, int coins, int total);

} // namespace rank

// The `bonus` text of the current channel configuration; "" without one.
std::string getBonusUrl();
// Reads the bonus text and answers 0: this platform opens no bonus page.
int openBonusPage();

} // namespace kelno
