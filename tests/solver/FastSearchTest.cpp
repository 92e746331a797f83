// The fast search must give exactly the answers of the literal one: the same err, the same hint (spot,
// lines and their order), the same solution lines in the same order, on every kind of board.

#include "solver/HintTrace.h"
#include "solver/Init.h"
#include "solver/Solver.h"
#include "solver/SolverError.h"
#include "solver/testing/PuzzleArchives.h"
#include "solver/testing/RandomPuzzle.h"
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

namespace lumkin {
namespace {

using test::MakeRandomPuzzle;

// What the compared requests covered, so the comparison is known to reach the search's harder paths.
struct Coverage {
    int requests = 0;
    int errs = 0;
    int trialHints = 0;
    int laterScanHints = 0;
    int failures = 0;
    // Hints per reason, so the comparison is known to reach every kind of trial.
    int reasons[8] = {};
};
Coverage coverage;

// Every field of two answers but the steps taken.
void ExpectSameAnswer(const SolveResult& expected, const SolveResult& got, const std::string& what) {
    test::ExpectSameHint(expected, got, what);
    EXPECT_EQ(expected.solution, got.solution) << what;
}

// Compares one request; returns the fast result so callers can walk on.
SolveResult ExpectSame(const std::vector<SolverPoint>& points, const BoardLineMap* lines, const std::string& what) {
    SolveResult literal;
    SolveResult fast;
    bool literalThrew = false;
    bool fastThrew = false;
    try {
        literal = Solver::_solveLiteral(points, lines);
    } catch (const SolverError&) {
        literalThrew = true;
    }
    try {
        fast = Solver::Solve(points, lines);
    } catch (const SolverError&) {
        fastThrew = true;
    }
    EXPECT_EQ(literalThrew, fastThrew) << what;
    ++coverage.requests;
    if (literalThrew || fastThrew) {
        ++coverage.failures;
        return fast;
    }
    coverage.errs += literal.err ? 1 : 0;
    coverage.trialHints += literal.hintFromTrial ? 1 : 0;
    coverage.laterScanHints += literal.hint && !literal.hintFromTrial && literal.scansBeforeHint > 0 ? 1 : 0;
    ExpectSameAnswer(literal, fast, what);
    if (literal.hint) {
        EXPECT_NE(literal.hint->Reason, HintReason::None) << what;
        ++coverage.reasons[static_cast<int>(literal.hint->Reason)];
    }
    return fast;
}

struct Size {
    int32_t width;
    int32_t height;
    int islands;
    unsigned seeds;
};

class FastSearchTest : public ::testing::TestWithParam<Size> {};

TEST_P(FastSearchTest, AgreesWithTheLiteralSearch) {
    const Size size = GetParam();
    coverage = {};
    for (unsigned seed = 1; seed <= size.seeds; ++seed) {
        std::mt19937 rng(seed * 7919u + static_cast<unsigned>(size.width));
        const auto puzzle = MakeRandomPuzzle(rng, size.width, size.height, size.islands, 0.3);
        const std::string what = "seed " + std::to_string(seed);
        const auto candidates = Init::_getPossibleLines(puzzle.points);

        // The empty board, absent and as an empty map.
        ExpectSame(puzzle.points, nullptr, what + " empty");
        const BoardLineMap none;
        ExpectSame(puzzle.points, &none, what + " empty map");

        // Parts of the solution, with their counts or fewer strands.
        for (int round = 0; round < 3; ++round) {
            std::vector<Line> board;
            for (const auto& l : puzzle.solution) {
                if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) {
                    board.emplace_back(l.Coordinate1, l.Coordinate2,
                                       round == 2 ? std::uniform_int_distribution<int>(0, l.Count)(rng) : l.Count);
                }
            }
            const auto lines = MakeBoardLineMap(board);
            ExpectSame(puzzle.points, &lines, what + " partial " + std::to_string(round));
        }

        // Any candidates with any counts: contradictions, overfull islands, lines crossing candidates and
        // each other, lines stored with From at the larger end.
        for (int round = 0; round < 3; ++round) {
            BoardLineMap lines;
            for (const auto& c : candidates) {
                if (std::uniform_int_distribution<int>(0, 3)(rng) != 0) continue;
                const int32_t count = std::uniform_int_distribution<int>(0, 2)(rng);
                const bool flip = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
                const Coordinate from = flip ? c->Coordinate2 : c->Coordinate1;
                const Coordinate to = flip ? c->Coordinate1 : c->Coordinate2;
                lines.AddBoth(BoardLine{{static_cast<float>(from.X), static_cast<float>(from.Y)},
                                        {static_cast<float>(to.X), static_cast<float>(to.Y)},
                                        count});
            }
            // A second record for a pair already listed, and records between islands that are no
            // candidates, which set nothing.
            if (!candidates.empty() && round > 0) {
                const auto& c = candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(rng)];
                lines.AddBoth(BoardLine{{static_cast<float>(c->Coordinate1.X), static_cast<float>(c->Coordinate1.Y)},
                                        {static_cast<float>(c->Coordinate2.X), static_cast<float>(c->Coordinate2.Y)},
                                        std::uniform_int_distribution<int>(0, 2)(rng)});
                const auto& a =
                    puzzle.points[std::uniform_int_distribution<std::size_t>(0, puzzle.points.size() - 1)(rng)];
                const auto& b =
                    puzzle.points[std::uniform_int_distribution<std::size_t>(0, puzzle.points.size() - 1)(rng)];
                lines.AddBoth(BoardLine{{static_cast<float>(a.x), static_cast<float>(a.y)},
                                        {static_cast<float>(b.x), static_cast<float>(b.y)},
                                        1});
            }
            ExpectSame(puzzle.points, &lines, what + " random " + std::to_string(round));
        }

