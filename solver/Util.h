#pragma once

#include "solver/CoordinateMap.h"

namespace lumkin {

// Line operations shared by the rules and the search.
class Util {
public:
    static Coordinate GetOtherCoordinate(const Line& line, Coordinate coordinate);

    // Sets a line's count. A line that gets its first strand removes every line crossing it from the
    // map, the only place where the no-crossing rule is enforced; lowering or raising from 1 removes
    // nothing. Returns false, changing nothing, when the count is already count. The lists of the line's
    // own two ends are never changed, so a caller may be walking them.
    static bool SetLineCount(Line& line, int32_t count, LineMap& lineMap);

    // True when a and b cross: one vertical, one horizontal, with strict overlaps (shared or touching
    // ends never cross).
    static bool Crosses(const Line& a, const Line& b);

    // The strands already on the lines at c; inline, as the rules ask it in their inner loops.
    static int32_t SumOf(const LineMap& lineMap, Coordinate c) {
        int32_t sum = 0;
        for (const auto& l : lineMap.At(c)) {
            sum += l->Count;
        }
        return sum;
    }

    static int32_t lineLeft(const Line& line);
    static int32_t lineRight(const Line& line);
    // The smaller Y.
    static int32_t lineTop(const Line& line);
    // The larger Y.
    static int32_t lineBottom(const Line& line);
};

}  // namespace lumkin
