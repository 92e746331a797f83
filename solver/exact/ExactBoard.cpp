/*
 * Turns a set of points into a graph of candidate edges and records which of them cross. Build
 * sorts the points once by row and once by column to link each to its nearest neighbour, then
 * matches every horizontal edge against the vertical ones by column. An edge's index is its
 * identity throughout: edgesOf, crossings and the counts given to LinesOf all refer to positions
 * in edges, so the order of edges must not change after Build.
 */
#include "solver/exact/ExactBoard.h"

#include <algorithm>
#include <cstddef>
#include <map>

namespace lumkin::exact {
namespace {

// For each point, the index of its nearest neighbour further along the axis the key orders by, or -1.
std::vector<int> nextAlong(const std::vector<Point>& points, bool rows) {
    std::vector<int> order(points.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    auto key = [&](int i) {
        const Point& p = points[static_cast<size_t>(i)];
        return rows ? std::pair{p.y, p.x} : std::pair{p.x, p.y};
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    std::vector<int> next(points.size(), -1);
    for (size_t k = 0; k + 1 < order.size(); ++k) {
        // Points sharing a place get no edge between them, which would have no length. For (0,0),
        // (4,0) and (2,3) by rows, the first links to the second; the other two keep -1.
        if (key(order[k]).first == key(order[k + 1]).first && key(order[k]) != key(order[k + 1])) {
            next[static_cast<size_t>(order[k])] = order[k + 1];
        }
    }
    return next;
}

}  // namespace

ExactBoard ExactBoard::Build(const std::vector<Point>& points) {
    ExactBoard board;
    board.points = points;
    board.edgesOf.resize(points.size());
    const std::vector<int> right = nextAlong(points, true);
    const std::vector<int> up = nextAlong(points, false);
    for (size_t i = 0; i < points.size(); ++i) {
        for (const int other : {right[i], up[i]}) {
            if (other < 0) continue;
            const int e = static_cast<int>(board.edges.size());
            // The neighbour lies further along the axis, so i is the end with the smaller
            // coordinate, as the crossing search below relies on.
            board.edges.push_back({static_cast<int>(i), other, other == right[i]});
            board.edgesOf[i].push_back(e);
            board.edgesOf[static_cast<size_t>(other)].push_back(e);
        }
    }
    // Vertical edges by column, in rising order; within a column they never overlap, so a horizontal
    // edge meets at most one per column and a binary search finds it.
    std::map<int, std::vector<int>> columns;
    for (size_t e = 0; e < board.edges.size(); ++e) {
        const ExactEdge& edge = board.edges[e];
        if (!edge.horizontal) columns[points[static_cast<size_t>(edge.a)].x].push_back(static_cast<int>(e));
    }
    for (auto& [x, list] : columns) {
        std::sort(list.begin(), list.end(), [&](int f, int g) {
            return points[static_cast<size_t>(board.edges[static_cast<size_t>(f)].a)].y <
                   points[static_cast<size_t>(board.edges[static_cast<size_t>(g)].a)].y;
        });
    }
    board.crossings.resize(board.edges.size());
    for (size_t e = 0; e < board.edges.size(); ++e) {
        const ExactEdge& h = board.edges[e];
        if (!h.horizontal) continue;
        const Point& left = points[static_cast<size_t>(h.a)];
        const Point& rightEnd = points[static_cast<size_t>(h.b)];
        // Both bounds are strict: a column through either end of the horizontal edge only touches
        // it.
        for (auto it = columns.upper_bound(left.x); it != columns.end() && it->first < rightEnd.x; ++it) {
            const auto& list = it->second;
            // The last vertical edge starting below the row.
            auto at = std::partition_point(list.begin(), list.end(), [&](int f) {
                return points[static_cast<size_t>(board.edges[static_cast<size_t>(f)].a)].y < left.y;
            });
            if (at == list.begin()) continue;
            // Only this edge can reach over the row. With vertical edges from y 0 to 3 and from 3
            // to 7, a row at 5 picks the second, and 7 > 5 makes it a crossing.
            const int f = *(at - 1);
            if (points[static_cast<size_t>(board.edges[static_cast<size_t>(f)].b)].y > left.y) {
                board.crossings[e].push_back(f);
                board.crossings[static_cast<size_t>(f)].push_back(static_cast<int>(e));
            }
        }
    }
    return board;
}

std::vector<ExactLine> ExactBoard::LinesOf(const std::vector<int>& counts) const {
    std::vector<ExactLine> lines;
    // Stopping at the shorter of the two lets an empty counts, as when there is no second
    // solution, give no lines.
    for (size_t e = 0; e < edges.size() && e < counts.size(); ++e) {
        if (counts[e] == 0) continue;
        const Point& a = points[static_cast<size_t>(edges[e].a)];
        const Point& b = points[static_cast<size_t>(edges[e].b)];
        lines.push_back({a.x, a.y, b.x, b.y, counts[e]});
    }
    return lines;
}

}  // namespace lumkin::exact
