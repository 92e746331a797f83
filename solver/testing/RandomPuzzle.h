#pragma once
// A small random puzzle maker and an exact solution counter, for checking the hint solver against
// puzzles whose solution is known. Header-only so the benchmarks can use it too.

#include "solver/Line.h"
#include "solver/SolverInput.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace lumkin::test {

struct RandomPuzzle {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<SolverPoint> points;
    // The lines the puzzle was made from, Coordinate1 at the smaller end.
    std::vector<Line> solution;
};

// Grows a connected set of islands by walking out from existing ones, then adds a few extra lines
// where they cross nothing; each island's number is its strands. Points come in shuffled order.
inline RandomPuzzle MakeRandomPuzzle(std::mt19937& rng, int32_t width, int32_t height, int islands,
                                     double extraLineRate = 0.3) {
    RandomPuzzle puzzle;
    puzzle.width = width;
    puzzle.height = height;
    const auto cell = [&](int32_t x, int32_t y) { return static_cast<std::size_t>(y * width + x); };
    std::vector<int> island(static_cast<std::size_t>(width * height), -1);
    // Cells under a line: 1 horizontal, 2 vertical.
    std::vector<int> covered(static_cast<std::size_t>(width * height), 0);
    std::vector<Coordinate> at;
    std::vector<int32_t> sums;
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    auto addIsland = [&](int32_t x, int32_t y) {
        island[cell(x, y)] = static_cast<int>(at.size());
        at.emplace_back(x, y);
        sums.push_back(0);
    };
    // True when a line from a to b (same row or column) passes only empty, uncovered cells.
    auto clear = [&](Coordinate a, Coordinate b) {
        const int32_t dx = (b.X > a.X) - (b.X < a.X);
        const int32_t dy = (b.Y > a.Y) - (b.Y < a.Y);
        for (int32_t x = a.X + dx, y = a.Y + dy; x != b.X || y != b.Y; x += dx, y += dy) {
            if (island[cell(x, y)] != -1 || covered[cell(x, y)] != 0) {
                return false;
            }
        }
        return true;
    };
    auto addLine = [&](Coordinate a, Coordinate b, int32_t count) {
        const int32_t dx = (b.X > a.X) - (b.X < a.X);
        const int32_t dy = (b.Y > a.Y) - (b.Y < a.Y);
        for (int32_t x = a.X + dx, y = a.Y + dy; x != b.X || y != b.Y; x += dx, y += dy) {
            covered[cell(x, y)] = dx != 0 ? 1 : 2;
        }
        sums[static_cast<std::size_t>(island[cell(a.X, a.Y)])] += count;
        sums[static_cast<std::size_t>(island[cell(b.X, b.Y)])] += count;
        const bool aFirst = a.X < b.X || (a.X == b.X && a.Y < b.Y);
        puzzle.solution.emplace_back(aFirst ? a : b, aFirst ? b : a, count);
    };

    addIsland(uniform(0, width - 1), uniform(0, height - 1));
    const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int attempt = 0; attempt < islands * 60 && static_cast<int>(at.size()) < islands; ++attempt) {
        const Coordinate a = at[static_cast<std::size_t>(uniform(0, static_cast<int>(at.size()) - 1))];
        const auto& d = dirs[uniform(0, 3)];
        const int dist = uniform(1, std::max(2, std::max(width, height) / 3));
        const Coordinate b(a.X + d[0] * dist, a.Y + d[1] * dist);
        if (b.X < 0 || b.X >= width || b.Y < 0 || b.Y >= height || island[cell(b.X, b.Y)] != -1 ||
            covered[cell(b.X, b.Y)] != 0 || !clear(a, b)) {
            continue;
        }
        const int32_t count = uniform(1, 2);
        if (sums[static_cast<std::size_t>(island[cell(a.X, a.Y)])] + count > 8) {
            continue;
        }
        addIsland(b.X, b.Y);
        addLine(a, b, count);
    }
    // Extra lines between nearest neighbours that are not joined yet.
    for (std::size_t i = 0; i < at.size(); ++i) {
        for (const auto& d : {dirs[0], dirs[2]}) {
            Coordinate b = at[i];
            do {
                b = Coordinate(b.X + d[0], b.Y + d[1]);
            } while (b.X < width && b.Y < height && island[cell(b.X, b.Y)] == -1);
            if (b.X >= width || b.Y >= height || !clear(at[i], b)) {
                continue;
            }
            bool joined = false;
            for (const auto& l : puzzle.solution) {
                joined = joined || (l.Coordinate1 == at[i] && l.Coordinate2 == b);
            }
            const int32_t count = uniform(1, 2);
            if (joined || std::uniform_real_distribution<double>(0, 1)(rng) >= extraLineRate || sums[i] + count > 8 ||
                sums[static_cast<std::size_t>(island[cell(b.X, b.Y)])] + count > 8) {
                continue;
            }
            addLine(at[i], b, count);
        }
    }
    for (std::size_t i = 0; i < at.size(); ++i) {
        puzzle.points.push_back(SolverPoint{at[i].X, at[i].Y, sums[i]});
    }
    std::shuffle(puzzle.points.begin(), puzzle.points.end(), rng);
    return puzzle;
}

