#include "tools/lumkin-gen/lib/BigPuzzle.h"

#include "solver/exact/ExactBoard.h"
#include "solver/exact/ExactSolver.h"
#include "tools/lumkin-gen/lib/Random.h"
#include "tools/lumkin-gen/lib/SolutionMaker.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace lumkin::gen {
namespace {

constexpr int ATTEMPTS = 20;
constexpr int REPAIRS_PER_ATTEMPT = 400;
// A search that takes longer than this gives up the attempt rather than the puzzle.
constexpr double SOLVE_BUDGET_MS = 10000;

struct Line {
    Point a;
    Point b;
    int count;
};

using Spot = std::pair<int32_t, int32_t>;

// The intended solution's strands per edge of board.
std::vector<int> countsOn(const exact::ExactBoard& board, const std::vector<Line>& lines) {
    std::map<std::pair<Spot, Spot>, int> byEnds;
    for (const Line& l : lines) byEnds[{{l.a.x, l.a.y}, {l.b.x, l.b.y}}] = l.count;
    std::vector<int> counts(board.edges.size(), 0);
    for (size_t e = 0; e < board.edges.size(); ++e) {
        const Point& a = board.points[static_cast<size_t>(board.edges[e].a)];
        const Point& b = board.points[static_cast<size_t>(board.edges[e].b)];
        if (auto it = byEnds.find({{a.x, a.y}, {b.x, b.y}}); it != byEnds.end()) counts[e] = it->second;
    }
    return counts;
}

// Sets an island into a line where the two solutions differ, at a spot with no island beside it:
// into a line of the intended solution, which it splits in two, or into one only the other solution
// has, tied to an end of it by a single line of its own. Either way the intended solution stays and
// the other loses that line. False when no such line has room.
bool setAnIslandIn(std::vector<Point>& points, std::vector<Line>& lines, const exact::ExactBoard& board,
                   const std::vector<int>& intended, const std::vector<int>& other, bool close, Random& random) {
    std::set<Spot> islands;
    for (const Point& p : points) islands.insert({p.x, p.y});
    std::set<Spot> covered;
    for (const Line& l : lines) {
        const int dx = l.b.x > l.a.x ? 1 : 0;
        const int dy = l.b.y > l.a.y ? 1 : 0;
        for (int32_t x = l.a.x + dx, y = l.a.y + dy; x != l.b.x || y != l.b.y; x += dx, y += dy) covered.insert({x, y});
    }
    std::vector<size_t> candidates;
    for (size_t e = 0; e < intended.size(); ++e) {
        if (intended[e] != other[e]) candidates.push_back(e);
    }
    for (size_t i = candidates.size(); i > 1; --i) {
        std::swap(candidates[i - 1], candidates[static_cast<size_t>(random.Below(static_cast<int>(i)))]);
    }
    for (const size_t e : candidates) {
        const Point a = board.points[static_cast<size_t>(board.edges[e].a)];
        const Point b = board.points[static_cast<size_t>(board.edges[e].b)];
        const int length = std::max(b.x - a.x, b.y - a.y);
        if (length < (close ? 2 : 4)) continue;
        const int dx = b.x > a.x ? 1 : 0;
        const int dy = b.y > a.y ? 1 : 0;
        const int k = close ? random.Between(1, length - 1) : random.Between(2, length - 2);
        Point m{a.x + k * dx, a.y + k * dy, 0};
        // Beside the line, not on it: the maker keeps islands off neighbouring grid points.
        if (!close && (islands.contains({m.x + dy, m.y + dx}) || islands.contains({m.x - dy, m.y - dx}))) continue;
        if (intended[e] > 0) {
            m.n = 2 * intended[e];
            for (Line& l : lines) {
                if (l.a.x == a.x && l.a.y == a.y && l.b.x == b.x && l.b.y == b.y) {
                    l.b = m;
                    lines.push_back({m, b, intended[e]});
                    break;
                }
            }
        } else {
            if (covered.contains({m.x, m.y})) continue;
            m.n = 1;
            lines.push_back({a, m, 1});
            for (Point& p : points) {
                if (p.x == a.x && p.y == a.y) ++p.n;
            }
        }
        points.push_back(m);
        return true;
    }
    return false;
}

}  // namespace

std::optional<Puzzle> MakeBigPuzzle(int width, int height, uint64_t seed, BigPuzzleStats* stats) {
    const auto start = std::chrono::steady_clock::now();
    BigPuzzleStats local;
    BigPuzzleStats& s = stats ? *stats : local;
    s = {};
    const int cells = width * height;
    const MakerSettings settings{width, height, cells / 9, cells / 7, 30, 40, 70};
    std::optional<Puzzle> result;
    for (int attempt = 0; attempt < ATTEMPTS && !result; ++attempt) {
        ++s.attempts;
        Random random(Random::SeedFor(seed, static_cast<uint64_t>(attempt)));
        auto made = MakeSolution(settings, random);
        if (!made) continue;
        std::vector<Point> points = made->puzzle.points;
        std::vector<Line> lines;
        for (size_t e = 0; e < made->layout.edges.size(); ++e) {
            if (made->counts[e] == 0) continue;
            lines.push_back({points[static_cast<size_t>(made->layout.edges[e].a)],
                             points[static_cast<size_t>(made->layout.edges[e].b)], made->counts[e]});
        }
        for (int repair = 0; repair <= REPAIRS_PER_ATTEMPT; ++repair) {
            const exact::ExactBoard board = exact::ExactBoard::Build(points);
            const std::vector<int> intended = countsOn(board, lines);
            const exact::ExactAnswer answer = exact::ExactSolver::Solve(board, SOLVE_BUDGET_MS);
            if (answer.verdict == exact::Verdict::Unique) {
                result = Puzzle{width, height, points, 0.0};
                break;
            }
            if (answer.verdict != exact::Verdict::Several) break;
            const std::vector<int>& other = answer.solution != intended ? answer.solution : answer.second;
            // Apart from the others where there is room, next to one where there is not.
            if (!setAnIslandIn(points, lines, board, intended, other, false, random) &&
                !setAnIslandIn(points, lines, board, intended, other, true, random)) {
                break;
            }
            ++s.repairs;
        }
    }
    s.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return result;
}

}  // namespace lumkin::gen
