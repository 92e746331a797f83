/*
 * Puts the board's question to the solver and folds its outcomes, a finished search, one that gave
 * up and a thrown SolverError, into one HintAnswer.
 */
#include "board/HintRequest.h"

#include "solver/Solver.h"
#include "solver/SolverError.h"

namespace lumkin {

HintAnswer AskSolver(const std::vector<SolverPoint>& points, const BoardLineMap* lines, int64_t budget,
                     std::span<const Line> known) {
    HintAnswer answer;
    try {
        SolveResult result = Solver::Solve(points, lines, known, budget);
        // A search that gave up leaves with failed alone set, before err, hint and solution are
        // copied.
        if (result.gaveUp) {
            answer.failed = true;
            return answer;
        }
        answer.err = result.err;
        answer.hint = std::move(result.hint);
        answer.solution = std::move(result.solution);
    } catch (const SolverError&) {
        answer.failed = true;
    }
    return answer;
}

// Spends the game's own hint budget.
HintAnswer AskSolver(const std::vector<SolverPoint>& points, const BoardLineMap* lines, std::span<const Line> known) {
    return AskSolver(points, lines, Solver::HINT_BUDGET, known);
}

}  // namespace lumkin