// Where a hint-driven solve runs dry, the player lays the first line of a known solution that the
// board lacks or has too few strands of. False when the board already holds it all.
inline bool LayMissingLine(std::vector<Line>& board, const std::vector<Line>& solution) {
    for (const Line& l : solution) {
        auto it = std::find_if(board.begin(), board.end(), [&](const Line& k) {
            return k.Coordinate1 == l.Coordinate1 && k.Coordinate2 == l.Coordinate2;
        });
        if (it == board.end()) {
            board.push_back(l);
        } else if (it->Count < l.Count) {
            it->Count = l.Count;
        } else {
            continue;
        }
        return true;
    }
    return false;
}

// Counts the solutions of a puzzle (every island at its number, no crossings, one group), stopping at
// limit. Plain backtracking: for small puzzles only.
inline int CountSolutions(const std::vector<SolverPoint>& points, int limit = 2) {
    const std::size_t n = points.size();
    struct Candidate {
        std::size_t a, b;
        bool vertical;
        int32_t fixed, lo, hi;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < n; ++i) {
        for (int vertical = 0; vertical < 2; ++vertical) {
            std::size_t best = n;
            for (std::size_t j = 0; j < n; ++j) {
                const bool sameLine = vertical ? points[j].x == points[i].x && points[j].y > points[i].y
                                               : points[j].y == points[i].y && points[j].x > points[i].x;
                if (sameLine &&
                    (best == n || (vertical ? points[j].y < points[best].y : points[j].x < points[best].x))) {
                    best = j;
                }
            }
            if (best != n) {
                const bool v = vertical != 0;
                candidates.push_back({i, best, v, v ? points[i].x : points[i].y, v ? points[i].y : points[i].x,
                                      v ? points[best].y : points[best].x});
            }
        }
    }
    auto crosses = [](const Candidate& p, const Candidate& q) {
        if (p.vertical == q.vertical) return false;
        return p.lo < q.fixed && q.fixed < p.hi && q.lo < p.fixed && p.fixed < q.hi;
    };
    std::vector<std::size_t> last(n, 0);
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        last[candidates[k].a] = k;
        last[candidates[k].b] = k;
    }
    std::vector<int32_t> need(n);
    for (std::size_t i = 0; i < n; ++i) need[i] = points[i].n;
    std::vector<int32_t> counts(candidates.size(), 0);
    int found = 0;
    std::function<void(std::size_t)> go = [&](std::size_t k) {
        if (found >= limit) return;
        if (k == candidates.size()) {
            for (std::size_t i = 0; i < n; ++i) {
                if (need[i] != 0) return;
            }
            std::vector<std::size_t> parent(n);
            for (std::size_t i = 0; i < n; ++i) parent[i] = i;
            std::function<std::size_t(std::size_t)> root = [&](std::size_t i) {
                return parent[i] == i ? i : parent[i] = root(parent[i]);
            };
            for (std::size_t j = 0; j < candidates.size(); ++j) {
                if (counts[j] > 0) parent[root(candidates[j].a)] = root(candidates[j].b);
            }
            for (std::size_t i = 0; i < n; ++i) {
                if (root(i) != root(0)) return;
            }
            ++found;
            return;
        }
        const auto& c = candidates[k];
        for (int32_t v = 0; v <= 2; ++v) {
            if (need[c.a] < v || need[c.b] < v) break;
            if (v > 0) {
                bool blocked = false;
                for (std::size_t j = 0; j < k && !blocked; ++j) {
                    blocked = counts[j] > 0 && crosses(c, candidates[j]);
                }
                if (blocked) break;
            }
            need[c.a] -= v;
            need[c.b] -= v;
            counts[k] = v;
            const bool closed = (last[c.a] == k && need[c.a] != 0) || (last[c.b] == k && need[c.b] != 0);
            if (!closed) go(k + 1);
            need[c.a] += v;
            need[c.b] += v;
            counts[k] = 0;
        }
    };
    go(0);
    return found;
}

}  // namespace lumkin::test
