#pragma once

#include "solver/Hint.h"
#include "solver/SolverInput.h"

#include <cstddef>
#include <span>
#include <vector>

namespace lumkin {

struct HintStep {
    Hint hint;
    bool fromTrial = false;
    int scansBeforeHint = 0;
};

// A whole solve driven by hints, as a player who always takes the hint would see it: ask, apply the
// hint's lines to the board (each sets its pair's count outright), ask again, until the solver gives
// no hint or reports an error. Puzzle grading and the command-line tool share it.
struct HintTrace {
    std::vector<HintStep> steps;
    // Hints that came from a trial rather than from a rule.
    int trialHints = 0;
    // The most scans any one request needed before its hint (0 when the rules alone always sufficed).
    int maxScansBeforeHint = 0;
    // The last request reported a contradiction.
    bool err = false;
    // The final board is a solution: every island at its number, no crossings, one group.
    bool solved = false;
    // The board at the end, in the order its lines were first placed.
    std::vector<Line> board;

    // startLines absent is the empty board. Stops after maxSteps requests when given (0: a bound large
    // enough for any puzzle whose hints make progress). Throws SolverError like Solver::Solve.
    static HintTrace Run(std::span<const SolverPoint> points, const std::vector<Line>* startLines = nullptr,
                         std::size_t maxSteps = 0);

    // Sets each hint line's pair to the hint's count, adding a board line where there is none.
    static void ApplyHint(std::vector<Line>& board, const Hint& hint);

    // Every island has exactly its number of strands, no two lines cross and all islands form one group.
    static bool IsSolved(std::span<const SolverPoint> points, const std::vector<Line>& board);
};

}  // namespace lumkin
