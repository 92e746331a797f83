#pragma once
// Makes a random solved board: islands joined by single and double lines into one group, with no
// crossings, lines only between nearest neighbours, and no two islands on neighbouring grid points.
// The islands' numbers are then the puzzle.

#include "shell/Puzzle.h"
#include "tools/lumkin-gen/lib/ExactSolver.h"
#include "tools/lumkin-gen/lib/Random.h"

#include <optional>
#include <vector>

namespace lumkin::gen {

struct MakerSettings {
    int width = 7;
    int height = 10;
    int minIslands = 10;
    int maxIslands = 18;
    int doublePercent = 35;  // chance that a line is double
    int extraPercent = 30;   // chance that two free nearest neighbours are joined after the tree is grown
    int longPercent = 50;    // chance that a new island is placed beyond the nearest free spot
};

struct MadeSolution {
    Puzzle puzzle;            // difficulty left at zero
    Layout layout;            // candidate lines of the puzzle's islands
    std::vector<int> counts;  // strands per layout edge
};

// One attempt; nothing when the islands could not be grown into the requested range.
std::optional<MadeSolution> MakeSolution(const MakerSettings& settings, Random& random);

}  // namespace lumkin::gen
