#include "kelno/ad/ADPosition.h"

#include "kelno/ad/SplitString.h"

#include <cstdlib>

namespace kelno {
namespace ad {

void ADPosition::setAgents(const std::string& text) {
    agents = splitString(text, ",");
}

void ADPosition::setPercents(const std::string& text) {
    for (const std::string& piece : splitString(text, ",")) {
        percents.push_back(std::atoi(piece.c_str()));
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
