// A search handed a known solution of the puzzle stops at its hint when the board fits that solution:
// its hint and err must be those of the search that runs to the end, on every board that fits; a board
// that does not fit must get the whole search's answer, every field of it.

#include "solver/HintTrace.h"
#include "solver/Init.h"
#include "solver/Solver.h"
#include "solver/testing/RandomPuzzle.h"
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace lumkin {
namespace {

using test::MakeRandomPuzzle;

BoardLineMap Board(const std::vector<Line>& lines, bool flip = false) {
    BoardLineMap map;
    for (const Line& l : lines) {
        const Coordinate from = flip ? l.Coordinate2 : l.Coordinate1;
        const Coordinate to = flip ? l.Coordinate1 : l.Coordinate2;
        map.AddBoth(BoardLine{{static_cast<float>(from.X), static_cast<float>(from.Y)},
                              {static_cast<float>(to.X), static_cast<float>(to.Y)},
                              l.Count});
    }
    return map;
}

// Whether every line of the board with strands has at most as many in the solution: worked out here
// on its own, so that the search's check is compared with it, not with itself.
bool Fits(const BoardLineMap& lines, const std::vector<Line>& solution) {
    for (const auto& column : lines.Columns) {
        for (const auto& row : column.Rows) {
            for (const auto& line : row.Lines) {
                if (line.Count <= 0) continue;
                const Coordinate a(GridNumber(line.From.X), GridNumber(line.From.Y));
                const Coordinate b(GridNumber(line.To.X), GridNumber(line.To.Y));
                const auto it = std::find_if(solution.begin(), solution.end(), [&](const Line& l) {
                    return (l.Coordinate1 == a && l.Coordinate2 == b) || (l.Coordinate1 == b && l.Coordinate2 == a);
                });
                if (it == solution.end() || it->Count < line.Count) return false;
            }
        }
    }
    return true;
}

// A 2 beside a 3 that also sees a 1 to its right and a 2 above; the 2 above joins right to a 2 that
// joins down to the 1. Its one solution: 2=3, 3-2 up, 2-2, 2-1 down.
TEST(KnownSolutionTest, OnlyABoardThatFitsTheSolutionStopsAtItsHint) {
    const std::vector<SolverPoint> points{{0, 0, 2}, {2, 0, 3}, {5, 0, 1}, {2, 3, 2}, {5, 3, 2}};
    const std::vector<Line> solution{
        {{0, 0}, {2, 0}, 2}, {{2, 0}, {2, 3}, 1}, {{2, 3}, {5, 3}, 1}, {{5, 0}, {5, 3}, 1}};
    const std::vector<Line> none{{{0, 0}, {2, 0}, 2}, {{2, 0}, {2, 3}, 2}};
    struct Case {
        const char* name;
        std::vector<Line> board;
        bool flip;
        const std::vector<Line>* known;
        bool stops;
    };
    const std::vector<Case> cases{
        {"the empty board", {}, false, &solution, true},
        {"a single where the solution has a double", {{{0, 0}, {2, 0}, 1}}, false, &solution, true},
        {"the same, stored from its larger end", {{{0, 0}, {2, 0}, 1}}, true, &solution, true},
        {"a line the solution lacks, with no strands", {{{2, 0}, {5, 0}, 0}}, false, &solution, true},
        {"a double where the solution has a single", {{{2, 0}, {2, 3}, 2}}, false, &solution, false},
        {"a line the solution lacks", {{{2, 0}, {5, 0}, 1}}, false, &solution, false},
        {"a known 'solution' that is none", {}, false, &none, false},
    };
    for (const Case& c : cases) {
        const auto lines = Board(c.board, c.flip);
        const SolveResult whole = Solver::Solve(points, &lines);
        const SolveResult quick = Solver::Solve(points, &lines, *c.known);
        test::ExpectSameHint(whole, quick, c.name);
        EXPECT_EQ(quick.stoppedAtHint, c.stops) << c.name;
        if (c.stops) {
            EXPECT_TRUE(whole.hint) << c.name;
            EXPECT_FALSE(quick.err) << c.name;
        } else {
            EXPECT_EQ(whole.solution, quick.solution) << c.name;
            EXPECT_EQ(whole.work, quick.work) << c.name;
        }
    }
}

struct Tally {
    int fitting = 0;
    int stoppedAfterAScan = 0;
    int notFitting = 0;
    int errs = 0;
};

void Compare(const std::vector<SolverPoint>& points, const BoardLineMap& lines, const std::vector<Line>& known,
             const std::string& what, Tally& tally) {
    const SolveResult whole = Solver::Solve(points, &lines);
    const SolveResult quick = Solver::Solve(points, &lines, known);
    test::ExpectSameHint(whole, quick, what);
    if (Fits(lines, known)) {
        ++tally.fitting;
        EXPECT_FALSE(quick.err) << what;
        EXPECT_EQ(quick.stoppedAtHint, quick.hint.has_value()) << what;
        if (quick.hint && quick.scansBeforeHint > 0) ++tally.stoppedAfterAScan;
        if (quick.hint) {
            EXPECT_LE(quick.work, whole.work) << what;
        }
    } else {
        ++tally.notFitting;
        if (whole.err) ++tally.errs;
        EXPECT_FALSE(quick.stoppedAtHint) << what;
        EXPECT_EQ(whole.solution, quick.solution) << what;
        EXPECT_EQ(whole.work, quick.work) << what;
    }
}

TEST(KnownSolutionTest, ABoardThatFitsGetsTheWholeSearchsHintAndOthersItsWholeAnswer) {
    struct Size {
        int32_t width, height;
        int islands;
        unsigned seeds;
    };
    Tally tally;
    for (const Size size : {Size{8, 8, 16, 30}, Size{16, 16, 60, 6}, Size{25, 25, 203, 1}}) {
        for (unsigned seed = 1; seed <= size.seeds; ++seed) {
            std::mt19937 rng(seed * 104729u + static_cast<unsigned>(size.width));
            const auto puzzle = MakeRandomPuzzle(rng, size.width, size.height, size.islands, 0.3);
            const std::string what =
                std::to_string(size.width) + "x" + std::to_string(size.height) + " seed " + std::to_string(seed);
            // A hint-driven solve; where the hints run dry a line of the known solution is laid. Every
            // few steps the board also gets a wrong line: one the solution lacks, or a strand too many.
            std::vector<Line> board;
            const auto candidates = Init::_getPossibleLines(puzzle.points);
            for (int step = 0; step < 400 && !::testing::Test::HasFailure(); ++step) {
                const auto lines = Board(board);
                Compare(puzzle.points, lines, puzzle.solution, what + " step " + std::to_string(step), tally);
                if (step % 5 == 0 && !candidates.empty()) {
                    std::vector<Line> wrong = board;
                    const auto& c =
                        candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(rng)];
                    wrong.emplace_back(c->Coordinate1, c->Coordinate2, 2);
                    Compare(puzzle.points, Board(wrong), puzzle.solution, what + " wrong " + std::to_string(step),
                            tally);
                }
                const auto result = Solver::Solve(puzzle.points, &lines, puzzle.solution);
                if (result.hint) {
                    HintTrace::ApplyHint(board, *result.hint);
                    continue;
                }
                if (!test::LayMissingLine(board, puzzle.solution)) break;
            }
        }
    }
    // The comparison reached what matters: hints found only after a scan, and wrong boards with errors.
    EXPECT_GT(tally.fitting, 100);
    EXPECT_GT(tally.stoppedAfterAScan, 10);
    EXPECT_GT(tally.notFitting, 20);
    EXPECT_GT(tally.errs, 5);
    std::printf("%d fitting boards (%d hints after a scan), %d not fitting (%d err)\n", tally.fitting,
                tally.stoppedAfterAScan, tally.notFitting, tally.errs);
}

}  // namespace
}  // namespace lumkin
