#pragma once
// Unique puzzles on big grids (up to 40 x 60 and beyond). A random solution of that size almost
// never has one solution only, so the maker repairs it: while the exact solver finds a second
// solution, an island is set into a line of the intended one where the two differ, which keeps the
// intended solution and takes that line away from the other.

#include "shell/Puzzle.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumkin::gen {

struct BigPuzzleStats {
    int attempts = 0;  // random solutions tried
    int repairs = 0;   // islands set in, over all attempts
    double ms = 0;     // wall time
};

// A puzzle with exactly one solution on a width x height grid, made from seed; nothing when no
// attempt could be repaired (see stats).
std::optional<Puzzle> MakeBigPuzzle(int width, int height, uint64_t seed, BigPuzzleStats* stats);

}  // namespace lumkin::gen
