// Addresses taken from the channel configuration and the notice and activity pages.
// Declarations only: these are built with the online services.
#pragma once

#include <string>

namespace kelno {

std::string getActivityUrl();
// 1 when the page's address was not empty and the page opened, else 0.
int openNoticePage();
int openActivityPage();

} // namespace kelno
