#include "board/HintRequest.h"

#include "solver/Solver.h"
#include "solver/SolverError.h"

namespace lumkin {

HintAnswer AskSolver(const std::vector<SolverPoint>& points, const BoardLineMap* lines, int64_t budget) {
    HintAnswer answer;
    try {
        SolveResult result = Solver::Solve(points, lines, budget);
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

HintAnswer AskSolver(const std::vector<SolverPoint>& points, const BoardLineMap* lines) {
    return AskSolver(points, lines, Solver::HINT_BUDGET);
}

}  // namespace lumkin
