/*
 * Small hand-built boards check the rule pass on its own, and then what setting a line's count
 * does to crossing candidates. A typical test builds a model, runs the pass on it through
 * RunRules, and reads both the returned flags and the line map, which the pass changes in place.
 * The order of the points matters, because the hint comes from the first island whose rule changes
 * a line. The pass can go on after that hint, so the final counts may hold more than the hint
 * shows. One test also gives its boards to the full solver, which must begin with the same
 * deduction.
 */
#include "solver/Solver.h"
#include "solver/SolverError.h"
#include "solver/TrivialSolver.h"
#include "solver/Util.h"
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

namespace lumkin {
namespace {

using test::FindLine;
using test::MakeModel;

// The hint has to start empty, because the pass leaves a hint it finds on entry as it is.
struct Outcome {
    bool err = false;
    bool solved = false;
    bool wasChanged = false;
    std::optional<Hint> hint;
};

Outcome RunRules(test::Model& model) {
    Outcome out;
    TrivialSolver::TrivialSolve(model.pointMap, model.lineMap, out.err, out.solved, out.wasChanged, out.hint);
    return out;
}

TEST(TrivialSolverTest, RuleOneJoinsTwoOnes) {
    auto model = MakeModel(test::Points({{0, 0, 1}, {2, 0, 1}}));
    const auto out = RunRules(model);
    EXPECT_FALSE(out.err);
    EXPECT_TRUE(out.solved);
    EXPECT_TRUE(out.wasChanged);
    ASSERT_TRUE(out.hint);
    EXPECT_EQ(out.hint->X, 0.0f);
    EXPECT_EQ(out.hint->Y, 0.0f);
    ASSERT_EQ(out.hint->Lines.size(), 1u);
    EXPECT_EQ(out.hint->Lines[0], Line(Coordinate(0, 0), Coordinate(2, 0), 1));
}

// Only 2 + 2 can meet the 4, a double line to each neighbour. The 2 at (0,0), listed first,
// already forces the left one.
TEST(TrivialSolverTest, RuleOneFillsAFourWithTwoNeighbours) {
    auto model = MakeModel(test::Points({{0, 0, 2}, {2, 0, 4}, {2, 2, 2}}));
    const auto out = RunRules(model);
    EXPECT_EQ(FindLine(model.lineMap, {0, 0}, {2, 0})->Count, 2);
    EXPECT_EQ(FindLine(model.lineMap, {2, 0}, {2, 2})->Count, 2);
    EXPECT_TRUE(out.solved);
}

TEST(TrivialSolverTest, RuleThreeGivesOneStrandToEach) {
    // The 3 at (2,0), visited first, has two neighbours that can each take 2.
    auto model = MakeModel(test::Points({{2, 0, 3}, {0, 0, 4}, {4, 0, 4}, {0, 2, 4}, {4, 2, 4}}));
    // The numbers add up to 19, which no set of lines can meet because each strand counts at two
    // islands. So the test looks at the hint alone and leaves err and solved unchecked.
    std::optional<Hint> hint;
    bool err = false;
    bool solved = false;
    bool changed = false;
    TrivialSolver::TrivialSolve(model.pointMap, model.lineMap, err, solved, changed, hint);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->X, 2.0f);
    EXPECT_EQ(hint->Y, 0.0f);
    // Four strands could go where three are needed. Leaving either line empty would allow only
    // two, so each must carry at least one.
    ASSERT_EQ(hint->Lines.size(), 2u);
    EXPECT_EQ(hint->Lines[0], Line(Coordinate(0, 0), Coordinate(2, 0), 1));
    EXPECT_EQ(hint->Lines[1], Line(Coordinate(2, 0), Coordinate(4, 0), 1));
}

TEST(TrivialSolverTest, RuleThreeWithoutRoomChangesNothing) {
    // The 1 at (2,2), visited first, has two neighbours with exactly one strand free each: rule 3
    // applies there but treats no line, so the first hint comes from a later island.
    BoardLineMap board;
    board.AddBoth(test::Board(0, 2, 0, 4, 1));
    board.AddBoth(test::Board(4, 2, 4, 4, 1));
    auto model =
        MakeModel(test::Points({{2, 2, 1}, {0, 2, 2}, {4, 2, 2}, {0, 4, 1}, {4, 4, 1}, {0, 0, 2}, {4, 0, 2}}), &board);
    const auto out = RunRules(model);
    ASSERT_TRUE(out.hint);
    EXPECT_EQ(out.hint->X, 0.0f);
    EXPECT_EQ(out.hint->Y, 0.0f);
    ASSERT_EQ(out.hint->Lines.size(), 1u);
    // The 2 at (0,0) can send two strands to (4,0) but only one to (0,2), which already holds one
    // of its two. That makes three possible for two needed. With one spared, (4,0) still gets at
    // least one strand while (0,2) may get none, so the hint has a single line.
    EXPECT_EQ(out.hint->Lines[0], Line(Coordinate(0, 0), Coordinate(4, 0), 1));
}

TEST(TrivialSolverTest, RulesAreTriedInTableOrder) {
    // The island (2,0), visited first, has one strand to (0,0), which is overfull (a 1 with two
    // strands), and one open line to (4,0). Where two rules hold, only the earlier one may be applied:
    // "no room to spare" lowers the overfull neighbour's line, "one open line" raises it, and "one to
    // spare" would not touch it at all.
    struct Case {
        const char* what;
        int32_t right;  // the number at (4,0)
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {"no room to spare before one open line",
         1,
         {Line(Coordinate(0, 0), Coordinate(2, 0), 0), Line(Coordinate(2, 0), Coordinate(4, 0), 1)}},
        {"one open line before one to spare",
         2,
         {Line(Coordinate(0, 0), Coordinate(2, 0), 2), Line(Coordinate(2, 0), Coordinate(4, 0), 1)}},
    };
    for (const auto& c : cases) {
        BoardLineMap board;
        board.AddBoth(test::Board(0, 0, 2, 0, 1));
        board.AddBoth(test::Board(0, 0, 0, 2, 1));
        // The island needs 2 and has 1 strand, so 1 is missing. With a 1 at (4,0) the open line
        // can take exactly that 1, which is "no room to spare". With a 2 there it can take 2, one
        // more than is missing, so "one open line" and "one to spare" both hold.
        const auto points = test::Points({{2, 0, 2}, {4, 0, c.right}, {0, 0, 1}, {0, 2, 1}});
        auto model = MakeModel(points, &board);
        const auto out = RunRules(model);
        ASSERT_TRUE(out.hint) << c.what;
        EXPECT_EQ(out.hint->X, 2.0f) << c.what;
        EXPECT_EQ(out.hint->Y, 0.0f) << c.what;
        EXPECT_EQ(out.hint->Lines, c.lines) << c.what;
        // The search takes the same first deduction.
        for (const auto& result : {Solver::Solve(points, &board), Solver::_solveLiteral(points, &board)}) {
            EXPECT_EQ(result.hint, out.hint) << c.what;
        }
    }
}

// Two islands share at most two strands, so a 3 with one neighbour can never be filled. The 2
// could be filled if looked at alone, but the contradiction at the 3, listed first, leaves the
// result without a hint.
TEST(TrivialSolverTest, ThreeWithOneNeighbourIsAContradiction) {
    auto model = MakeModel(test::Points({{0, 0, 3}, {2, 0, 2}}));
    const auto out = RunRules(model);
    EXPECT_TRUE(out.err);
    EXPECT_FALSE(out.solved);
    EXPECT_FALSE(out.hint);
}

TEST(TrivialSolverTest, TwoClosedPairsAreAContradiction) {
    // Every island has its number, but the pairs can never be joined.
    BoardLineMap board;
    board.AddBoth(test::Board(0, 0, 2, 0, 1));
    board.AddBoth(test::Board(0, 4, 2, 4, 1));
    auto model = MakeModel(test::Points({{0, 0, 1}, {2, 0, 1}, {0, 4, 1}, {2, 4, 1}}), &board);
    const auto out = RunRules(model);
    // Counting strands is not enough to see this: each pair is a closed group of two among four
    // islands, with no strand left to link it to the other.
    EXPECT_TRUE(out.err);
    EXPECT_FALSE(out.solved);
    EXPECT_FALSE(out.wasChanged);
}

TEST(TrivialSolverTest, SolvedBoardChangesNothing) {
    BoardLineMap board;
    board.AddBoth(test::Board(0, 0, 2, 0, 2));
    auto model = MakeModel(test::Points({{0, 0, 2}, {2, 0, 2}}), &board);
    const auto out = RunRules(model);
    EXPECT_FALSE(out.err);
    EXPECT_TRUE(out.solved);
    // The pass reports a finished board as solved without changing it, so solved does not imply
    // wasChanged.
    EXPECT_FALSE(out.wasChanged);
    EXPECT_FALSE(out.hint);
}

TEST(TrivialSolverTest, HintPresentOnEntryIsLeftAlone) {
    auto model = MakeModel(test::Points({{0, 0, 1}, {2, 0, 1}}));
    // An optional that holds an empty Hint counts as present. The rule is still applied, since
    // solved becomes true below, but its line is not recorded.
    std::optional<Hint> hint = Hint();
    bool err = false;
    bool solved = false;
    bool changed = false;
    TrivialSolver::TrivialSolve(model.pointMap, model.lineMap, err, solved, changed, hint);
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->Lines.empty());
    EXPECT_TRUE(solved);
}

