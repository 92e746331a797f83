#pragma once
// The generator's first exact solver, kept as a reference for the exact solver that replaced it: a
// plain depth-first search over the candidate lines with interval propagation by rescans. Slow on
// big boards, but simple enough to trust on the shipped puzzles and on small random boards.

#include "shell/Puzzle.h"

#include <cstdint>
#include <vector>

namespace lumkin::reference {

struct Edge {
    int a = 0;
    int b = 0;
};

struct Layout {
    std::vector<Point> points;
    std::vector<Edge> edges;
    std::vector<std::vector<int>> edgesOf;
    std::vector<std::vector<int>> crossings;
};

Layout BuildLayout(const std::vector<Point>& points);

struct ExactRules {
    bool noCrossing = true;
    bool connected = true;
};

struct ExactResult {
    int solutions = 0;
    std::vector<int> firstCounts;
    uint64_t nodes = 0;
};

ExactResult CountSolutions(const Layout& layout, const ExactRules& rules = {}, int limit = 2);

bool IsSolution(const Layout& layout, const std::vector<int>& counts, const ExactRules& rules = {});

}  // namespace lumkin::reference
