#pragma once
// The board's one question to the solver, kept in a file of its own: the solver's model names clash
// with the board's maps.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "solver/Hint.h"
#include "solver/SolverInput.h"

namespace lumkin {

struct HintAnswer {
    // The solver could not model the puzzle (it throws for such boards) or gave up, its budget spent;
    // no hint then.
    bool failed = false;
    // The board's fixed lines fit no solution.
    bool err = false;
    std::optional<Hint> hint;
    // The solved lines, each once; the whole solution when the search solved the board.
    std::vector<Line> solution;
};

// lines null asks about the empty board. The solver gives up after the game's hint budget of steps,
// or after budget steps. known is a solution of the puzzle, or empty: a board that fits it gets its hint
// without the rest of the search (the same hint, and never err).
HintAnswer AskSolver(const std::vector<SolverPoint>& points, const BoardLineMap* lines,
                     std::span<const Line> known = {});
HintAnswer AskSolver(const std::vector<SolverPoint>& points, const BoardLineMap* lines, int64_t budget,
                     std::span<const Line> known = {});

}  // namespace lumkin