        // Every request of a hint-driven solve.
        std::vector<Line> board;
        for (int step = 0; step < 200; ++step) {
            const auto lines = MakeBoardLineMap(board);
            const auto result = ExpectSame(puzzle.points, &lines, what + " step " + std::to_string(step));
            if (result.err || !result.hint || ::testing::Test::HasFailure()) break;
            HintTrace::ApplyHint(board, *result.hint);
        }
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(coverage.errs, 0);
    EXPECT_GT(coverage.trialHints, 0);
    EXPECT_GT(coverage.laterScanHints, 0);
    std::printf("%d requests: %d err, %d trial hints, %d rule hints after a scan\n", coverage.requests, coverage.errs,
                coverage.trialHints, coverage.laterScanHints);
    std::printf("hints by reason:");
    for (int r = 1; r < 7; ++r) {
        std::printf(" %s %d", std::string(HintReasonName(static_cast<HintReason>(r))).c_str(), coverage.reasons[r]);
    }
    std::printf("\n");
}

INSTANTIATE_TEST_SUITE_P(Sizes, FastSearchTest,
                         ::testing::Values(Size{5, 5, 8, 150}, Size{8, 8, 16, 60}, Size{10, 10, 24, 60},
                                           Size{12, 12, 30, 20}, Size{16, 16, 60, 6}, Size{20, 20, 60, 3},
                                           Size{20, 20, 110, 1}),
                         [](const ::testing::TestParamInfo<Size>& param) {
                             return std::to_string(param.param.width) + "x" + std::to_string(param.param.height) + "_" +
                                    std::to_string(param.param.islands);
                         });

TEST(FastSearchShippedTest, AgreesOnShippedPuzzles) {
    // The first and last puzzle of each archive, every request of its hint-driven solve.
    const auto puzzles = test::ReadPuzzleArchives(std::string(LUMKIN_CONTENT_DIR) + "/Puzzles");
    if (puzzles.empty()) {
        GTEST_SKIP() << "no puzzle archives in the content folder";
    }
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const bool firstOfArchive = i == 0 || puzzles[i].name.substr(0, puzzles[i].name.find('#')) !=
                                                  puzzles[i - 1].name.substr(0, puzzles[i - 1].name.find('#'));
        const bool lastOfArchive =
            i + 1 == puzzles.size() || puzzles[i].name.substr(0, puzzles[i].name.find('#')) !=
                                           puzzles[i + 1].name.substr(0, puzzles[i + 1].name.find('#'));
        if (!firstOfArchive && !lastOfArchive) continue;
        std::vector<Line> board;
        for (int step = 0; step < 500; ++step) {
            const auto lines = MakeBoardLineMap(board);
            const auto result =
                ExpectSame(puzzles[i].points, &lines, puzzles[i].name + " step " + std::to_string(step));
            if (result.err || !result.hint || ::testing::Test::HasFailure()) break;
            HintTrace::ApplyHint(board, *result.hint);
        }
    }
}

