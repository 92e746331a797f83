/*
 * Checks how a list of islands and an optional board become the solver's model. Candidate lines
 * join nearest neighbours on a row or column; the model files them in a map under both ends and
 * takes strand counts from the board. Order is asserted by index as strictly as content, so a
 * changed scan order fails here even when the set of lines stays the same.
 */
#include "solver/Init.h"
#include "solver/SolverError.h"
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

namespace lumkin {
namespace {

using test::Board;
using test::FindLine;
using test::MakeModel;

TEST(CoordinateTest, HashAndEquality) {
    EXPECT_EQ(Coordinate(0, 0).GetHashCode(), 16337);
    EXPECT_EQ(Coordinate(2, 5).GetHashCode(), 2 * 31 + 5 + 16337);
    // The product does not fit in int32_t and signed overflow is undefined, so the expected value
    // is worked out in uint32_t: 2147499954, which is -2147467342 as int32_t.
    EXPECT_EQ(Coordinate(INT32_MAX, 0).GetHashCode(), static_cast<int32_t>(uint32_t{INT32_MAX} * 31u + 16337u));
    EXPECT_EQ(Coordinate(1, 2), Coordinate(1, 2));
    EXPECT_NE(Coordinate(1, 2), Coordinate(2, 1));
}

TEST(InitTest, NearestNeighboursOnlyInPointOrder) {
    const auto lines = Init::_getPossibleLines(test::Points({{0, 0, 1}, {2, 0, 2}, {5, 0, 1}}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(*lines[0], Line(Coordinate(0, 0), Coordinate(2, 0)));
    EXPECT_EQ(*lines[1], Line(Coordinate(2, 0), Coordinate(5, 0)));
}

TEST(InitTest, HorizontalCandidateBeforeVertical) {
    // (2,2) has (0,2) on its left and (2,0) below it; given last, its two candidates come in that order.
    const auto lines = Init::_getPossibleLines(test::Points({{0, 2, 1}, {2, 0, 1}, {2, 2, 2}}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(*lines[0], Line(Coordinate(0, 2), Coordinate(2, 2)));
    EXPECT_EQ(*lines[1], Line(Coordinate(2, 0), Coordinate(2, 2)));
}

TEST(InitTest, LineMapOrderAndSharedRecords) {
    // Points given out of grid order: keys follow first appearance as a candidate end.
    auto model = MakeModel(test::Points({{3, 3, 1}, {3, 0, 2}, {0, 0, 1}, {9, 9, 1}}));
    ASSERT_EQ(model.lineMap.Size(), 3u);
    // (3,3) finds (3,0) below it, and that line enters its smaller end first: keys (3,0), (3,3).
    // Then (3,0) finds (0,0) to its left, which adds the third key.
    EXPECT_EQ(model.lineMap.KeyAt(0), Coordinate(3, 0));
    EXPECT_EQ(model.lineMap.KeyAt(1), Coordinate(3, 3));
    EXPECT_EQ(model.lineMap.KeyAt(2), Coordinate(0, 0));
    // The island with no neighbour is in the point map only.
    EXPECT_EQ(model.pointMap.Size(), 4u);
    EXPECT_FALSE(model.lineMap.Contains(Coordinate(9, 9)));
    const auto& at30 = model.lineMap.At(Coordinate(3, 0));
    ASSERT_EQ(at30.size(), 2u);
    EXPECT_EQ(at30[0]->Coordinate2, Coordinate(3, 3));
    EXPECT_EQ(at30[1]->Coordinate1, Coordinate(0, 0));
    // Both ends hold the same record, not equal copies, so a Count set through one end is seen
    // from the other.
    EXPECT_EQ(at30[0].get(), model.lineMap.At(Coordinate(3, 3))[0].get());
}

TEST(InitTest, BoardLinesSetCountsWithoutRemovingCrossings) {
    // A plus: vertical (2,0)-(2,4) crosses horizontal (0,2)-(4,2).
    const auto points = test::Points({{2, 0, 2}, {2, 4, 2}, {0, 2, 1}, {4, 2, 1}});
    auto empty = MakeModel(points);
    for (std::size_t k = 0; k < empty.lineMap.Size(); ++k) {
        for (const auto& l : empty.lineMap.ValueAt(k)) {
            EXPECT_EQ(l->Count, 0);
        }
    }
    BoardLineMap board;
    // Stored with From at the larger end.
    board.AddBoth(Board(2, 4, 2, 0, 2));
    auto model = MakeModel(points, &board);
    EXPECT_EQ(FindLine(model.lineMap, {2, 0}, {2, 4})->Count, 2);
    EXPECT_EQ(FindLine(model.lineMap, {2, 0}, {2, 4})->Coordinate1, Coordinate(2, 0));
    // This line crosses one that already has strands, yet it stays a candidate with Count 0.
    ASSERT_NE(FindLine(model.lineMap, {0, 2}, {4, 2}), nullptr);
    EXPECT_EQ(FindLine(model.lineMap, {0, 2}, {4, 2})->Count, 0);
}

TEST(InitTest, BoardLineOfCountZeroSetsZero) {
    const auto points = test::Points({{0, 0, 1}, {2, 0, 1}});
    BoardLineMap board;
    board.AddBoth(Board(0, 0, 2, 0, 1));
    board.AddBoth(Board(0, 0, 2, 0, 0));
    auto model = MakeModel(points, &board);
    // The 0 added last overrides the 1 before it: a zero is a value to set, not an entry to skip.
    EXPECT_EQ(FindLine(model.lineMap, {0, 0}, {2, 0})->Count, 0);
}

TEST(InitTest, CopyOfLineIsIndependent) {
    Line candidate(Coordinate(0, 0), Coordinate(2, 0), 1);
    Line copy(candidate);
    candidate.Count = 2;
    EXPECT_EQ(copy.Count, 1);
}

TEST(InitTest, FailuresOfTheModel) {
    PointMap pointMap;
    LineMap lineMap;
    EXPECT_THROW(Init::Initialize(test::Points({{1, 1, 1}, {1, 1, 2}}), nullptr, pointMap, lineMap), SolverError);
    BoardLineMap board;
    board.AddBoth(Board(5, 5, 0, 0, 1));
    // (5,5) is no island, so no candidate matches this board line.
    EXPECT_THROW(Init::Initialize(test::Points({{0, 0, 1}, {2, 0, 1}}), &board, pointMap, lineMap), SolverError);
}

}  // namespace
}  // namespace lumkin
