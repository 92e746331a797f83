#pragma once
// A complete solver for checking that a puzzle has exactly one solution. It is deliberately
// independent of the hint solver: a depth-first search over the candidate lines with interval
// propagation, so a fault in one cannot hide a fault in the other.

#include "shell/Puzzle.h"

#include <cstdint>
#include <vector>

namespace lumkin::gen {

// A candidate line between two islands that are nearest neighbours in a row or a column; a and b
// index the puzzle's points, a the one with the smaller coordinate.
struct Edge {
    int a = 0;
    int b = 0;
};

// The islands of a puzzle and every line that could join them, with the pairs of lines that cross.
struct Layout {
    std::vector<Point> points;
    std::vector<Edge> edges;
    std::vector<std::vector<int>> edgesOf;    // per point: its candidate edges
    std::vector<std::vector<int>> crossings;  // per edge: the edges that cross it
};

Layout BuildLayout(const std::vector<Point>& points);

// The rules the search enforces; switching one off shows whether a puzzle needs it.
struct ExactRules {
    bool noCrossing = true;
    bool connected = true;
};

struct ExactResult {
    int solutions = 0;             // counted up to the limit
    std::vector<int> firstCounts;  // strands per edge of the first solution found, when there is one
    uint64_t nodes = 0;            // search nodes visited, for reports
};

// Counts the solutions of the puzzle, stopping at limit.
ExactResult CountSolutions(const Layout& layout, const ExactRules& rules = {}, int limit = 2);

// Whether counts (strands per edge of layout) solve the puzzle: numbers met, no crossing, one group.
bool IsSolution(const Layout& layout, const std::vector<int>& counts, const ExactRules& rules = {});

}  // namespace lumkin::gen
