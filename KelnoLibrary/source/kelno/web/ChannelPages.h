// The notice and activity pages whose addresses the channel configuration gives, each shown full
// screen over the game in a page with a title and a close button.
#pragma once

#include <string>

namespace kelno {

// The `activity` address of the current channel configuration; "" without one.
std::string getActivityUrl();
// 1 when the page was opened (in a web view, or in the system's browser where the game has no web
// view), 0 when its address is empty or nothing could open it.
int openNoticePage();
int openActivityPage();

} // namespace kelno
