#pragma once
// The battle map's road model: road states from the "Path" GIDs, the depth-first route building with
// dead-end pruning, and the walk a monster makes by following first successors (straight on at
// crossings). The generator uses it to prove every map it writes, the asset tests to check the built
// maps.
#include <vector>

namespace assetgen {

class RouteGrid {
public:
    static constexpr int kColumns = 13;
    static constexpr int kRows = 7;
    static constexpr int kRoadKind = -2;
    static constexpr int kStartKind = 3;
    static constexpr int kEndKind = 4;
    static constexpr int kBoxKind = 6;

    static int roadStateOfGid(int gid);

    // Path layer GIDs (index y * 13 + x); every non-zero GID makes a road cell.
    explicit RouteGrid(const std::vector<int>& pathGids);

    void setKind(int x, int y, int kind) { _cells[index(x, y)].kind = kind; }
    void setStarts(int x1, int y1, int x2, int y2); // pass -1 for a missing second start
    void setEnd(int x, int y);

    void build();
    // Cells a monster walks from the start (inclusive) until it finds no next cell; stops after
    // limit cells so that a loop cannot hang the caller.
    std::vector<int> walk(int startIndex, int limit = 400) const;
    int firstStart() const { return _start1; }
    int secondStart() const { return _start2; }
    int endCell() const { return _end; }
    static int index(int x, int y) { return x * kRows + y; }
    static int columnOf(int index) { return index / kRows; }
    static int rowOf(int index) { return index % kRows; }

private:
    struct Cell {
        int kind = 0;
        int state = 0;
        std::vector<int> successors;
        std::vector<int> predecessors;
    };

    std::vector<int> nextCells(int q) const;
    int visit(int q);
    void prune(int c);
    bool addSuccessor(int from, int to);

    std::vector<Cell> _cells;
    int _start1 = -1;
    int _start2 = -1;
    int _end = -1;
    bool _endReached = false;
};

} // namespace assetgen
