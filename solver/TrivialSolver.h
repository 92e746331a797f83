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
    // changed a line; when holding a hint on entry, left alone. A hint made here carries its rule and
    // the island's figures. broke, when given, gets the kind of contradiction that set err and its
    // island's figures (the trial reasons of Hint); it is left alone when err stays false.
    static void TrivialSolve(const PointMap& pointMap, LineMap& lineMap, bool& err, bool& solved, bool& wasChanged,
                             std::optional<Hint>& hint, Hint* broke = nullptr);

    // Breadth-first over the groups joined by lines with strands; a complete group makes the board
    // solved when it is the only group and contradictory otherwise. Only ever sets the flags; broke as
    // for TrivialSolve, naming the first complete group.
    static void _checkStatus(const PointMap& pointMap, const LineMap& lineMap, bool& err, bool& solved,
                             Hint* broke = nullptr);

    // The first key in insertion order; throws SolverError "No points in pointmap" when empty.
    static Coordinate getSinglePointFromPointMap(const PointMap& pointMap);

    // The lines the current rule application changed, in order. Shared by all calls: one search at a
    // time, on the game thread.
    static inline LineList _modifiedLines;
};

}  // namespace lumkin
