// The board looks for one solution of its puzzle a few search steps a frame; hints lean on it, so what
// it keeps must be a solution, or nothing.

#include "board/SolutionFinder.h"
#include "solver/testing/RandomPuzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <tuple>
#include <vector>

namespace lumkin {
namespace {

std::vector<Point> Points(const std::vector<SolverPoint>& points) {
    std::vector<Point> out;
    for (const auto& p : points) out.push_back({p.x, p.y, p.n});
    return out;
}

TEST(SolutionFinderTest, KeepsTheSolutionOnceFoundAndNothingForAPuzzleWithout) {
    SolutionFinder finder;
    EXPECT_TRUE(finder.Done());
    EXPECT_TRUE(finder.Solution().empty());

    // A small puzzle's solution is known after one frame's steps, each line once from its smaller end.
    finder.Start({{0, 0, 1}, {2, 0, 3}, {4, 0, 1}, {2, 2, 2}, {4, 2, 1}});
    EXPECT_FALSE(finder.Done());
    finder.Step();
    EXPECT_TRUE(finder.Done());
    const std::vector<Line> expected{
        {{0, 0}, {2, 0}, 1}, {{2, 0}, {4, 0}, 1}, {{2, 0}, {2, 2}, 1}, {{2, 2}, {4, 2}, 1}};
    std::vector<Line> got = finder.Solution();
    auto order = [](const Line& a, const Line& b) {
        return std::tie(a.Coordinate1.X, a.Coordinate1.Y, a.Coordinate2.X, a.Coordinate2.Y) <
               std::tie(b.Coordinate1.X, b.Coordinate1.Y, b.Coordinate2.X, b.Coordinate2.Y);
    };
    std::sort(got.begin(), got.end(), order);
    std::vector<Line> want = expected;
    std::sort(want.begin(), want.end(), order);
    EXPECT_EQ(got, want);

    // Another puzzle drops it; one with no solution ends with none.
    finder.Start({{0, 0, 1}, {2, 0, 2}});
    EXPECT_TRUE(finder.Solution().empty());
    finder.Step();
    EXPECT_TRUE(finder.Done());
    EXPECT_TRUE(finder.Solution().empty());

    finder.Start({{0, 0, 1}, {2, 0, 1}});
    finder.Clear();
    finder.Step();
    EXPECT_TRUE(finder.Done());
    EXPECT_TRUE(finder.Solution().empty());
}

TEST(SolutionFinderTest, ABigPuzzleIsSolvedOverFramesWithinItsSteps) {
    std::mt19937 rng(2525);
    const auto puzzle = test::MakeRandomPuzzle(rng, 32, 32, 332, 0.3);
    SolutionFinder finder;
    finder.Start(Points(puzzle.points));
    int frames = 0;
    while (!finder.Done() && frames < 2000) {
        finder.Step();
        ++frames;
    }
    ASSERT_TRUE(finder.Done());
    ASSERT_FALSE(finder.Solution().empty());
    // Every island at its number (the finder has checked the rest: no crossing, one group).
    std::vector<int32_t> strands(puzzle.points.size(), 0);
    for (const Line& l : finder.Solution()) {
        for (std::size_t i = 0; i < puzzle.points.size(); ++i) {
            const Coordinate at(puzzle.points[i].x, puzzle.points[i].y);
            if (l.Coordinate1 == at || l.Coordinate2 == at) strands[i] += l.Count;
        }
    }
    for (std::size_t i = 0; i < puzzle.points.size(); ++i) EXPECT_EQ(strands[i], puzzle.points[i].n) << i;
    std::printf("a 32 x 32 puzzle of %zu islands solved in %d frames of steps\n", puzzle.points.size(), frames);
}

}  // namespace
}  // namespace lumkin
