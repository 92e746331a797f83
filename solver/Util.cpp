/*
 * Measures single lines and changes a line's strand count while keeping the map of lines in step.
 * The extent helpers order a line's two ends, so Crosses gives the same answer whichever end is
 * stored first. SetLineCount uses Crosses to drop the lines that a first strand rules out; nothing
 * here puts them back when the count falls to 0 again.
 */
#include "solver/Util.h"

#include <algorithm>

namespace lumkin {

Coordinate Util::GetOtherCoordinate(const Line& line, Coordinate coordinate) {
    return line.Coordinate1 == coordinate ? line.Coordinate2 : line.Coordinate1;
}

int32_t Util::lineLeft(const Line& line) {
    return std::min(line.Coordinate1.X, line.Coordinate2.X);
}
int32_t Util::lineRight(const Line& line) {
    return std::max(line.Coordinate1.X, line.Coordinate2.X);
}
int32_t Util::lineTop(const Line& line) {
    return std::min(line.Coordinate1.Y, line.Coordinate2.Y);
}
int32_t Util::lineBottom(const Line& line) {
    return std::max(line.Coordinate1.Y, line.Coordinate2.Y);
}

bool Util::Crosses(const Line& line, const Line& e) {
    const bool lineVertical = line.Coordinate1.X == line.Coordinate2.X;
    const bool eHorizontal = e.Coordinate1.X != e.Coordinate2.X;
    if (lineVertical && eHorizontal) {
        // A vertical line at X 3 from Y 0 to 4 and a horizontal one at Y 2 from X 1 to 5 cross: 1
        // < 3 < 5 and 0 < 2 < 4.
        return lineLeft(e) < line.Coordinate1.X && line.Coordinate1.X < lineRight(e) &&
               lineTop(line) < e.Coordinate1.Y && e.Coordinate1.Y < lineBottom(line);
    }
    if (!lineVertical && !eHorizontal) {
        return lineTop(e) < line.Coordinate1.Y && line.Coordinate1.Y < lineBottom(e) &&
               lineLeft(line) < e.Coordinate1.X && e.Coordinate1.X < lineRight(line);
    }
    return false;
}

bool Util::SetLineCount(Line& line, int32_t count, LineMap& lineMap) {
    if (line.Count == count) {
        return false;
    }
    if (line.Count == 0) {
        for (std::size_t k = 0; k < lineMap.Size(); ++k) {
            LineList& list = lineMap.ValueAt(k);
            // Walks backwards because erase shifts the later entries down, which a forward index
            // would skip over.
            for (std::size_t i = list.size(); i-- > 0;) {
                if (Crosses(line, *list[i])) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
        }
    }
    line.Count = count;
    return true;
}

}  // namespace lumkin
