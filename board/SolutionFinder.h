#pragma once
// One solution of the puzzle on the board, looked for a few search steps a frame from when the puzzle
// is loaded. A hint request on a board that fits it can stop at its hint instead of searching the
// whole board on (no contradiction can follow), which keeps hints on big boards inside a frame.

#include "shell/Puzzle.h"
#include "solver/Line.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lumkin {

class SolutionFinder {
public:
    // Search nodes a frame: a fraction of a millisecond on the largest boards; shipped puzzles take a
    // handful of nodes in all, so their solution is known after the first frame.
    static constexpr uint64_t NODES_A_FRAME = 12;
    // A puzzle whose first solution takes longer is left without one (a hint asked before a solution
    // is known, or without one, searches the board to the end as ever).
    static constexpr uint64_t NODE_BUDGET = 20'000;

    SolutionFinder();
    ~SolutionFinder();
    SolutionFinder(const SolutionFinder&) = delete;
    SolutionFinder& operator=(const SolutionFinder&) = delete;

    // Starts looking for a solution of these islands, dropping what was known of the last puzzle.
    void Start(const std::vector<Point>& points);
    // Drops everything: no puzzle.
    void Clear();
    // Looks on for up to nodes search nodes; nothing once it is done.
    void Step(uint64_t nodes = NODES_A_FRAME);
    // The search has ended, with a solution or without.
    bool Done() const { return !_search; }
    // The solution found, Coordinate1 the smaller end of each line; empty while looking, and
    // when the puzzle has none or its search ran out of budget.
    const std::vector<Line>& Solution() const { return _solution; }

private:
    struct Search;
    void take();

    std::unique_ptr<Search> _search;
    std::vector<Point> _points;
    std::vector<Line> _solution;
    uint64_t _spent = 0;
};

}  // namespace lumkin
