/*
 * Puts board lines into the nested column, row and line lists that the solver reads. Add does the
 * listing under one spot; AddBoth and MakeBoardLineMap call it once per end, so a line is stored
 * as two separate copies. AddBoth rounds float positions through GridNumber, while
 * MakeBoardLineMap starts from whole numbers.
 */
#include "solver/SolverInput.h"

#include "solver/SolverError.h"

#include <cmath>
#include <limits>

namespace lumkin {

int32_t GridNumber(float v) {
    const double r = std::nearbyint(static_cast<double>(v));
    // Checked before the cast, since converting a double outside the int32_t range is undefined; a
    // double holds both limits exactly.
    if (!std::isfinite(r) || r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max()) {
        throw SolverError("board line end point is not a grid position");
    }
    return static_cast<int32_t>(r);
}

void BoardLineMap::Add(int32_t x, int32_t y, const BoardLine& line) {
    BoardLineColumn* column = nullptr;
    for (auto& c : Columns) {
        if (c.X == x) {
            column = &c;
            break;
        }
    }
    if (!column) {
        // The pointer stays valid below because nothing more is added to Columns.
        column = &Columns.emplace_back(BoardLineColumn{x, {}});
    }
    BoardLineRow* row = nullptr;
    for (auto& r : column->Rows) {
        if (r.Y == y) {
            row = &r;
            break;
        }
    }
    if (!row) {
        row = &column->Rows.emplace_back(BoardLineRow{y, {}});
    }
    row->Lines.push_back(line);
}

void BoardLineMap::AddBoth(const BoardLine& line) {
    Add(GridNumber(line.From.X), GridNumber(line.From.Y), line);
    Add(GridNumber(line.To.X), GridNumber(line.To.Y), line);
}

BoardLineMap MakeBoardLineMap(const std::vector<Line>& lines) {
    BoardLineMap map;
    for (const auto& l : lines) {
        BoardLine board{{static_cast<float>(l.Coordinate1.X), static_cast<float>(l.Coordinate1.Y)},
                        {static_cast<float>(l.Coordinate2.X), static_cast<float>(l.Coordinate2.Y)},
                        l.Count};
        map.Add(l.Coordinate1.X, l.Coordinate1.Y, board);
        map.Add(l.Coordinate2.X, l.Coordinate2.Y, board);
    }
    return map;
}

}  // namespace lumkin
