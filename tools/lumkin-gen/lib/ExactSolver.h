#pragma once
// The generator's view of the game's exact solver (solver/exact): the candidate lines of a puzzle's
// islands and the count of its solutions, up to a limit.

#include "shell/Puzzle.h"
#include "solver/exact/ExactBoard.h"
#include "solver/exact/ExactSolver.h"

#include <cstdint>
#include <vector>

namespace lumkin::gen {

using Edge = exact::ExactEdge;
using Layout = exact::ExactBoard;
using ExactRules = exact::ExactRules;

inline Layout BuildLayout(const std::vector<Point>& points) {
    return exact::ExactBoard::Build(points);
}

struct ExactResult {
    int solutions = 0;             // counted up to the limit
    std::vector<int> firstCounts;  // strands per edge of the first solution found, when there is one
};

// Counts the solutions of the puzzle, stopping at limit.
ExactResult CountSolutions(const Layout& layout, const ExactRules& rules = {}, int limit = 2);

// Whether counts (strands per edge of layout) solve the puzzle: numbers met, no crossing, one group.
bool IsSolution(const Layout& layout, const std::vector<int>& counts, const ExactRules& rules = {});

}  // namespace lumkin::gen