// The search keeps trial outcomes between requests of a board and uses one where the board holds
// what its run read. Whatever it kept, a request must give the same answer in the same steps: asked
// in play order, in reverse order, straight again, and from a cold start.
TEST(FastSearchKeptTest, AnswersDoNotDependOnEarlierRequests) {
    auto same = [](const SolveResult& a, const SolveResult& b, const std::string& what) {
        ExpectSameAnswer(a, b, what);
        // The steps too: a kept outcome is charged what its run took.
        EXPECT_EQ(a.work, b.work) << what;
    };
    const std::vector<SolverPoint> other{{0, 0, 1}, {1, 0, 1}};
    // Boards big enough for the search to keep outcomes.
    for (const Size size : {Size{20, 20, 110, 3}, Size{25, 25, 200, 1}}) {
        for (unsigned seed = 1; seed <= size.seeds; ++seed) {
            std::mt19937 rng(seed * 31u + static_cast<unsigned>(size.width));
            const auto puzzle = MakeRandomPuzzle(rng, size.width, size.height, size.islands, 0.3);
            const std::string what = std::to_string(size.width) + " seed " + std::to_string(seed);
            // A hint-driven solve that lays a solution line where the hints run dry, so that it
            // meets boards of every stage.
            std::vector<std::vector<Line>> boards;
            std::vector<SolveResult> inOrder;
            std::vector<Line> board;
            Solver::Solve(other, nullptr);
            for (int step = 0; step < 400; ++step) {
                const auto lines = MakeBoardLineMap(board);
                boards.push_back(board);
                inOrder.push_back(Solver::Solve(puzzle.points, &lines));
                const auto& result = inOrder.back();
                if (result.err) break;
                if (result.hint) {
                    HintTrace::ApplyHint(board, *result.hint);
                    continue;
                }
                if (!test::LayMissingLine(board, puzzle.solution)) break;
            }
            ASSERT_GT(boards.size(), 10u) << what;
            ASSERT_GE(puzzle.points.size(), 100u) << what;
            for (std::size_t i = boards.size(); i-- > 0;) {
                const auto lines = MakeBoardLineMap(boards[i]);
                const std::string at = what + " step " + std::to_string(i);
                same(inOrder[i], Solver::Solve(puzzle.points, &lines), at + " in reverse");
                same(inOrder[i], Solver::Solve(puzzle.points, &lines), at + " again");
                if (i % 5 == 0) {
                    Solver::Solve(other, nullptr);
                    same(inOrder[i], Solver::Solve(puzzle.points, &lines), at + " cold");
                }
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

// Handed a known solution that the board fits, the search stops at its hint and spares the trials that
// keep to that solution; its hint and err must be those of the whole search. A board that does not fit,
// or a solution that is none, must change nothing.
TEST(FastSearchKnownTest, AKnownSolutionGivesTheSameHint) {
    const auto sameHint = test::ExpectSameHint;
    int trialHints = 0;
    int spared = 0;
    for (const Size size : {Size{10, 10, 24, 8}, Size{16, 16, 60, 3}, Size{20, 20, 110, 1}, Size{25, 25, 200, 1}}) {
        for (unsigned seed = 1; seed <= size.seeds; ++seed) {
            std::mt19937 rng(seed * 53u + static_cast<unsigned>(size.width));
            const auto puzzle = MakeRandomPuzzle(rng, size.width, size.height, size.islands, 0.3);
            const std::string what = std::to_string(size.width) + " seed " + std::to_string(seed);
            // Not solutions: one line short, so one island lacks a strand; every candidate with two
            // strands, which every board fits.
            std::vector<Line> short1 = puzzle.solution;
            short1.pop_back();
            std::vector<Line> all;
            for (const auto& c : Init::_getPossibleLines(puzzle.points))
                all.emplace_back(c->Coordinate1, c->Coordinate2, 2);
            sameHint(Solver::Solve(puzzle.points, nullptr), Solver::Solve(puzzle.points, nullptr, puzzle.solution),
                     what + " no board");
            // A hint-driven solve that lays a solution line where the hints run dry: laid lines keep
            // their crossing candidates, whose trials drop the laid line's strands.
            std::vector<Line> board;
            for (int step = 0; step < 400; ++step) {
                const auto lines = MakeBoardLineMap(board);
                const std::string at = what + " step " + std::to_string(step);
                const auto full = Solver::Solve(puzzle.points, &lines);
                const auto known = Solver::Solve(puzzle.points, &lines, puzzle.solution);
                sameHint(full, known, at);
                EXPECT_LE(known.work, full.work) << at;
                spared += known.work < full.work ? 1 : 0;
                trialHints += full.hintFromTrial ? 1 : 0;
                if (step % 7 == 0) {
                    sameHint(full, Solver::Solve(puzzle.points, &lines, short1), at + " one short");
                    sameHint(full, Solver::Solve(puzzle.points, &lines, all), at + " all");
                }
                if (::testing::Test::HasFailure()) return;
                if (full.err) break;
                if (full.hint) {
                    HintTrace::ApplyHint(board, *full.hint);
                    continue;
                }
                if (!test::LayMissingLine(board, puzzle.solution)) break;
            }
            // A board that does not fit: one line with more strands than the solution gives it.
            for (const auto& l : puzzle.solution) {
                if (l.Count != 1) continue;
                const auto lines = MakeBoardLineMap({Line(l.Coordinate1, l.Coordinate2, 2)});
                const auto full = Solver::Solve(puzzle.points, &lines);
                const auto known = Solver::Solve(puzzle.points, &lines, puzzle.solution);
                ExpectSameAnswer(full, known, what + " overfull");
                EXPECT_EQ(full.work, known.work) << what;
                break;
            }
        }
    }
    EXPECT_GT(trialHints, 0);
    EXPECT_GT(spared, 0);
}

TEST(FastSearchEdgeTest, FailuresMatch) {
    // Two points on one spot, an island with no neighbour, a board line from no island.
    ExpectSame({{0, 0, 1}, {0, 0, 1}}, nullptr, "duplicate");
    ExpectSame({{0, 0, 1}, {2, 0, 1}, {5, 5, 1}}, nullptr, "isolated");
    ExpectSame({{0, 0, 3}, {2, 0, 1}, {5, 5, 1}}, nullptr, "isolated after a contradiction");
    ExpectSame({}, nullptr, "no points");
    BoardLineMap board;
    board.AddBoth(BoardLine{{7, 7}, {0, 0}, 1});
    ExpectSame({{0, 0, 1}, {2, 0, 1}}, &board, "line from no island");
}

}  // namespace
}  // namespace lumkin
