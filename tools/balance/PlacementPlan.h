// The "good placement" of the balance check, as a player with no special insight would build: every
// new tower goes on the free tower spot whose range covers the most road, where road near the end
// and road that two routes share count more, and the towers are bought in a fixed rotation of the
// kinds the level offers.
#pragma once

#include <vector>

namespace balance {

struct GridCell {
    int x = 0; // column from the left
    int y = 0; // row from the top
    bool operator==(const GridCell& other) const { return x == other.x && y == other.y; }
};

// The road cells one route passes, start to end.
using Route = std::vector<GridCell>;

enum class RoadWeighting {
    // Monsters walk to the end: the last cells are the last chance (weight 1 at the start to 2 at the
    // end), and a cell on two routes counts for each.
    TowardsEnd,
    // The walking escort: monsters come from behind it, so the first cells, which every monster passes
    // while the character is still ahead, count most (2 at the start to 1 at the end).
    TowardsStart,
    // Every road cell counts the same (gift boxes land anywhere).
    Even,
};

class PlacementPlan {
public:
    PlacementPlan(std::vector<Route> routes, RoadWeighting weighting);

    // The weighted road a tower on spot reaches: road cells whose centre lies within range points
    // plus the half-width of a monster (the range test meets the monster's box, not its centre).
    double coverage(const GridCell& spot, float rangePoints) const;
    // The spot of freeSpots with the greatest coverage (the first of equals); false when none covers
    // any road.
    bool bestSpot(const std::vector<GridCell>& freeSpots, float rangePoints, GridCell& best) const;

    const std::vector<Route>& routes() const { return _routes; }

    // Points a monster's box reaches beyond its cell centre.
    static constexpr float kMonsterReach = 25.0f;
    static constexpr float kCellSize = 70.0f;

private:
    std::vector<Route> _routes;
    RoadWeighting _weighting;
};

// The order in which towers are bought: the rotation {1, 1, 7, 2} (two nail guns for every cannon
// and water jet: cheap single-target damage first, splash for crowds, a slow that keeps monsters in
// range longer), kept to the types that the level offers and the placement may buy, then any other
// offered type it may buy. Empty when the level offers none.
std::vector<int> purchaseCycle(const std::vector<int>& offered, const std::vector<int>& firing);

} // namespace balance
