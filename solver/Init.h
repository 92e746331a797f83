#pragma once

#include "solver/CoordinateMap.h"
#include "solver/SolverInput.h"

#include <memory>
#include <span>
#include <vector>

namespace lumkin {

// Builds the solver's model of a request: the point map and the line map of every candidate line,
// with the counts of the board's fixed lines.
class Init {
public:
    // lines absent is the empty board. Throws SolverError for two points on one spot or a board line
    // whose From is no island with candidates.
    static void Initialize(std::span<const SolverPoint> points, const BoardLineMap* lines, PointMap& pointMap,
                           LineMap& lineMap);

    static PointMap _getPointMap(std::span<const SolverPoint> points);
    // One candidate per pair of nearest neighbours in a row or column, made when its second island (larger
    // x or y) is visited, horizontal before vertical; Coordinate1 is the smaller end.
    static std::vector<std::shared_ptr<Line>> _getPossibleLines(std::span<const SolverPoint> points);
    static LineMap _getLineMap(std::span<const SolverPoint> points,
                               const std::vector<std::shared_ptr<Line>>& possibleLines);
};

}  // namespace lumkin
