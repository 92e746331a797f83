/*
 * Counts the ways to lay 0, 1 or 2 strands on each candidate line so that the islands' numbers are
 * met, with the crossing and connection rules switchable. BuildLayout first turns the points into
 * edges, the edges at each island and the crossing pairs, and everything else works on those
 * indices. CountSolutions then runs a depth-first search that keeps a lower and an upper bound per
 * edge, narrows them, branches on an open edge and stops at the limit. IsSolution checks a
 * finished assignment against the same layout without searching.
 */
#include "tests/exact/ReferenceSearch.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace lumkin::reference {
namespace {

bool isHorizontal(const Layout& layout, const Edge& e) {
    return layout.points[e.a].y == layout.points[e.b].y;
}

// Needs h horizontal and v vertical, each with its lower coordinate at a, which is how BuildLayout
// stores them. The comparisons are strict, so lines that only meet at an island do not cross. For
// h from (0,2) to (4,2) and v from (2,0) to (2,4), 0 < 2 < 4 holds both ways and they cross.
bool edgesCross(const Layout& layout, const Edge& h, const Edge& v) {
    const Point& h1 = layout.points[h.a];
    const Point& h2 = layout.points[h.b];
    const Point& v1 = layout.points[v.a];
    const Point& v2 = layout.points[v.b];
    return h1.x < v1.x && v1.x < h2.x && v1.y < h1.y && h1.y < v2.y;
}

// Union of every edge that may still carry strands reaches all islands.
bool possiblyConnected(const Layout& layout, const std::vector<uint8_t>& hi) {
    // While edges are open this is an optimistic test, so only a false result proves anything.
    // Once every bound is closed, hi holds the real counts and the answer is exact.
    const size_t n = layout.points.size();
    if (n <= 1) return true;
    std::vector<char> seen(n, 0);
    std::vector<int> stack{0};
    seen[0] = 1;
    size_t reached = 1;
    while (!stack.empty()) {
        const int p = stack.back();
        stack.pop_back();
        for (int e : layout.edgesOf[p]) {
            if (hi[e] == 0) continue;
            const int o = layout.edges[e].a == p ? layout.edges[e].b : layout.edges[e].a;
            if (!seen[o]) {
                seen[o] = 1;
                ++reached;
                stack.push_back(o);
            }
        }
    }
    return reached == n;
}

// Keeps references to the layout, rules and result, so all three must outlive it.
class Search {
public:
    Search(const Layout& layout, const ExactRules& rules, int limit, ExactResult& result)
        : _layout(layout), _rules(rules), _limit(limit), _result(result) {}

    void Run() {
        std::vector<uint8_t> lo(_layout.edges.size(), 0);
        std::vector<uint8_t> hi(_layout.edges.size(), 2);
        for (size_t e = 0; e < _layout.edges.size(); ++e) {
            const auto& edge = _layout.edges[e];
            // A line can't carry more than either end's number: a 1 beside a 3 starts with the
            // bounds 0 to 1.
            hi[e] = static_cast<uint8_t>(std::min({2, _layout.points[edge.a].n, _layout.points[edge.b].n}));
        }
        visit(lo, hi);
    }

private:
    // Narrows the bounds until nothing follows; false on a contradiction.
    bool propagate(std::vector<uint8_t>& lo, std::vector<uint8_t>& hi) const {
        // Bounds only ever tighten, so the repetition ends.
        bool changed = true;
        while (changed) {
            changed = false;
            for (size_t i = 0; i < _layout.points.size(); ++i) {
                const int n = _layout.points[i].n;
                int sumLo = 0;
                int sumHi = 0;
                for (int e : _layout.edgesOf[i]) {
                    sumLo += lo[e];
                    sumHi += hi[e];
                }
                // An island without edges has both sums at 0 and fails here unless its number is
                // 0.
                if (sumLo > n || sumHi < n) return false;
                for (int e : _layout.edgesOf[i]) {
                    // An edge must supply what the others can't, and may take only what their
                    // minimum leaves. For a 3 with two edges at 0 to 2, the first gets newLo = 3 -
                    // (4 - 2) = 1, and so does the second.
                    const int newLo = std::max<int>(lo[e], n - (sumHi - hi[e]));
                    const int newHi = std::min<int>(hi[e], n - (sumLo - lo[e]));
                    if (newLo > newHi) return false;
                    if (newLo != lo[e] || newHi != hi[e]) {
                        // The sums follow each change so that the next edge at this island is
                        // judged by the current bounds.
                        sumLo += newLo - lo[e];
                        sumHi += newHi - hi[e];
                        lo[e] = static_cast<uint8_t>(newLo);
                        hi[e] = static_cast<uint8_t>(newHi);
                        changed = true;
                    }
                }
            }
            if (_rules.noCrossing) {
                for (size_t e = 0; e < _layout.edges.size(); ++e) {
                    // Only an edge certain to carry a strand rules out those it crosses; one that
                    // is merely possible rules out nothing.
                    if (lo[e] == 0) continue;
                    for (int f : _layout.crossings[e]) {
                        if (lo[f] > 0) return false;
                        if (hi[f] > 0) {
                            hi[f] = 0;
                            changed = true;
                        }
                    }
                }
            }
        }
        return !_rules.connected || possiblyConnected(_layout, hi);
    }

