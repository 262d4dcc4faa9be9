/*
 * Answers which ad network accounts can serve an ad type by scanning each source's placements in
 * order; a source without placements matches no type.
 */
#include "kelno/ad/ADSource.h"

namespace kelno {
namespace ad {

bool ADSource::hasPlacementType(const std::string& type) const {
    for (const std::shared_ptr<placement>& item : placements) {
        if (item->type == type) {
            return true;
        }
    }
    return false;
}

// The result holds the same shared pointers as the input, so it shares the sources rather than
// copying them.
ADSourceList findSourcesByType(const ADSourceList& sources, const std::string& type) {
    ADSourceList found;
    for (const std::shared_ptr<ADSource>& source : sources) {
        if (source->hasPlacementType(type)) {
            found.push_back(source);
        }
    }
    return found;
}

} // namespace ad
} // namespace kelno
