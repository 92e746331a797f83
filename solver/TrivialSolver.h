#pragma once

#include "solver/CoordinateMap.h"
#include "solver/Hint.h"

#include <optional>

namespace lumkin {

// The local deduction rules, applied in place until nothing more follows, then the group test.
class TrivialSolver {
public:
    // err: a contradiction was found. solved: one group, every island has its number. wasChanged: a
    // completed pass changed a line. hint: when empty on entry, set to the first rule application that
    // changed a line; when holding a hint on entry, left alone.
    static void TrivialSolve(const PointMap& pointMap, LineMap& lineMap, bool& err, bool& solved, bool& wasChanged,
                             std::optional<Hint>& hint);

    // Breadth-first over the groups joined by lines with strands; a complete group makes the board
    // solved when it is the only group and contradictory otherwise. Only ever sets the flags.
    static void _checkStatus(const PointMap& pointMap, const LineMap& lineMap, bool& err, bool& solved);

    // The first key in insertion order; throws SolverError "No points in pointmap" when empty.
    static Coordinate getSinglePointFromPointMap(const PointMap& pointMap);

    // The lines the current rule application changed, in order. Shared by all calls: one search at a
    // time, on the game thread.
    static inline LineList _modifiedLines;
};

}  // namespace lumkin
