#include "kelno/ad/ADPosition.h"

#include "kelno/ad/SplitString.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace kelno {
namespace ad {

void ADPosition::setAgents(const std::string& text) {
    agents = splitString(text, ",");
}

namespace {

// The leading decimal number of the text (blanks, a sign, digits), as atoi reads it, held to the
// range of an int where the number lies beyond it; 0 without digits.
int leadingInt(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

void ADPosition::setPercents(const std::string& text) {
    for (const std::string& piece : splitString(text, ",")) {
        percents.push_back(leadingInt(piece));
    }
}

std::shared_ptr<ADPosition> findPosition(const ADPositionList& positions, const std::string& name) {
    for (const std::shared_ptr<ADPosition>& position : positions) {
        if (position->name == name) {
            return position;
        }
    }
    return nullptr;
}

} // namespace ad
} // namespace kelno