TEST(TrivialSolverTest, IslandWithoutNeighbourFailsTheLookUp) {
    // The island at (5,5) shares no row or column with the others. The model is built outside
    // EXPECT_THROW, so the set-up must accept such an island and the error must come from the
    // pass.
    auto model = MakeModel(test::Points({{0, 0, 1}, {2, 0, 1}, {5, 5, 1}}));
    Outcome out;
    EXPECT_THROW(
        TrivialSolver::TrivialSolve(model.pointMap, model.lineMap, out.err, out.solved, out.wasChanged, out.hint),
        SolverError);
    EXPECT_THROW(TrivialSolver::getSinglePointFromPointMap(PointMap()), SolverError);
}

TEST(UtilTest, FirstStrandRemovesCrossingCandidatesOnly) {
    // Vertical (2,0)-(2,4); horizontal (0,2)-(4,2) crosses it; (2,4)-(6,4) only touches its end.
    auto model = MakeModel(test::Points({{2, 0, 1}, {2, 4, 2}, {0, 2, 1}, {4, 2, 1}, {6, 4, 1}}));
    auto vertical = FindLine(model.lineMap, {2, 0}, {2, 4});
    // The candidate has to exist first, or the null found after the change would prove nothing.
    ASSERT_NE(FindLine(model.lineMap, {0, 2}, {4, 2}), nullptr);
    EXPECT_TRUE(Util::SetLineCount(*vertical, 1, model.lineMap));
    EXPECT_EQ(FindLine(model.lineMap, {0, 2}, {4, 2}), nullptr);
    // The dropped line leaves the lists of both its ends, and the islands keep their keys with
    // empty lists.
    EXPECT_TRUE(model.lineMap.At(Coordinate(0, 2)).empty());
    EXPECT_TRUE(model.lineMap.At(Coordinate(4, 2)).empty());
    EXPECT_NE(FindLine(model.lineMap, {2, 4}, {6, 4}), nullptr);
    // The result tells whether the count changed, so setting the same count again gives false.
    EXPECT_FALSE(Util::SetLineCount(*vertical, 1, model.lineMap));
}

TEST(UtilTest, RaisingFromOneRemovesNothing) {
    const auto points = test::Points({{2, 0, 2}, {2, 4, 2}, {0, 2, 1}, {4, 2, 1}});
    BoardLineMap board;
    board.AddBoth(test::Board(2, 0, 2, 4, 1));
    auto model = MakeModel(points, &board);
    auto vertical = FindLine(model.lineMap, {2, 0}, {2, 4});
    EXPECT_TRUE(Util::SetLineCount(*vertical, 2, model.lineMap));
    // The set-up placed the first strand and kept the crossing candidate, and going from 1 to 2
    // does not drop it either. Only the change from 0 in the test above does.
    EXPECT_NE(FindLine(model.lineMap, {0, 2}, {4, 2}), nullptr);
}

}  // namespace
}  // namespace lumkin
