#pragma once

#include "solver/Coordinate.h"

#include <cstdint>

namespace lumkin {

// One candidate line between two neighbouring islands. In a line map the same record is listed under
// both of its ends, so a change of Count is seen from either end; a copy made with the copy
// constructor is independent of the record it came from.
struct Line {
    Line(Coordinate coordinate1, Coordinate coordinate2) : Coordinate1(coordinate1), Coordinate2(coordinate2) {}
    Line(Coordinate coordinate1, Coordinate coordinate2, int32_t count)
        : Coordinate1(coordinate1), Coordinate2(coordinate2), Count(count) {}
    Line(const Line& line) = default;
    Line& operator=(const Line& line) = default;

    friend bool operator==(const Line& a, const Line& b) {
        return a.Coordinate1 == b.Coordinate1 && a.Coordinate2 == b.Coordinate2 && a.Count == b.Count;
    }

    Coordinate Coordinate1;
    Coordinate Coordinate2;
    // Strands: 0, 1 or 2. While the solver runs it is a lower bound on the final count.
    int32_t Count = 0;
};

}  // namespace lumkin
