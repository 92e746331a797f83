#include "board/HintRequest.h"

#include "solver/Solver.h"
#include "solver/SolverError.h"

namespace lumkin {

HintAnswer AskSolver(const std::vector<SolverPoint>& points, const BoardLineMap* lines) {
    HintAnswer answer;
    try {
        SolveResult result = Solver::Solve(points, lines);
        answer.err = result.err;
        answer.hint = std::move(result.hint);
        answer.solution = std::move(result.solution);
    } catch (const SolverError&) {
        answer.failed = true;
    }
    return answer;
}

}  // namespace lumkin
