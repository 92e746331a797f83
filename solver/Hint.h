#pragma once

#include "solver/Line.h"

#include <vector>

namespace lumkin {

// What the player can do next: the spot the hint points at (an island for a deduction, the midpoint of
// a line for a trial, so possibly a half-integer) and the lines to set with the counts they must have.
struct Hint {
    float X = 0.0f;
    float Y = 0.0f;
    std::vector<Line> Lines;

    friend bool operator==(const Hint& a, const Hint& b) {
        return a.X == b.X && a.Y == b.Y && a.Lines == b.Lines;
    }
};

}  // namespace lumkin
