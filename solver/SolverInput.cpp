#include "solver/SolverInput.h"

#include <cmath>

namespace lumkin {

void BoardLineMap::Add(int32_t x, int32_t y, const BoardLine& line) {
    BoardLineColumn* column = nullptr;
    for (auto& c : Columns) {
        if (c.X == x) {
            column = &c;
            break;
        }
    }
    if (!column) {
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
    Add(static_cast<int32_t>(std::lround(line.From.X)), static_cast<int32_t>(std::lround(line.From.Y)), line);
    Add(static_cast<int32_t>(std::lround(line.To.X)), static_cast<int32_t>(std::lround(line.To.Y)), line);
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
