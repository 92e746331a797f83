#pragma once
// The islands of a puzzle and every line that could join them, as the exact solver sees them. The
// exact solver keeps its own model so that it shares nothing with the hint solver beyond the puzzle
// records: a fault in one cannot hide in the other.

#include "shell/Puzzle.h"

#include <cstdint>
#include <vector>

namespace lumkin::exact {

// A candidate line between two islands that are nearest neighbours in a row or a column; a and b
// index the board's points, a the one with the smaller coordinate.
struct ExactEdge {
    int a = 0;
    int b = 0;
    bool horizontal = false;
};

// A line of a solution in grid coordinates, (x1, y1) the end with the smaller coordinate.
struct ExactLine {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int count = 0;

    bool operator==(const ExactLine&) const = default;
};

struct ExactBoard {
    std::vector<Point> points;
    std::vector<ExactEdge> edges;             // per point in order: the line to the right, then the one up
    std::vector<std::vector<int>> edgesOf;    // per point: its candidate edges
    std::vector<std::vector<int>> crossings;  // per edge: the edges that cross it

    static ExactBoard Build(const std::vector<Point>& points);

    // The lines of strands per edge, leaving out the edges with none.
    std::vector<ExactLine> LinesOf(const std::vector<int>& counts) const;
};

}  // namespace lumkin::exact
