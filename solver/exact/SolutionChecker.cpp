/*
 * Judges a list of lines against a list of islands and returns the first broken rule as text, or
 * an empty string. One pass over the lines checks each on its own while adding up the strands per
 * island and merging the joined islands into groups. The sums, the crossings and the groups are
 * judged afterwards, as they need the whole list.
 */
#include "solver/exact/SolutionChecker.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace lumkin::exact {

std::string CheckSolution(const std::vector<Point>& points, const std::vector<ExactLine>& lines) {
    std::map<std::pair<int32_t, int32_t>, int> at;
    for (size_t i = 0; i < points.size(); ++i) at[{points[i].x, points[i].y}] = static_cast<int>(i);
    std::vector<int> strands(points.size(), 0);
    std::vector<int> group(points.size());
    for (size_t i = 0; i < group.size(); ++i) group[i] = static_cast<int>(i);
    auto root = [&](int i) {
        while (group[static_cast<size_t>(i)] != i) i = group[static_cast<size_t>(i)];
        return i;
    };
    std::set<std::pair<int, int>> pairs;
    for (const ExactLine& l : lines) {
        const auto a = at.find({l.x1, l.y1});
        const auto b = at.find({l.x2, l.y2});
        if (a == at.end() || b == at.end() || a == b) return "a line does not join two islands";
        if (l.count < 1 || l.count > 2) return "a line has " + std::to_string(l.count) + " strands";
        if (l.x1 != l.x2 && l.y1 != l.y2) return "a line is neither in a row nor in a column";
        const int32_t dx = l.x2 > l.x1 ? 1 : l.x2 < l.x1 ? -1 : 0;
        const int32_t dy = l.y2 > l.y1 ? 1 : l.y2 < l.y1 ? -1 : 0;
        // Walks the cells strictly between the two ends. The row-or-column check has to come
        // first: the walk stops only when both coordinates match, so a slanted line from 0,0 to
        // 2,1 would step past its end.
        for (int32_t x = l.x1 + dx, y = l.y1 + dy; x != l.x2 || y != l.y2; x += dx, y += dy) {
            if (at.contains({x, y})) return "a line passes over an island";
        }
        // The smaller index goes first, so a line given from its other end counts as the same
        // pair.
        if (!pairs.insert(std::minmax(a->second, b->second)).second) return "two lines join the same islands";
        strands[static_cast<size_t>(a->second)] += l.count;
        strands[static_cast<size_t>(b->second)] += l.count;
        group[static_cast<size_t>(root(a->second))] = root(b->second);
    }
    for (size_t i = 0; i < points.size(); ++i) {
        if (strands[i] != points[i].n) {
            return "the island at " + std::to_string(points[i].x) + "," + std::to_string(points[i].y) + " has " +
                   std::to_string(strands[i]) + " strands, not " + std::to_string(points[i].n);
        }
    }
    for (const ExactLine& h : lines) {
        if (h.y1 != h.y2) continue;
        for (const ExactLine& v : lines) {
            if (v.x1 != v.x2) continue;
            // Strict comparisons let lines meet at an end. A row line from 0,2 to 4,2 crosses a
            // column line from 2,0 to 2,4, but not one at x = 4.
            const bool between = std::min(h.x1, h.x2) < v.x1 && v.x1 < std::max(h.x1, h.x2) &&
                                 std::min(v.y1, v.y2) < h.y1 && h.y1 < std::max(v.y1, v.y2);
            if (between) return "two lines cross";
        }
    }
    for (size_t i = 1; i < points.size(); ++i) {
        if (root(static_cast<int>(i)) != root(0)) return "the islands form more than one group";
    }
    return "";
}

}  // namespace lumkin::exact
