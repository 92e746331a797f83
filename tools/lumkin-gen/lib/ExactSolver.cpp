/*
 * Counts the solutions of a layout up to a limit, and tests whether given strand counts solve it.
 * Counting goes to the game's exact solver, while the test walks the layout itself and needs no
 * search.
 */
#include "tools/lumkin-gen/lib/ExactSolver.h"

#include <cstddef>

namespace lumkin::gen {

ExactResult CountSolutions(const Layout& layout, const ExactRules& rules, int limit) {
    ExactResult result;
    if (limit <= 2) {
        // Two is all a verdict needs; the verdict search finds a second solution far sooner than an
        // enumeration does.
        const exact::ExactAnswer answer = exact::ExactSolver::Solve(layout, 0, rules);
        result.firstCounts = answer.solution;
        // Anything but None or Unique becomes 2, Unknown included, so at a limit of 2 an undecided
        // puzzle is not reported as unique.
        result.solutions = answer.verdict == exact::Verdict::None     ? 0
                           : answer.verdict == exact::Verdict::Unique ? 1
                                                                      : 2;
        // At a limit of 1, a Several verdict gives 2 and is cut to 1.
        if (result.solutions > limit) result.solutions = limit;
        return result;
    }
    result.solutions = exact::ExactSolver::Count(layout, rules, limit, &result.firstCounts);
    return result;
}

bool IsSolution(const Layout& layout, const std::vector<int>& counts, const ExactRules& rules) {
    if (counts.size() != layout.edges.size()) return false;
    std::vector<int> group(layout.points.size());
    // Every island starts as its own group, and each drawn edge merges the groups at its ends.
    // Islands are joined when they reach the same root.
    for (size_t i = 0; i < group.size(); ++i) group[i] = static_cast<int>(i);
    auto root = [&](int i) {
        while (group[static_cast<size_t>(i)] != i) i = group[static_cast<size_t>(i)];
        return i;
    };
    std::vector<int> strands(layout.points.size(), 0);
    for (size_t e = 0; e < counts.size(); ++e) {
        if (counts[e] < 0 || counts[e] > 2) return false;
        if (counts[e] == 0) continue;
        strands[static_cast<size_t>(layout.edges[e].a)] += counts[e];
        strands[static_cast<size_t>(layout.edges[e].b)] += counts[e];
        group[static_cast<size_t>(root(layout.edges[e].a))] = root(layout.edges[e].b);
        if (!rules.noCrossing) continue;
        for (int f : layout.crossings[e]) {
            if (counts[static_cast<size_t>(f)] > 0) return false;
        }
    }
    // Strands can only be compared once all edges are added: an island numbered 3 passes with
    // edges of 2 and 1.
    for (size_t i = 0; i < layout.points.size(); ++i) {
        if (strands[i] != layout.points[i].n) return false;
        if (rules.connected && root(static_cast<int>(i)) != root(0)) return false;
    }
    return true;
}

}  // namespace lumkin::gen
