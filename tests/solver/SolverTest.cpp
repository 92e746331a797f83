#include "solver/HintTrace.h"
#include "solver/Solver.h"
#include "solver/testing/RandomPuzzle.h"
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace lumkin {
namespace {

TEST(SolverTest, SolvedBoardGivesNoHintAndEveryLineOnce) {
    const auto points = test::Points({{0, 0, 2}, {2, 0, 3}, {2, 2, 1}});
    BoardLineMap board;
    board.AddBoth(test::Board(2, 0, 0, 0, 2));
    board.AddBoth(test::Board(2, 0, 2, 2, 1));
    const auto result = Solver::Solve(points, &board);
    EXPECT_FALSE(result.err);
    EXPECT_FALSE(result.hint);
    ASSERT_EQ(result.solution.size(), 2u);
    EXPECT_EQ(result.solution[0], Line(Coordinate(0, 0), Coordinate(2, 0), 2));
    EXPECT_EQ(result.solution[1], Line(Coordinate(2, 0), Coordinate(2, 2), 1));
}

TEST(SolverTest, TrialForcesALineWithItsMidpointAsHint) {
    // A ring of four 2s: no rule fires (each has extra 4 for missing 2), and leaving out any side
    // leaves two islands that can only close into pairs. The scan walks (1,0)'s list from its last
    // entry, so the vertical side is tried before the horizontal one.
    const auto points = test::Points({{1, 0, 2}, {4, 0, 2}, {1, 3, 2}, {4, 3, 2}});
    const auto result = Solver::Solve(points, nullptr);
    EXPECT_FALSE(result.err);
    ASSERT_TRUE(result.hint);
    EXPECT_TRUE(result.hintFromTrial);
    EXPECT_EQ(result.scansBeforeHint, 1);
    EXPECT_EQ(result.hint->X, 1.0f);
    EXPECT_EQ(result.hint->Y, 1.5f);
    ASSERT_EQ(result.hint->Lines.size(), 1u);
    EXPECT_EQ(result.hint->Lines[0], Line(Coordinate(1, 0), Coordinate(1, 3), 1));
    EXPECT_EQ(result.solution.size(), 4u);
}

TEST(SolverTest, RuleHintOnEmptyBoard) {
    const auto points = test::Points({{0, 0, 2}, {2, 0, 4}, {4, 0, 2}, {2, 2, 2}, {4, 2, 2}});
    const auto result = Solver::Solve(points, nullptr);
    // The first island can only fill itself with a double line to its one neighbour.
    ASSERT_TRUE(result.hint);
    EXPECT_FALSE(result.hintFromTrial);
    EXPECT_EQ(result.scansBeforeHint, 0);
    EXPECT_EQ(result.hint->X, 0.0f);
    EXPECT_EQ(result.hint->Y, 0.0f);
    ASSERT_EQ(result.hint->Lines.size(), 1u);
    EXPECT_EQ(result.hint->Lines[0], Line(Coordinate(0, 0), Coordinate(2, 0), 2));
}

TEST(SolverTest, FixedLinesThatContradictGiveErr) {
    const auto points = test::Points({{0, 0, 1}, {2, 0, 2}, {4, 0, 1}});
    BoardLineMap board;
    board.AddBoth(test::Board(0, 0, 2, 0, 2));
    const auto result = Solver::Solve(points, &board);
    EXPECT_TRUE(result.err);
}

TEST(SolverTest, ADroppedCandidateMakesNoHintButTheNextRulesDo) {
    // No rule fires on this board; the first scan only drops candidates, and the rules that follow
    // give the hint.
    const auto points = test::Points({{2, 2, 5}, {4, 0, 3}, {4, 2, 2}, {2, 0, 3}, {4, 1, 2}, {1, 2, 3}, {1, 1, 2}});
    BoardLineMap board;
    for (const auto& l : {test::Board(1, 2, 2, 2, 1), test::Board(2, 0, 2, 2, 1), test::Board(2, 2, 4, 2, 1),
                          test::Board(2, 0, 4, 0, 1), test::Board(4, 0, 4, 1, 1), test::Board(1, 1, 1, 2, 1)}) {
        board.AddBoth(l);
    }
    for (const auto& result : {Solver::Solve(points, &board), Solver::_solveLiteral(points, &board)}) {
        ASSERT_TRUE(result.hint);
        EXPECT_FALSE(result.hintFromTrial);
        EXPECT_EQ(result.scansBeforeHint, 1);
        EXPECT_EQ(result.hint->X, 4.0f);
        EXPECT_EQ(result.hint->Y, 2.0f);
        ASSERT_EQ(result.hint->Lines.size(), 1u);
        EXPECT_EQ(result.hint->Lines[0], Line(Coordinate(2, 2), Coordinate(4, 2), 2));
    }
}

TEST(SolverTest, AContradictionFoundAfterTheHintStillSetsErr) {
    // The first island's rule gives the hint; the 3 further on, with one neighbour, cannot be filled.
    const auto points = test::Points({{0, 0, 1}, {2, 0, 1}, {5, 5, 3}, {7, 5, 2}});
    for (const auto& result : {Solver::Solve(points, nullptr), Solver::_solveLiteral(points, nullptr)}) {
        EXPECT_TRUE(result.err);
        ASSERT_TRUE(result.hint);
        EXPECT_EQ(result.hint->X, 0.0f);
        EXPECT_EQ(result.hint->Lines, std::vector<Line>{Line(Coordinate(0, 0), Coordinate(2, 0), 1)});
    }
}

TEST(SolverTest, UnfinishedSearchReportsOnlyWhatItDecided) {
    // A ring of 3s has two solutions (singles and doubles alternate either way round): the rules give
    // every side one strand and nothing more follows.
    const auto points = test::Points({{0, 0, 3}, {3, 0, 3}, {0, 3, 3}, {3, 3, 3}});
    for (const auto& result : {Solver::Solve(points, nullptr), Solver::_solveLiteral(points, nullptr)}) {
        EXPECT_FALSE(result.err);
        ASSERT_TRUE(result.hint);
        EXPECT_EQ(result.hint->X, 0.0f);
        EXPECT_EQ(result.hint->Y, 0.0f);
        EXPECT_EQ(result.hint->Lines, (std::vector<Line>{Line(Coordinate(0, 0), Coordinate(3, 0), 1),
                                                         Line(Coordinate(0, 0), Coordinate(0, 3), 1)}));
        ASSERT_EQ(result.solution.size(), 4u);
        for (const auto& l : result.solution) {
            EXPECT_EQ(l.Count, 1);
        }
    }
}

TEST(SolverTest, CopyOfTheLineMapFollowsTheFirstEnds) {
    // (0,0) is a key before (2,0), so the copy lists (0,0)-(2,0) under (2,0) before (2,0)-(2,2), the
    // other way round from the set-up's candidate order.
    auto model = test::MakeModel(test::Points({{0, 2, 1}, {2, 2, 2}, {2, 0, 2}, {0, 0, 1}}));
    const Coordinate u(0, 0), w(0, 2), v(2, 2), x(2, 0);
    ASSERT_EQ(model.lineMap.Keys(), (std::vector<Coordinate>{u, w, v, x}));
    ASSERT_EQ(model.lineMap.At(x)[0]->Coordinate2, v);
    ASSERT_EQ(model.lineMap.At(x)[1]->Coordinate1, u);

    LineMap copy = Solver::_copyLineMap(model.lineMap);
    EXPECT_EQ(copy.Keys(), (std::vector<Coordinate>{u, w, x, v}));
    const auto& atX = copy.At(x);
    ASSERT_EQ(atX.size(), 2u);
    EXPECT_EQ(atX[0]->Coordinate1, u);
    EXPECT_EQ(atX[1]->Coordinate2, v);
    // One new record per line, shared by its two ends and independent of the source.
    EXPECT_EQ(atX[0].get(), copy.At(u)[1].get());
    EXPECT_NE(atX[0].get(), model.lineMap.At(x)[1].get());
    atX[0]->Count = 2;
    EXPECT_EQ(model.lineMap.At(x)[1]->Count, 0);

    // An island whose lines were all dropped keeps an empty list, added after the others.
    for (const auto& key : model.lineMap.Keys()) {
        std::erase_if(model.lineMap.At(key), [&](const auto& l) { return l->Coordinate1 == u; });
    }
    copy = Solver::_copyLineMap(model.lineMap);
    ASSERT_EQ(copy.Size(), 4u);
    EXPECT_EQ(copy.KeyAt(3), u);
    EXPECT_TRUE(copy.At(u).empty());
}

TEST(SolverTest, RepeatedCallsAgree) {
    const auto points = test::Points({{1, 0, 2}, {4, 0, 2}, {1, 3, 2}, {4, 3, 2}, {6, 0, 1}});
    const auto a = Solver::Solve(points, nullptr);
    const auto b = Solver::Solve(points, nullptr);
    EXPECT_EQ(a.err, b.err);
    EXPECT_EQ(a.hint, b.hint);
    EXPECT_EQ(a.solution, b.solution);
}

TEST(HintReasonTest, EachReasonNamesItsIslandAndFigures) {
    struct Case {
        const char* what;
        std::vector<SolverPoint> points;
        HintReason reason;
        Coordinate island;
        Coordinate tried1;
        Coordinate tried2;
        int32_t number, strands, open, spare, group;
    };
    const Coordinate none(-1, -1);
    const std::vector<Case> cases{
        // A 1 whose one neighbour can take exactly one strand.
        {"no room", {{0, 0, 1}, {2, 0, 1}}, HintReason::NoRoom, {0, 0}, none, none, 1, 0, 1, 1, 0},
        // A 1 whose one neighbour, a 2, could take two.
        {"one open", {{0, 0, 1}, {2, 0, 2}, {2, 2, 1}}, HintReason::OneOpen, {0, 0}, none, none, 1, 0, 1, 2, 0},
        // A 3 between two 2s: four strands could go, one can be spared.
        {"one spare",
         {{2, 0, 3}, {0, 0, 2}, {2, 2, 2}, {0, 2, 1}},
         HintReason::OneSpare,
         {2, 0},
         none,
         none,
         3,
         0,
         2,
         4,
         0},
        // Without (1,0)-(2,0) the 2s close up around (0,2), which is left with no neighbour to take lines.
        {"trial, island",
         {{2, 2, 2}, {1, 0, 2}, {0, 0, 2}, {2, 0, 2}, {0, 2, 2}},
         HintReason::TrialIsland,
         {0, 2},
         {1, 0},
         {2, 0},
         2,
         0,
         0,
         0,
         0},
        // A ring of four 2s without its left side falls into two closed pairs, the first at (1,0).
        {"trial, closed group",
         {{1, 0, 2}, {4, 0, 2}, {1, 3, 2}, {4, 3, 2}},
         HintReason::TrialClosed,
         {1, 0},
         {1, 0},
         {1, 3},
         2,
         2,
         0,
         0,
         2},
    };
    for (const auto& c : cases) {
        for (const auto& result : {Solver::Solve(c.points, nullptr), Solver::_solveLiteral(c.points, nullptr)}) {
            ASSERT_TRUE(result.hint) << c.what;
            const Hint& hint = *result.hint;
            EXPECT_FALSE(result.err) << c.what;
            EXPECT_EQ(hint.Reason, c.reason) << c.what;
            EXPECT_EQ(result.hintFromTrial, IsTrialReason(c.reason)) << c.what;
            EXPECT_EQ(hint.Island, c.island) << c.what;
            EXPECT_EQ(hint.Tried1, c.tried1) << c.what;
            EXPECT_EQ(hint.Tried2, c.tried2) << c.what;
            EXPECT_EQ(hint.Number, c.number) << c.what;
            EXPECT_EQ(hint.Strands, c.strands) << c.what;
            EXPECT_EQ(hint.Open, c.open) << c.what;
            EXPECT_EQ(hint.Spare, c.spare) << c.what;
            EXPECT_EQ(hint.Group, c.group) << c.what;
            if (IsTrialReason(c.reason)) {
                // A trial's hint is the tried line with one strand.
                EXPECT_EQ(hint.Lines, std::vector<Line>{Line(c.tried1, c.tried2, 1)}) << c.what;
            } else {
                EXPECT_EQ(hint.X, static_cast<float>(c.island.X)) << c.what;
                EXPECT_EQ(hint.Y, static_cast<float>(c.island.Y)) << c.what;
            }
        }
    }
}

TEST(SolverTest, ABudgetStopsTheSearchAtTheSameStepEveryTime) {
    // A trial puzzle and a bigger random one: with exactly the steps the search takes it finishes as
    // without a budget; one step fewer and it gives up with nothing to report.
    std::mt19937 rng(7);
    const auto random = test::MakeRandomPuzzle(rng, 12, 12, 30, 0.3);
    for (const auto& points : {test::Points({{1, 0, 2}, {4, 0, 2}, {1, 3, 2}, {4, 3, 2}}), random.points}) {
        const auto free = Solver::Solve(points, nullptr);
        ASSERT_GT(free.work, 1);
        EXPECT_FALSE(free.gaveUp);
        const auto exact = Solver::Solve(points, nullptr, free.work);
        EXPECT_FALSE(exact.gaveUp);
        EXPECT_EQ(exact.hint, free.hint);
        EXPECT_EQ(exact.solution, free.solution);
        const auto starved = Solver::Solve(points, nullptr, free.work - 1);
        EXPECT_TRUE(starved.gaveUp);
        EXPECT_FALSE(starved.err);
        EXPECT_FALSE(starved.hint);
        EXPECT_TRUE(starved.solution.empty());
        // The next request, with no budget, is not touched by the one that gave up.
        EXPECT_EQ(Solver::Solve(points, nullptr).solution, free.solution);
    }
}

TEST(HintTraceTest, SolvesASmallPuzzleFromTheEmptyBoard) {
    const auto points = test::Points({{0, 0, 2}, {2, 0, 4}, {4, 0, 2}, {2, 2, 2}, {4, 2, 2}});
    const auto trace = HintTrace::Run(points);
    EXPECT_FALSE(trace.err);
    EXPECT_TRUE(trace.solved);
    EXPECT_FALSE(trace.steps.empty());
    EXPECT_TRUE(HintTrace::IsSolved(points, trace.board));
}

TEST(HintTraceTest, SolutionCheck) {
    // Every number met and one group, but the vertical and the horizontal line cross at (2,2).
    const auto plus = test::Points({{2, 0, 2}, {2, 4, 1}, {0, 2, 1}, {4, 2, 2}, {4, 0, 2}});
    const std::vector<Line> crossing{
        Line(Coordinate(2, 0), Coordinate(2, 4), 1), Line(Coordinate(0, 2), Coordinate(4, 2), 1),
        Line(Coordinate(2, 0), Coordinate(4, 0), 1), Line(Coordinate(4, 0), Coordinate(4, 2), 1)};
    EXPECT_FALSE(HintTrace::IsSolved(plus, crossing));
    // Two closed pairs: every number met, but two groups.
    const auto pairs = test::Points({{0, 0, 1}, {2, 0, 1}, {0, 4, 1}, {2, 4, 1}});
    EXPECT_FALSE(HintTrace::IsSolved(
        pairs, {Line(Coordinate(0, 0), Coordinate(2, 0), 1), Line(Coordinate(0, 4), Coordinate(2, 4), 1)}));
    const auto two = test::Points({{0, 0, 2}, {2, 0, 2}});
    EXPECT_TRUE(HintTrace::IsSolved(two, {Line(Coordinate(2, 0), Coordinate(0, 0), 2)}));
    EXPECT_FALSE(HintTrace::IsSolved(two, {Line(Coordinate(0, 0), Coordinate(2, 0), 1)}));
}

}  // namespace
}  // namespace lumkin
