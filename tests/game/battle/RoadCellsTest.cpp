#include "TileGrid.h"
#include "TiledDate.h"
#include "TiledItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cocos2d::Vec2;

namespace {

// A grid drawn as text, one row per line: digits and letters are "Path" GIDs in base 36
// (1-9 then a=10 ... j=19), '.' is no road, 'S' a start (a road tile with the GID in the start
// table), 'E' the end.
struct Road {
    int x;
    int y;
    int gid;
};

void layRoad(TileGrid& grid, const std::vector<Road>& road) {
    grid.createAllCells();
    for (const Road& r : road) {
        grid.getTile(r.x, r.y)->setItem(TiledItem::create(r.gid, Vec2(r.x, r.y)));
    }
}

void setStart(TileGrid& grid, TiledDate* cell, bool second = false) {
    cell->setKind(TILE_KIND_START);
    if (second) {
        grid.setSecondStart(cell);
    } else {
        grid.setFirstStart(cell);
    }
}

std::vector<Vec2> positions(const std::vector<TiledDate*>& cells) {
    std::vector<Vec2> out;
    for (TiledDate* c : cells) {
        out.push_back(c->getPosition());
    }
    return out;
}

} // namespace

TEST(RoadCellsTest, GidsGiveRoadStates) {
    const int table[][2] = {{1, 1},   {2, 2},   {3, 7},   {4, 8},   {6, 3},  {7, 4},  {8, 9},
                            {9, 10},  {11, 11}, {12, 12}, {13, 15}, {14, 5}, {15, 5}, {16, 13},
                            {17, 14}, {18, 6},  {19, 6},  {5, 0},   {10, 0}, {20, 0}, {53, 0}};
    for (const auto& row : table) {
        TiledDate* cell = TiledDate::create(Vec2(0, 0));
        cell->setItem(TiledItem::create(row[0], Vec2(0, 0)));
        EXPECT_EQ(cell->getKind(), TILE_KIND_ROAD) << row[0];
        EXPECT_EQ(cell->getRoadState(), row[1]) << row[0];
        cell->release();
    }
}

TEST(RoadCellsTest, NextCellsByStateStayInsideTheGridAndNeverTurnBack) {
    TileGrid grid;
    grid.createAllCells();
    TiledDate* corner = grid.getTile(12, 0);
    corner->setRoadState(13); // right, left, up: only left stays inside
    EXPECT_EQ(corner->getNextCells(), (std::vector<Vec2>{Vec2(11, 0)}));

    TiledDate* middle = grid.getTile(5, 3);
    middle->setRoadState(12); // right, left, down, in that order
    EXPECT_EQ(middle->getNextCells(), (std::vector<Vec2>{Vec2(6, 3), Vec2(4, 3), Vec2(5, 4)}));
    grid.getTile(4, 3)->addSuccessor(middle); // came from the left
    EXPECT_EQ(middle->getNextCells(), (std::vector<Vec2>{Vec2(6, 3), Vec2(5, 4)}));
}

TEST(RoadCellsTest, CrossingGoesStraightOnFromTheSecondPredecessor) {
    TileGrid grid;
    grid.createAllCells();
    TiledDate* cross = grid.getTile(5, 3);
    cross->setRoadState(ROAD_STATE_CROSSING);
    EXPECT_TRUE(cross->getNextCells().empty()); // no predecessor, no candidate
    grid.getTile(4, 3)->addSuccessor(cross);
    EXPECT_EQ(cross->getNextCells(), (std::vector<Vec2>{Vec2(6, 3)}));
    grid.getTile(5, 2)->addSuccessor(cross); // a second route enters from above
    EXPECT_EQ(cross->getNextCells(), (std::vector<Vec2>{Vec2(5, 4)}));
}

TEST(RoadCellsTest, AddSuccessorLinksBothWaysOnce) {
    TileGrid grid;
    grid.createAllCells();
    TiledDate* a = grid.getTile(0, 0);
    TiledDate* b = grid.getTile(1, 0);
    EXPECT_EQ(a->addSuccessor(b), 1);
    EXPECT_EQ(a->addSuccessor(b), 0);
    EXPECT_TRUE(a->hasSuccessor(b));
    EXPECT_EQ(b->getPredecessors(), std::vector<TiledDate*>{a});
    EXPECT_EQ(a->getSuccessors().size(), 1u);
}

TEST(RoadCellsTest, StraightRoadLinksEachCellToTheNextOnly) {
    TileGrid grid;
    std::vector<Road> road;
    for (int x = 0; x <= 12; ++x) {
        road.push_back({x, 3, 14});
    }
    layRoad(grid, road);
    setStart(grid, grid.getTile(0, 3));
    grid.setEndTile(grid.getTile(12, 3));
    grid.getEndTile()->setKind(TILE_KIND_END);
    grid.buildAllRoutes();
    EXPECT_TRUE(grid.isEndReached());
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(grid.getTile(x, 3)->getSuccessors(), std::vector<TiledDate*>{grid.getTile(x + 1, 3)}) << x;
    }
    EXPECT_FALSE(grid.getTile(1, 3)->hasSuccessor(grid.getTile(0, 3)));
    EXPECT_TRUE(grid.getEndTile()->getSuccessors().empty());
    EXPECT_EQ(grid.getSecondStart(), grid.getFirstStart());
    EXPECT_EQ(grid.roadStepsTo(grid.getTile(5, 3)), 5);
    EXPECT_EQ(grid.roadStepsTo(grid.getTile(0, 3)), 0);
}

