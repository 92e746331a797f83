/*
 * Turns a puzzle's points and the board's lines into the two maps that the solver works on.
 * Candidates are derived from the points first, then each is listed under both ends as one shared
 * record, and only then are the board's counts written in. A count written through one end's list
 * therefore shows at the other end too.
 */
#include "solver/Init.h"

namespace lumkin {

PointMap Init::_getPointMap(std::span<const SolverPoint> points) {
    PointMap map;
    for (const auto& p : points) {
        map.Add(Coordinate(p.x, p.y), p.n);
    }
    return map;
}

// Looks only for smaller neighbours, so each pair is made once. With islands at x 0, 2 and 5 in
// one row, the island at 5 ends with b = 2 and makes the line from 2 to 5. Here -1 stands for no
// neighbour, so coordinates have to be 0 or more.
std::vector<std::shared_ptr<Line>> Init::_getPossibleLines(std::span<const SolverPoint> points) {
    std::vector<std::shared_ptr<Line>> lines;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        int32_t a = -1;
        int32_t b = -1;
        for (std::size_t j = 0; j < points.size(); ++j) {
            if (j == i) {
                continue;
            }
            const auto& q = points[j];
            if (q.x == p.x && q.y < p.y && q.y > a) {
                a = q.y;
            }
            if (q.y == p.y && q.x < p.x && q.x > b) {
                b = q.x;
            }
        }
        if (b != -1) {
            lines.push_back(std::make_shared<Line>(Coordinate(b, p.y), Coordinate(p.x, p.y)));
        }
        if (a != -1) {
            lines.push_back(std::make_shared<Line>(Coordinate(p.x, a), Coordinate(p.x, p.y)));
        }
    }
    return lines;
}

LineMap Init::_getLineMap(std::span<const SolverPoint>, const std::vector<std::shared_ptr<Line>>& possibleLines) {
    LineMap map;
    for (const auto& line : possibleLines) {
        for (const Coordinate end : {line->Coordinate1, line->Coordinate2}) {
            // Keys come from line ends only, so an island without candidates gets none.
            LineList* list = map.Find(end);
            if (!list) {
                list = &map.Add(end, {});
            }
            list->push_back(line);
        }
    }
    return map;
}

void Init::Initialize(std::span<const SolverPoint> points, const BoardLineMap* lines, PointMap& pointMap,
                      LineMap& lineMap) {
    pointMap = _getPointMap(points);
    lineMap = _getLineMap(points, _getPossibleLines(points));
    if (!lines) {
        return;
    }
    for (const auto& column : lines->Columns) {
        for (const auto& row : column.Rows) {
            for (const auto& board : row.Lines) {
                const Coordinate from(GridNumber(board.From.X), GridNumber(board.From.Y));
                const Coordinate to(GridNumber(board.To.X), GridNumber(board.To.Y));
                for (const auto& candidate : lineMap.At(from)) {
                    if ((candidate->Coordinate1 == from && candidate->Coordinate2 == to) ||
                        (candidate->Coordinate1 == to && candidate->Coordinate2 == from)) {
                        // A board line listed under both ends gets here twice and writes the same
                        // count again.
                        candidate->Count = board.Count;
                    }
                }
            }
        }
    }
}

}  // namespace lumkin
