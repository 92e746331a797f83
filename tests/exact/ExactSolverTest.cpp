// The exact solver: verdicts on small boards whose answer is known by hand, agreement with the
// generator's first search (kept as a reference) on the shipped puzzles and on small random boards,
// and every solution it returns passing a checker that works from the islands alone.

#include "solver/exact/ExactBoard.h"
#include "solver/exact/ExactSolver.h"
#include "solver/exact/SolutionChecker.h"
#include "tests/exact/ReferenceSearch.h"
#include "tools/lumkin-gen/lib/PuzzleArchive.h"
#include "tools/lumkin-gen/lib/Random.h"
#include "tools/lumkin-gen/lib/SolutionMaker.h"
#include "tools/lumkin-gen/lib/Worlds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lumkin::exact {
namespace {

// The answer's solutions pass the checker, and a second one differs from the first.
void expectSoundAnswer(const std::vector<Point>& points, const ExactAnswer& answer, const std::string& what) {
    const ExactBoard board = ExactBoard::Build(points);
    if (answer.verdict == Verdict::Unique || answer.verdict == Verdict::Several) {
        EXPECT_EQ(CheckSolution(points, board.LinesOf(answer.solution)), "") << what;
    }
    if (answer.verdict == Verdict::Several) {
        EXPECT_EQ(CheckSolution(points, board.LinesOf(answer.second)), "") << what;
        EXPECT_NE(answer.solution, answer.second) << what;
    }
}

struct Fixture {
    const char* name;
    std::vector<Point> points;
    Verdict verdict;
    std::vector<ExactLine> solution;  // for Unique: the lines, in the board's edge order
};

TEST(ExactSolver, VerdictsOnBoardsKnownByHand) {
    const std::vector<Fixture> fixtures = {
        {"none by the numbers: a 2 beside a 1", {{0, 0, 1}, {2, 0, 2}}, Verdict::None, {}},
        {"none by the numbers: an odd total", {{0, 0, 2}, {2, 0, 2}, {4, 0, 1}}, Verdict::None, {}},
        // The two lines through the middle are forced by the numbers and cross.
        {"none by a crossing", {{0, 2, 2}, {4, 2, 1}, {2, 0, 2}, {2, 4, 1}, {0, 0, 2}}, Verdict::None, {}},
        // Two single lines meet every number, but make two groups.
        {"none by connectivity", {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {2, 2, 1}}, Verdict::None, {}},
        {"an island with no neighbour", {{0, 0, 1}, {2, 0, 1}, {4, 4, 1}}, Verdict::None, {}},
        {"a two-island pair, double", {{0, 0, 2}, {3, 0, 2}}, Verdict::Unique, {{0, 0, 3, 0, 2}}},
        {"a two-island pair, single", {{0, 0, 1}, {0, 3, 1}}, Verdict::Unique, {{0, 0, 0, 3, 1}}},
        // Doubling the bottom pair of 2s would meet both numbers and leave the 1s to themselves.
        {"a pair of 2s not doubled while more islands wait",
         {{0, 0, 2}, {2, 0, 2}, {2, 2, 1}, {0, 2, 1}},
         Verdict::Unique,
         {{0, 0, 2, 0, 1}, {0, 0, 0, 2, 1}, {2, 0, 2, 2, 1}}},
        {"unique: a ring of 2s",
         {{0, 0, 2}, {2, 0, 2}, {0, 2, 2}, {2, 2, 2}},
         Verdict::Unique,
         {{0, 0, 2, 0, 1}, {0, 0, 0, 2, 1}, {2, 0, 2, 2, 1}, {0, 2, 2, 2, 1}}},
        {"unique: a row", {{0, 0, 1}, {2, 0, 2}, {5, 0, 1}}, Verdict::Unique, {{0, 0, 2, 0, 1}, {2, 0, 5, 0, 1}}},
        {"several: a ring of 3s", {{0, 0, 3}, {2, 0, 3}, {0, 2, 3}, {2, 2, 3}}, Verdict::Several, {}},
        {"one island with nothing to join", {{1, 1, 0}}, Verdict::Unique, {}},
    };
    for (const Fixture& f : fixtures) {
        const ExactBoard board = ExactBoard::Build(f.points);
        const ExactAnswer answer = ExactSolver::Solve(board);
        EXPECT_EQ(VerdictName(answer.verdict), std::string(VerdictName(f.verdict))) << f.name;
        if (f.verdict == Verdict::Unique) {
            EXPECT_EQ(board.LinesOf(answer.solution), f.solution) << f.name;
        }
        expectSoundAnswer(f.points, answer, f.name);
    }
}

TEST(ExactSolver, RulesSwitchedOffLetMoreThrough) {
    const ExactBoard crossing = ExactBoard::Build({{0, 2, 2}, {4, 2, 1}, {2, 0, 2}, {2, 4, 1}, {0, 0, 2}});
    EXPECT_EQ(ExactSolver::Solve(crossing, 0, {.noCrossing = false}).verdict, Verdict::Unique);
    const ExactBoard split = ExactBoard::Build({{0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {2, 2, 1}});
    EXPECT_EQ(ExactSolver::Solve(split, 0, {.connected = false}).verdict, Verdict::Several);
    EXPECT_EQ(ExactSolver::Count(split, {.connected = false}, 10), 2);
    const ExactBoard ring = ExactBoard::Build({{0, 0, 2}, {2, 0, 2}, {0, 2, 2}, {2, 2, 2}});
    EXPECT_EQ(ExactSolver::Count(ring, {.connected = false}, 10), 3);
    EXPECT_EQ(ExactSolver::Count(ring, {.connected = false}, 2), 2);
}

TEST(ExactSolver, StepsCanBeSpreadOutAndGiveTheSameAnswer) {
    const std::vector<Point> points = {{0, 0, 3}, {2, 0, 3}, {0, 2, 3}, {2, 2, 3}};
    const ExactBoard board = ExactBoard::Build(points);
    ExactSolver solver(board);
    int steps = 0;
    while (!solver.Step(1)) ++steps;
    const ExactAnswer whole = ExactSolver::Solve(board);
    EXPECT_EQ(solver.Answer().verdict, Verdict::Several);
    EXPECT_EQ(solver.Answer().solution, whole.solution);
    EXPECT_EQ(solver.Answer().second, whole.second);
    EXPECT_GT(steps, 0);
}

// A handful of islands scattered on a small grid, numbered from random strands on their candidate
// lines most of the time (so that there is something to find) and at random otherwise.
std::vector<Point> scatteredIslands(gen::Random& random, int most, int side) {
    std::vector<Point> points;
    std::set<std::pair<int, int>> used;
    const int count = random.Between(1, most);
    while (static_cast<int>(points.size()) < count) {
        const int x = random.Below(side);
        const int y = random.Below(side);
        if (used.insert({x, y}).second) points.push_back({x, y, 0});
    }
    const ExactBoard board = ExactBoard::Build(points);
    const bool fromStrands = random.Chance(75);
    for (const auto& edge : board.edges) {
        const int strands = fromStrands ? random.Below(3) : 0;
        points[static_cast<size_t>(edge.a)].n += strands;
        points[static_cast<size_t>(edge.b)].n += strands;
    }
    for (auto& p : points) {
        if (p.n == 0) p.n = random.Between(1, 4);
    }
    return points;
}

// Scattered islands (mostly without a solution) and boards grown from a solution (one or several).
std::vector<std::vector<Point>> smallRandomBoards() {
    std::vector<std::vector<Point>> boards;
    for (uint64_t seed = 0; seed < 2000; ++seed) {
        gen::Random random(gen::Random::SeedFor(34, seed));
        boards.push_back(scatteredIslands(random, 14, 7));
    }
    const gen::MakerSettings settings{6, 7, 4, 14, 35, 40, 50};
    for (uint64_t seed = 0; seed < 2000; ++seed) {
        gen::Random random(gen::Random::SeedFor(35, seed));
        if (auto made = gen::MakeSolution(settings, random)) boards.push_back(made->puzzle.points);
    }
    return boards;
}

TEST(ExactSolver, AgreesWithTheReferenceOnSmallRandomBoards) {
    int seen[3] = {0, 0, 0};
    const auto boards = smallRandomBoards();
    for (size_t b = 0; b < boards.size(); ++b) {
        const std::vector<Point>& points = boards[b];
        for (const reference::ExactRules rules :
             {reference::ExactRules{}, reference::ExactRules{false, true}, reference::ExactRules{true, false}}) {
            const int want = reference::CountSolutions(reference::BuildLayout(points), rules, 2).solutions;
            const ExactBoard board = ExactBoard::Build(points);
            const ExactAnswer answer = ExactSolver::Solve(board, 0, {rules.noCrossing, rules.connected});
            const Verdict expected = want == 0 ? Verdict::None : want == 1 ? Verdict::Unique : Verdict::Several;
            ASSERT_EQ(VerdictName(answer.verdict), std::string(VerdictName(expected))) << "board " << b;
            if (!rules.noCrossing || !rules.connected) continue;
            ++seen[static_cast<int>(expected)];
            expectSoundAnswer(points, answer, "board " + std::to_string(b));
        }
    }
    // The boards reach every verdict often.
    EXPECT_GT(seen[0], 300);
    EXPECT_GT(seen[1], 300);
    EXPECT_GT(seen[2], 300);
}

TEST(ExactSolver, FindsEveryShippedPuzzleUniqueAsTheReferenceDoes) {
    int puzzles = 0;
    for (const gen::ArchivePlan& plan : gen::ArchiveSpecs()) {
        std::string error;
        const std::string bytes = gen::ReadFileBytes(std::string(LUMKIN_CONTENT_DIR) + "/Puzzles/" + plan.file, &error);
        ASSERT_EQ(error, "") << plan.file;
        const std::vector<Puzzle> archive = gen::ReadPuzzleArchive(bytes, &error);
        ASSERT_EQ(error, "") << plan.file;
        for (size_t i = 0; i < archive.size(); ++i) {
            const auto& points = archive[i].points;
            const ExactAnswer answer = ExactSolver::Solve(ExactBoard::Build(points));
            const reference::ExactResult old = reference::CountSolutions(reference::BuildLayout(points));
            ASSERT_EQ(answer.verdict, Verdict::Unique) << plan.file << " puzzle " << i;
            ASSERT_EQ(old.solutions, 1) << plan.file << " puzzle " << i;
            EXPECT_EQ(answer.solution, old.firstCounts) << plan.file << " puzzle " << i;
            expectSoundAnswer(points, answer, plan.file + " puzzle " + std::to_string(i));
            ++puzzles;
        }
    }
    EXPECT_GT(puzzles, 1000);
}

TEST(SolutionChecker, NamesWhatIsWrong) {
    const std::vector<Point> ring = {{0, 0, 2}, {2, 0, 2}, {0, 2, 2}, {2, 2, 2}};
    const std::vector<ExactLine> good = {{0, 0, 2, 0, 1}, {0, 0, 0, 2, 1}, {2, 0, 2, 2, 1}, {0, 2, 2, 2, 1}};
    EXPECT_EQ(CheckSolution(ring, good), "");
    EXPECT_NE(CheckSolution(ring, {{0, 0, 2, 0, 2}, {0, 2, 2, 2, 2}}), "");  // two groups
    EXPECT_NE(CheckSolution(ring, {{0, 0, 2, 2, 2}}), "");                   // not in a row
    EXPECT_NE(CheckSolution(ring, {{0, 0, 2, 0, 1}, {2, 0, 0, 0, 1}}), "");  // one pair twice
    EXPECT_NE(CheckSolution({{0, 1, 1}, {2, 1, 1}, {1, 0, 1}, {1, 2, 1}}, {{0, 1, 2, 1, 1}, {1, 0, 1, 2, 1}}),
              "");                                                                       // a crossing
    EXPECT_NE(CheckSolution({{0, 0, 1}, {1, 0, 2}, {2, 0, 1}}, {{0, 0, 2, 0, 1}}), "");  // over an island
}

}  // namespace
}  // namespace lumkin::exact
