// The puzzle generator's own pieces: the exact solver against plain enumeration, the random
// solution maker's promises, reproducible archives and the worker pool.

#include "tests/TestSupport.h"
#include "tools/lumkin-gen/lib/BigPuzzle.h"
#include "tools/lumkin-gen/lib/ExactSolver.h"
#include "tools/lumkin-gen/lib/Generation.h"
#include "tools/lumkin-gen/lib/PuzzleArchive.h"
#include "tools/lumkin-gen/lib/Random.h"
#include "tools/lumkin-gen/lib/SolutionMaker.h"
#include "tools/lumkin-gen/lib/Workers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace lumkin::gen {
namespace {

// Solutions by trying every assignment of 0, 1 or 2 strands, checked without any of the solver's code.
int enumerateSolutions(const Layout& layout, const ExactRules& rules) {
    // Walks through 3 to the power of edges assignments, so callers must keep the number of edges
    // small.
    const size_t edges = layout.edges.size();
    std::vector<int> counts(edges, 0);
    int solutions = 0;
    while (true) {
        bool ok = true;
        for (size_t i = 0; i < layout.points.size() && ok; ++i) {
            int sum = 0;
            for (size_t e = 0; e < edges; ++e) {
                // Scans all the edges instead of using the layout's per-island lists, so a mistake
                // in those lists can't hide here.
                if (layout.edges[e].a == static_cast<int>(i) || layout.edges[e].b == static_cast<int>(i))
                    sum += counts[e];
            }
            ok = sum == layout.points[i].n;
        }
        // Crossings are worked out from the coordinates, not from the layout's own list. Both
        // orders of a pair are visited, so testing e as the horizontal one and f as the vertical
        // one is enough, and min and max make the direction of an edge irrelevant.
        for (size_t e = 0; e < edges && ok && rules.noCrossing; ++e) {
            for (size_t f = 0; f < edges && ok; ++f) {
                if (counts[e] == 0 || counts[f] == 0) continue;
                const Point& a1 = layout.points[layout.edges[e].a];
                const Point& a2 = layout.points[layout.edges[e].b];
                const Point& b1 = layout.points[layout.edges[f].a];
                const Point& b2 = layout.points[layout.edges[f].b];
                const bool eHorizontal = a1.y == a2.y;
                const bool fVertical = b1.x == b2.x;
                if (eHorizontal && fVertical && std::min(a1.x, a2.x) < b1.x && b1.x < std::max(a1.x, a2.x) &&
                    std::min(b1.y, b2.y) < a1.y && a1.y < std::max(b1.y, b2.y)) {
                    ok = false;
                }
            }
        }
        if (ok && rules.connected && !layout.points.empty()) {
            // Each island starts with its own label, and a used edge pulls both ends down to the
            // smaller one until a pass changes nothing. With edges 1-2 and 0-1 the labels 0, 1, 2
            // become 0, 0, 1 after one pass and 0, 0, 0 after the next. The board is in one group
            // exactly when all labels end at 0.
            std::vector<int> group(layout.points.size());
            for (size_t i = 0; i < group.size(); ++i) group[i] = static_cast<int>(i);
            for (bool merged = true; merged;) {
                merged = false;
                for (size_t e = 0; e < edges; ++e) {
                    int& ga = group[layout.edges[e].a];
                    int& gb = group[layout.edges[e].b];
                    if (counts[e] > 0 && ga != gb) {
                        ga = gb = std::min(ga, gb);
                        merged = true;
                    }
                }
            }
            for (int g : group) ok = ok && g == 0;
        }
        solutions += ok ? 1 : 0;
        // Counts up in base 3 with the first edge as the lowest digit: 2, 2, 0 becomes 0, 0, 1.
        // When every digit was 2 the carry runs off the end and the loop stops. Without edges, the
        // one empty assignment is still checked once.
        size_t e = 0;
        while (e < edges && counts[e] == 2) counts[e++] = 0;
        if (e == edges) break;
        ++counts[e];
    }
    return solutions;
}

// A handful of islands scattered on a small grid. Most take their numbers from random strands on
// their candidate lines (so that there is something to find, crossings and split groups included),
// the rest random numbers.
Layout scatteredIslands(Random& random) {
    std::vector<Point> points;
    std::set<std::pair<int, int>> used;
    const int count = random.Between(2, 9);
    // A repeated spot is drawn again, so the grid must have more spots than islands are asked for:
    // 25 against 9.
    while (static_cast<int>(points.size()) < count) {
        const int x = random.Below(5);
        const int y = random.Below(5);
        if (used.insert({x, y}).second) points.push_back({x, y, 0});
    }
    // Built while the numbers are still 0, just to learn which islands can be joined.
    Layout layout = BuildLayout(points);
    const bool fromStrands = random.Chance(75);
    for (const auto& edge : layout.edges) {
        const int strands = fromStrands ? random.Below(3) : 0;
        // Adding the same strands at both ends gives numbers that this assignment meets, though it
        // may break the crossing or connection rule.
        points[edge.a].n += strands;
        points[edge.b].n += strands;
    }
    for (auto& p : points) {
        // An island that got no strands still needs a number, and this one may leave the board
        // without a solution.
        if (p.n == 0) p.n = random.Between(1, 4);
    }
    // The numbers have changed since the first layout, so it is built again with the final ones.
    return BuildLayout(points);
}

TEST(ExactSolver, CountsAgreeWithPlainEnumeration) {
    int withSolutions = 0;
    int withSeveral = 0;
    int checked = 0;
    for (uint64_t seed = 0; seed < 3000; ++seed) {
        // Each board has its own generator, so the seed in a failure message is enough to rebuild
        // that board alone.
        Random random(Random::SeedFor(7, seed));
        const Layout layout = scatteredIslands(random);
        // Ten edges already mean 59049 assignments, tried once for each of the four rule sets.
        if (layout.edges.size() > 10) continue;
        ++checked;
        for (bool noCrossing : {true, false}) {
            for (bool connected : {true, false}) {
                const ExactRules rules{noCrossing, connected};
                const int expected = enumerateSolutions(layout, rules);
                // The limit has to stay above any count that occurs, because a capped count would
                // not match the enumeration.
                const ExactResult got = CountSolutions(layout, rules, 1000);
                ASSERT_EQ(got.solutions, expected)
                    << "seed " << seed << " crossing " << noCrossing << " connected " << connected;
                if (expected > 0) {
                    EXPECT_TRUE(IsSolution(layout, got.firstCounts, rules)) << "seed " << seed;
                }
                withSolutions += expected > 0 ? 1 : 0;
                withSeveral += expected > 1 ? 1 : 0;
            }
        }
    }
    // The comparison must not be only about puzzles without a solution.
    EXPECT_GT(checked, 2500);
    // These two totals count pairs of board and rule set, up to four for one board, while checked
    // counts boards.
    EXPECT_GT(withSolutions, 800);
    EXPECT_GT(withSeveral, 80);
}

TEST(ExactSolver, StopsCountingAtTheLimit) {
    // Four 2s on the corners of a square: one ring when the group must be whole, three ways without.
    const Layout square = BuildLayout({{0, 0, 2}, {2, 0, 2}, {0, 2, 2}, {2, 2, 2}});
    EXPECT_EQ(CountSolutions(square).solutions, 1);
    // The three are a single line on every side, the two horizontal sides doubled, and the two
    // vertical sides doubled. Only the first forms one group.
    EXPECT_EQ(CountSolutions(square, {.connected = false}, 10).solutions, 3);
    EXPECT_EQ(CountSolutions(square, {.connected = false}, 2).solutions, 2);
}

TEST(ExactSolver, CandidatesJoinOnlyNearestNeighbours) {
    const Layout row = BuildLayout({{0, 0, 1}, {2, 0, 2}, {5, 0, 1}});
    // The outer 1s share a row, but the 2 between them blocks a direct line.
    ASSERT_EQ(row.edges.size(), 2u);
    EXPECT_EQ(CountSolutions(row).solutions, 1);
    // A 0 still blocks the row while accepting no line itself, so both 1s are left with nothing to
    // join.
    EXPECT_EQ(CountSolutions(BuildLayout({{0, 0, 1}, {2, 0, 0}, {5, 0, 1}})).solutions, 0);
}

TEST(SolutionMaker, MakesValidSpreadOutSolutionsDeterministically) {
    const MakerSettings settings{.width = 9, .height = 13, .minIslands = 20, .maxIslands = 32};
    int made = 0;
    for (uint64_t seed = 0; seed < 300; ++seed) {
        Random random(Random::SeedFor(11, seed));
        const auto solution = MakeSolution(settings, random);
        // The maker may give up on a seed; the total at the end keeps this from happening too
        // often.
        if (!solution) continue;
        ++made;
        const auto& points = solution->puzzle.points;
        EXPECT_GE(static_cast<int>(points.size()), settings.minIslands);
        EXPECT_LE(static_cast<int>(points.size()), settings.maxIslands);
        std::set<std::pair<int, int>> spots;
        for (const auto& p : points) {
            EXPECT_TRUE(p.x >= 0 && p.x < settings.width && p.y >= 0 && p.y < settings.height);
            // Four directions with at most two strands each give 8 as the highest number.
            EXPECT_TRUE(p.n >= 1 && p.n <= 8);
            spots.insert({p.x, p.y});
        }
        // The set drops repeats, so equal sizes mean that no two islands share a spot.
        EXPECT_EQ(spots.size(), points.size());
        for (const auto& p : points) {
            // Looking right and up is enough, since any touching pair is seen from its left or
            // lower island.
            EXPECT_FALSE(spots.count({p.x + 1, p.y}) || spots.count({p.x, p.y + 1})) << "seed " << seed;
        }
        EXPECT_TRUE(IsSolution(solution->layout, solution->counts)) << "seed " << seed;

        // A fresh generator with the same seed must lead to the same puzzle; the first one has
        // already moved on.
        Random again(Random::SeedFor(11, seed));
        const auto repeat = MakeSolution(settings, again);
        ASSERT_TRUE(repeat);
        EXPECT_EQ(WritePuzzleJson(repeat->puzzle), WritePuzzleJson(solution->puzzle));
    }
    EXPECT_GT(made, 250);
}

TEST(PuzzleArchive, WritesTheSameBytesAndReadsBackInOrder) {
    std::vector<Puzzle> puzzles;
    // The last field differs for every puzzle. The positions repeat after five, so puzzles 0, 5
    // and 10 have the same islands and differ only there.
    for (int i = 0; i < 12; ++i) puzzles.push_back({7, 10, {{1, 1, 1}, {1, 3 + i % 5, 1}}, 0.5 * i});
    const lumkin::testing::TempDir dir{"gen-test"};
    const std::string first = (dir.path() / "a.zip").string();
    const std::string second = (dir.path() / "b.zip").string();
    ASSERT_EQ(WritePuzzleArchive(first, puzzles), "");
    // The same puzzles go to a second file, so anything in the output that varies between writes
    // shows up as a difference in bytes.
    ASSERT_EQ(WritePuzzleArchive(second, puzzles), "");
    std::string error;
    const std::string bytes = ReadFileBytes(first, &error);
    EXPECT_EQ(bytes, ReadFileBytes(second, &error));
    const auto back = ReadPuzzleArchive(bytes, &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(back.size(), puzzles.size());
    for (size_t i = 0; i < puzzles.size(); ++i) EXPECT_EQ(WritePuzzleJson(back[i]), WritePuzzleJson(puzzles[i]));

    // Half a zip has lost the directory at its end, and the reader must report that through error.
    // The text was empty just before, so it can only come from this call.
    ReadArchiveEntries(bytes.substr(0, bytes.size() / 2), &error);
    EXPECT_NE(error, "");
}

TEST(Workers, ResultsComeBackByIndexWhateverTheWorkerCount) {
    auto job = [](int i) { return std::to_string(i * i); };
    const auto one = RunInWorkers(37, 1, job, nullptr);
    // 37 jobs don't divide evenly among 6 workers, so the shares are uneven while the order must
    // still match the single worker's.
    const auto many = RunInWorkers(37, 6, job, nullptr);
    ASSERT_EQ(one.size(), 37u);
    EXPECT_EQ(one, many);
    EXPECT_EQ(many[36], "1296");
    // An exception thrown inside a job has to reach the caller with its type intact.
    EXPECT_THROW(RunInWorkers(
                     5, 2,
                     [](int i) -> std::string {
                         if (i == 3) throw std::runtime_error("x");
                         return "";
                     },
                     nullptr),
                 std::runtime_error);
}

TEST(BigPuzzle, MakesUniquePuzzlesOfFortyBySixty) {
    for (uint64_t seed : {1u, 2u}) {
        BigPuzzleStats stats;
        const auto puzzle = MakeBigPuzzle(40, 60, seed, &stats);
        ASSERT_TRUE(puzzle) << "seed " << seed;
        EXPECT_EQ(ValidatePuzzle(*puzzle), "") << "seed " << seed;
        EXPECT_EQ(puzzle->width, 40);
        EXPECT_EQ(puzzle->height, 60);
        EXPECT_GT(puzzle->points.size(), 200u);
        // Uniqueness is established again from the finished points alone, rather than taken from
        // the maker's word.
        const auto answer = exact::ExactSolver::Solve(exact::ExactBoard::Build(puzzle->points));
        EXPECT_EQ(answer.verdict, exact::Verdict::Unique) << "seed " << seed;
    }
}

// Every made candidate is cropped to its islands: each edge row and column holds an island, and the
// islands keep their places relative to one another.
TEST(Generation, CandidatesHaveNoEmptyEdgeRowOrColumn) {
    const ArchivePlan* plan = nullptr;
    for (const auto& p : ArchiveSpecs()) {
        // There is no break, so the last plan that isn't scripted is used. The pointer is read
        // after the loop, which requires ArchiveSpecs to hand out a list that outlives it.
        if (p.kind != Kind::Scripted) plan = &p;
    }
    ASSERT_NE(plan, nullptr);
    int made = 0;
    for (int index = 0; index < 40; ++index) {
        const Candidate c = EvaluateCandidate(*plan, index);
        if (!c.made) continue;
        ++made;
        const Puzzle& p = c.puzzle;
        // Cropping can only shrink the board, so the maker's size remains the upper bound.
        ASSERT_LE(p.width, plan->maker.width);
        ASSERT_LE(p.height, plan->maker.height);
        std::set<int> xs, ys;
        for (const Point& point : p.points) {
            EXPECT_TRUE(point.x >= 0 && point.x < p.width && point.y >= 0 && point.y < p.height);
            xs.insert(point.x);
            ys.insert(point.y);
        }
        // With every island inside the board, an island in both the first and the last column
        // means the width can't be any smaller; the rows work the same way.
        EXPECT_TRUE(xs.contains(0) && xs.contains(p.width - 1)) << "candidate " << index;
        EXPECT_TRUE(ys.contains(0) && ys.contains(p.height - 1)) << "candidate " << index;
    }
    EXPECT_GT(made, 0);

    // A puzzle with an empty border all round loses it and nothing else.
    Puzzle framed{7, 10, {{2, 3, 1}, {5, 3, 2}, {5, 6, 1}}, 0.0};
    // The islands span x 2 to 5 and y 3 to 6, so both sides become 4. Taking 2 from x and 3 from y
    // moves (2,3) to (0,0) and (5,6) to (3,3), with the points still in their order.
    CropToIslands(framed);
    EXPECT_EQ(framed.width, 4);
    EXPECT_EQ(framed.height, 4);
    EXPECT_EQ(framed.points[0].x, 0);
    EXPECT_EQ(framed.points[0].y, 0);
    EXPECT_EQ(framed.points[2].x, 3);
    EXPECT_EQ(framed.points[2].y, 3);
}

}  // namespace
}  // namespace lumkin::gen
