/*
 * Picks the automatic placement's tower spots and buying order. coverage adds a weight for each
 * road cell in reach on every route, so a cell on two routes counts once per route. bestSpot ranks
 * free spots by that sum.
 */
#include "PlacementPlan.h"

#include <algorithm>
#include <cmath>

namespace balance {

PlacementPlan::PlacementPlan(std::vector<Route> routes, RoadWeighting weighting)
    : _routes(std::move(routes)), _weighting(weighting) {}

double PlacementPlan::coverage(const GridCell& spot, float rangePoints) const {
    // Reach in cells, measured as straight distance between cell coordinates: a range of 115
    // points gives (115 + 25) / 70 = 2 cells.
    const double reach = (rangePoints + kMonsterReach) / kCellSize;
    double total = 0;
    for (const Route& route : _routes) {
        // A one-cell route divides by 1 instead of 0, so its only cell gets along 0.
        const size_t last = route.size() > 1 ? route.size() - 1 : 1;
        for (size_t i = 0; i < route.size(); ++i) {
            const double dx = route[i].x - spot.x;
            const double dy = route[i].y - spot.y;
            if (std::sqrt(dx * dx + dy * dy) > reach) {
                continue;
            }
            // Runs from 0 at the first cell to 1 at the last: on a 21-cell route, cell 10 gives
            // 0.5, which is weight 1.5 either way.
            const double along = static_cast<double>(i) / last;
            switch (_weighting) {
            case RoadWeighting::TowardsEnd:
                total += 1.0 + along;
                break;
            case RoadWeighting::TowardsStart:
                total += 2.0 - along;
                break;
            case RoadWeighting::Even:
                total += 1.0;
                break;
            }
        }
    }
    return total;
}

bool PlacementPlan::bestSpot(const std::vector<GridCell>& freeSpots, float rangePoints, GridCell& best) const {
    // Starting at 0 means a spot that covers no road is never chosen, and best keeps its old value
    // when this returns false. The strict > keeps the first of equal spots.
    double bestScore = 0;
    for (const GridCell& spot : freeSpots) {
        const double score = coverage(spot, rangePoints);
        if (score > bestScore) {
            bestScore = score;
            best = spot;
        }
    }
    return bestScore > 0;
}

std::vector<int> purchaseCycle(const std::vector<int>& offered, const std::vector<int>& firing) {
    auto usable = [&](int type) {
        return std::find(offered.begin(), offered.end(), type) != offered.end() &&
               std::find(firing.begin(), firing.end(), type) != firing.end();
    };
    std::vector<int> cycle;
    for (int type : {1, 1, 7, 2}) {
        if (usable(type)) {
            cycle.push_back(type);
        }
    }
    for (int type : offered) {
        // This pass skips types already in the cycle, so type 1 appears only in the fixed
        // rotation.
        if (usable(type) && std::find(cycle.begin(), cycle.end(), type) == cycle.end()) {
            cycle.push_back(type);
        }
    }
    return cycle;
}

} // namespace balance
