// Cuts a text at every occurrence of a separator.
#pragma once

#include <string>
#include <vector>

namespace kelno {

// An empty text gives no pieces; a text without the separator gives itself; otherwise every piece,
// empty ones included ("a,,b" gives a, "" and b; "a,b," gives a, b and "").
std::vector<std::string> splitString(const std::string& text, const std::string& separator);

} // namespace kelno
