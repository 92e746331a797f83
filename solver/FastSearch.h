#pragma once
// The hint search on flat arrays. It gives exactly the answers of the search written out on maps
// (Solver::_solveLiteral) but tries each candidate in place and undoes the trial from a log instead of
// copying the line map, keeps every island's strand sum up to date, and re-examines only islands whose
// surroundings changed: an island whose lines and neighbours' sums are as they were when the rules last
// left it unchanged would be left unchanged again. The islands to visit are bit sets of the pass under
// way and the next, so a trial costs the islands it reaches, not the board; the group test walks only
// the groups of islands whose lines changed; the puzzle's candidates and crossings are kept between
// requests. Where the rules' order cannot change where they end, a trial starts from the model with
// the scan's pending changes already run out, kept between trials and moved on with each change of
// the model, so that it costs what its own line reaches; elsewhere it runs in full. A trial's outcome
// is kept with what the islands its run read held, and used again, by later scans and later requests
// of the board, wherever those islands hold the same (on boards of 100 islands or more, where a trial
// reads a small part of the board).

#include "solver/Solver.h"

#include <cstdint>
#include <span>

namespace lumkin {

class FastSearch {
public:
    // budget and known: see Solver::Solve. Where known is a solution that the board fits (checked
    // here, or else not used), the search spares the trials whose outcome it settles (a trial that
    // keeps to it cannot break) and stops once it has its hint.
    static SolveResult Solve(std::span<const SolverPoint> points, const BoardLineMap* lines, int64_t budget = 0,
                             std::span<const Line> known = {});
};

}  // namespace lumkin
