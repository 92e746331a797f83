#pragma once
// What the board hands the solver: its puzzle's points and its fixed lines, in the board's own walk
// order. The solver reads no scene objects, so the board copies these out of its maps.

#include "solver/Line.h"

#include <cstdint>
#include <vector>

namespace lumkin {

// One island of the puzzle: grid column, grid row and number.
struct SolverPoint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t n = 0;
};

struct BoardPosition {
    float X = 0.0f;
    float Y = 0.0f;
};

// One fixed board line: its two end points in grid units and its fixed strands.
struct BoardLine {
    BoardPosition From;
    BoardPosition To;
    int32_t Count = 0;
};

struct BoardLineRow {
    int32_t Y = 0;
    std::vector<BoardLine> Lines;
};

struct BoardLineColumn {
    int32_t X = 0;
    std::vector<BoardLineRow> Rows;
};

// The board's line map as it stands: columns, then rows, then lines, each in insertion order, every
// line listed under both of its ends.
struct BoardLineMap {
    std::vector<BoardLineColumn> Columns;

    // Lists a line under one end point, adding the column and the row at the end when they are missing.
    void Add(int32_t x, int32_t y, const BoardLine& line);
    // Lists a line under its From end, then under its To end, as the board does for a new line.
    void AddBoth(const BoardLine& line);
};

// Any record with x, y and n (such as the puzzle's Point) as solver points, in the same order.
template <class P>
std::vector<SolverPoint> ToSolverPoints(const std::vector<P>& points) {
    std::vector<SolverPoint> out;
    out.reserve(points.size());
    for (const auto& p : points) {
        out.push_back(SolverPoint{p.x, p.y, p.n});
    }
    return out;
}

// A board position's component as a grid number, to the nearest integer (halves to even). Throws
// SolverError for a value that names no grid position (not finite or out of range).
int32_t GridNumber(float v);

// Solver lines as a board map, each listed under Coordinate1, then Coordinate2.
BoardLineMap MakeBoardLineMap(const std::vector<Line>& lines);

}  // namespace lumkin