TEST(RoadCellsTest, DeadBranchIsCutBackToItsJunction) {
    // Start (0,3) -> (1,3) junction of state 12 (right, left, down):
    // right branch (2,3),(3,3) dead-ends after a state-2 piece into nothing; down branch (1,4) -> end (1,5).
    TileGrid grid;
    layRoad(grid, {{0, 3, 1}, {1, 3, 12}, {2, 3, 14}, {3, 3, 2}, {1, 4, 18}, {1, 5, 18}});
    setStart(grid, grid.getTile(0, 3));
    grid.setEndTile(grid.getTile(1, 5));
    grid.getEndTile()->setKind(TILE_KIND_END);
    grid.buildAllRoutes();
    TiledDate* junction = grid.getTile(1, 3);
    EXPECT_EQ(junction->getSuccessors(), std::vector<TiledDate*>{grid.getTile(1, 4)});
    for (Vec2 p : {Vec2(2, 3), Vec2(3, 3)}) {
        TiledDate* dead = grid.getTileAt(p);
        EXPECT_TRUE(dead->getSuccessors().empty()) << p.x;
        EXPECT_TRUE(dead->getPredecessors().empty()) << p.x;
    }
    EXPECT_EQ(grid.getTile(1, 4)->getSuccessors(), std::vector<TiledDate*>{grid.getEndTile()});
}

TEST(RoadCellsTest, SecondStartSearchesAgainAndCrossesStraightOn) {
    // Route 1 runs left to right along row 3; route 2 comes down column 6 and crosses it at (6,3),
    // then runs down to row 5 and right to the end at (12,5)... which route 1 also reaches by
    // turning down at column 12.
    TileGrid grid;
    std::vector<Road> road;
    for (int x = 0; x <= 11; ++x) {
        road.push_back({x, 3, x == 6 ? 13 : 14});
    }
    road.push_back({12, 3, 4}); // left+down corner: comes from the left, goes down
    road.push_back({12, 4, 18});
    road.push_back({6, 1, 18});
    road.push_back({6, 2, 18});
    road.push_back({6, 4, 18});
    road.push_back({6, 5, 8}); // right+up corner
    for (int x = 7; x <= 11; ++x) {
        road.push_back({x, 5, 14});
    }
    road.push_back({12, 5, 14});
    layRoad(grid, road);
    grid.getTile(0, 3)->setItem(TiledItem::create(1, Vec2(0, 3)));
    setStart(grid, grid.getTile(0, 3));
    grid.getTile(6, 1)->setItem(TiledItem::create(2, Vec2(6, 1)));
    setStart(grid, grid.getTile(6, 1), true);
    grid.setEndTile(grid.getTile(12, 5));
    grid.getEndTile()->setKind(TILE_KIND_END);
    grid.buildAllRoutes();

    TiledDate* cross = grid.getTile(6, 3);
    EXPECT_EQ(positions(cross->getSuccessors()), (std::vector<Vec2>{Vec2(7, 3), Vec2(6, 4)}));
    // Route 1 follows first successors to the end.
    int steps = grid.roadStepsTo(grid.getEndTile());
    EXPECT_EQ(steps, 14);
    // Route 2 comes down onto the crossing; a walker goes straight on to (6,4), which leads to the end.
    EXPECT_EQ(grid.getSecondStart()->getFirstSuccessor(), grid.getTile(6, 2));
    EXPECT_EQ(grid.getTile(6, 2)->getFirstSuccessor(), cross);
    TiledDate* c = grid.getTile(6, 4);
    for (int i = 0; i < 20 && c != nullptr && c != grid.getEndTile(); ++i) {
        c = c->getFirstSuccessor();
    }
    EXPECT_EQ(c, grid.getEndTile());
}

TEST(RoadCellsTest, NoEndMeansNoLinks) {
    TileGrid grid;
    layRoad(grid, {{0, 0, 1}, {1, 0, 14}});
    setStart(grid, grid.getTile(0, 0));
    grid.buildAllRoutes();
    EXPECT_TRUE(grid.getTile(0, 0)->getSuccessors().empty());
    EXPECT_EQ(grid.getRoadTiles().size(), 1u); // the start has kind 3, the other stays road
}

// Where a monster set down on the start stops walking (the battle's walk, the start's check of a
// level's map): the end when its road arrives, else the cell where the road ends short of it.
TEST(RoadCellsTest, AWalkFromTheStartStopsAtTheEndOrWhereItsRoadEnds) {
    struct Case {
        const char* what;
        std::vector<Road> road;
        Vec2 end;
        Vec2 stop;
    };
    std::vector<Road> straight;
    std::vector<Road> cut;
    for (int x = 0; x <= 12; ++x) {
        straight.push_back({x, 3, 14});
        if (x != 6) {
            cut.push_back({x, 3, 14});
        }
    }
    const Case cases[] = {
        {"a straight road", straight, Vec2(12, 3), Vec2(12, 3)},
        // The dead road is cut back to the start, which keeps its first link.
        {"a road cut at column 6", cut, Vec2(12, 3), Vec2(1, 3)},
        {"no road", {}, Vec2(12, 3), Vec2(0, 3)},
        {"a junction whose dead branch is cut",
         {{0, 3, 1}, {1, 3, 12}, {2, 3, 14}, {3, 3, 2}, {1, 4, 18}, {1, 5, 18}},
         Vec2(1, 5),
         Vec2(1, 5)},
    };
    for (const Case& c : cases) {
        TileGrid grid;
        layRoad(grid, c.road);
        setStart(grid, grid.getTile(0, 3));
        grid.setEndTile(grid.getTileAt(c.end));
        grid.getEndTile()->setKind(TILE_KIND_END);
        grid.buildAllRoutes();
        TiledDate* stop = grid.walkEnd(grid.getFirstStart());
        ASSERT_NE(stop, nullptr) << c.what;
        EXPECT_EQ(stop->getPosition(), c.stop) << c.what;
    }
}