    // The undecided edge at the island with the fewest undecided edges, or -1 when all are decided.
    int chooseEdge(const std::vector<uint8_t>& lo, const std::vector<uint8_t>& hi) const {
        int best = -1;
        size_t bestOpen = SIZE_MAX;
        for (size_t i = 0; i < _layout.points.size(); ++i) {
            size_t open = 0;
            int first = -1;
            for (int e : _layout.edgesOf[i]) {
                if (lo[e] != hi[e]) {
                    if (first < 0) first = e;
                    ++open;
                }
            }
            // Ties go to the earlier island, which keeps the search order, and so the first
            // solution, repeatable.
            if (open > 0 && open < bestOpen) {
                bestOpen = open;
                best = first;
                if (open == 1) break;
            }
        }
        return best;
    }

    // The bounds come by value because propagation changes them; the caller still needs its own
    // for the next value.
    void visit(std::vector<uint8_t> lo, std::vector<uint8_t> hi) {
        ++_result.nodes;
        if (!propagate(lo, hi)) return;
        const int e = chooseEdge(lo, hi);
        // Sibling branches fix the same edge to different values, so no assignment reaches this
        // point twice.
        if (e < 0) {
            // Every edge is fixed, so propagation has just checked the numbers, crossings and group.
            if (_result.solutions == 0) _result.firstCounts.assign(lo.begin(), lo.end());
            ++_result.solutions;
            return;
        }
        // Higher values go first, which decides what firstCounts holds: a square of four 3s gives
        // 2, 1, 1, 2 before 1, 2, 2, 1. Testing the limit here also stops the outer levels as they
        // unwind.
        for (int v = hi[e]; v >= lo[e] && _result.solutions < _limit; --v) {
            auto nextLo = lo;
            auto nextHi = hi;
            nextLo[e] = nextHi[e] = static_cast<uint8_t>(v);
            visit(std::move(nextLo), std::move(nextHi));
        }
    }

    const Layout& _layout;
    const ExactRules& _rules;
    int _limit;
    ExactResult& _result;
};

}  // namespace

// Looks only right and up from each island, so a neighbouring pair yields one edge, with a as its
// left or lower end. Edges are numbered in point order, right before up, and firstCounts and
// IsSolution's counts use that numbering.
Layout BuildLayout(const std::vector<Point>& points) {
    Layout layout;
    layout.points = points;
    layout.edgesOf.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        int right = -1;
        int up = -1;
        for (size_t j = 0; j < points.size(); ++j) {
            if (points[j].y == points[i].y && points[j].x > points[i].x &&
                (right < 0 || points[j].x < points[right].x)) {
                right = static_cast<int>(j);
            }
            if (points[j].x == points[i].x && points[j].y > points[i].y && (up < 0 || points[j].y < points[up].y)) {
                up = static_cast<int>(j);
            }
        }
        for (int other : {right, up}) {
            if (other < 0) continue;
            const int e = static_cast<int>(layout.edges.size());
            layout.edges.push_back({static_cast<int>(i), other});
            layout.edgesOf[i].push_back(e);
            layout.edgesOf[other].push_back(e);
        }
    }
    layout.crossings.resize(layout.edges.size());
    for (size_t e = 0; e < layout.edges.size(); ++e) {
        if (!isHorizontal(layout, layout.edges[e])) continue;
        for (size_t f = 0; f < layout.edges.size(); ++f) {
            if (isHorizontal(layout, layout.edges[f])) continue;
            if (edgesCross(layout, layout.edges[e], layout.edges[f])) {
                layout.crossings[e].push_back(static_cast<int>(f));
                // Stored in both lists, so that a crossing is found from whichever edge is looked
                // at.
                layout.crossings[f].push_back(static_cast<int>(e));
            }
        }
    }
    return layout;
}

// A result equal to the limit means at least that many solutions; a limit of 2 is enough to tell
// one from several.
ExactResult CountSolutions(const Layout& layout, const ExactRules& rules, int limit) {
    ExactResult result;
    Search(layout, rules, limit, result).Run();
    return result;
}

bool IsSolution(const Layout& layout, const std::vector<int>& counts, const ExactRules& rules) {
    if (counts.size() != layout.edges.size()) return false;
    for (size_t i = 0; i < layout.points.size(); ++i) {
        int sum = 0;
        for (int e : layout.edgesOf[i]) sum += counts[e];
        if (sum != layout.points[i].n) return false;
    }
    for (size_t e = 0; e < counts.size(); ++e) {
        // Correct sums don't imply legal counts: 3 and -1 would also meet a 2.
        if (counts[e] < 0 || counts[e] > 2) return false;
        if (!rules.noCrossing || counts[e] == 0) continue;
        for (int f : layout.crossings[e]) {
            if (counts[f] > 0) return false;
        }
    }
    if (!rules.connected) return true;
    std::vector<uint8_t> used(counts.size());
    for (size_t e = 0; e < counts.size(); ++e) used[e] = counts[e] > 0 ? 1 : 0;
    return possiblyConnected(layout, used);
}

}  // namespace lumkin::reference
