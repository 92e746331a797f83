#include <gtest/gtest.h>

#include "assist/IntersectingLineHintController.h"
#include "tests/board/BoardTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

constexpr const char* kOn = "Sounds/line-on.wav";
constexpr const char* kOff = "Sounds/line-off.wav";

// The counters of both ends must always equal the line's counts.
void expectCountersMatch(NumberController& a, NumberController& b, const LineController* l) {
    const int fixed = l ? l->Count : 0;
    const int tentative = l ? l->TryCount : 0;
    EXPECT_EQ(a.GetAdjacentFixedLineCount(Direction::Right), fixed);
    EXPECT_EQ(a.GetAdjacentTryLineCount(Direction::Right), tentative);
    EXPECT_EQ(b.GetAdjacentFixedLineCount(Direction::Left), fixed);
    EXPECT_EQ(b.GetAdjacentTryLineCount(Direction::Left), tentative);
}

// The strand cycle between A at (0,0) and B at (2,0). A may already be joined to C at (0,2); "room"
// comes from the numbers' values.
TEST_F(BoardTest, StrandCycleInNormalAndTryMode) {
    struct Step {
        bool tryMode;
        bool toC;  // drag from A to C instead of to B
    };
    struct Case {
        const char* name;
        int nA, nB;
        std::vector<Step> before;
        bool tryMode;
        bool lineAfter;
        int countAfter, tryAfter;
        std::vector<std::string> sound;
    };
    const Step N{false, false}, T{true, false}, NC{false, true};
    const Case cases[] = {
        {"no line, normal, room", 2, 2, {}, false, true, 1, 0, {kOn}},
        {"no line, try, room", 2, 2, {}, true, true, 0, 1, {kOn}},
        {"no line, normal, no room", 1, 2, {NC}, false, false, 0, 0, {}},
        {"no line, try, no room", 1, 2, {NC}, true, false, 0, 0, {}},
        {"(1,0) normal, room", 2, 2, {N}, false, true, 2, 0, {kOn}},
        {"(1,0) normal, no room", 2, 1, {N}, false, false, 0, 0, {kOff}},
        {"(2,0) normal", 2, 2, {N, N}, false, false, 0, 0, {kOff}},
        {"(0,1) try, room", 2, 2, {T}, true, true, 0, 2, {kOn}},
        {"(0,1) try, no room", 2, 1, {T}, true, false, 0, 0, {kOff}},
        {"(0,2) try", 2, 2, {T, T}, true, false, 0, 0, {kOff}},
        {"(1,0) try, room", 2, 2, {N}, true, true, 1, 1, {kOn}},
        {"(1,0) try, no room", 2, 1, {N}, true, true, 1, 0, {}},
        {"(1,1) try", 2, 2, {N, T}, true, true, 1, 0, {kOff}},
        {"(2,0) try", 2, 2, {N, N}, true, true, 2, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene.reset();
        startScene();
        load(MakePuzzle(3, 3, {{0, 0, c.nA}, {2, 0, c.nB}, {0, 2, 1}}));
        for (const auto& step : c.before) {
            board->SetTryMode(step.tryMode);
            if (step.toC) {
                drag(0, 0, 0, 2);
            } else {
                drag(0, 0, 2, 0);
            }
        }
        board->SetTryMode(c.tryMode);
        played().clear();
        drag(0, 0, 2, 0);

        LineController* l = line(0, 0, 2, 0);
        EXPECT_EQ(l != nullptr, c.lineAfter);
        if (l) {
            EXPECT_EQ(l->Count, c.countAfter);
            EXPECT_EQ(l->TryCount, c.tryAfter);
            EXPECT_EQ(l->From, Vec2(0, 0));
        }
        EXPECT_EQ(played(), c.sound);
        NumberController& a = number(0, 0);
        NumberController& b = number(2, 0);
        expectCountersMatch(a, b, l);
        EXPECT_EQ(a.isSatisfied, a.AdjacentLineCount() == a.n);
        EXPECT_EQ(b.isSatisfied, b.AdjacentLineCount() == b.n);
        // A removed line leaves no record and its object is going.
        EXPECT_EQ(lineRecords(), (l ? 1 : 0) + (c.before.size() && c.before[0].toC ? 1 : 0));
        EXPECT_EQ(liveChildren("Line"), lineRecords());
    }
}

TEST_F(BoardTest, TwoTwosCycleOneTwoNoneAndFollowSatisfaction) {
    // The 1 above keeps the double line from solving the board.
    load(MakePuzzle(3, 3, {{0, 0, 2}, {2, 0, 2}, {0, 2, 1}}));
    NumberController& a = number(0, 0);
    NumberController& b = number(2, 0);
    const bool satisfiedAfter[] = {false, true, false};
    const int strandsAfter[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        drag(0, 0, 2, 0);
        EXPECT_EQ(a.GetAdjacentLineCount(Direction::Right), strandsAfter[i]);
        EXPECT_EQ(b.GetAdjacentLineCount(Direction::Left), strandsAfter[i]);
        EXPECT_EQ(a.isSatisfied, satisfiedAfter[i]);
        EXPECT_EQ(b.isSatisfied, satisfiedAfter[i]);
    }
    EXPECT_EQ(played(), (std::vector<std::string>{kOn, kOn, kOff}));
}

TEST_F(BoardTest, SatisfactionSwitchesOnTheIncomingSprite) {
    load(MakePuzzle(3, 1, {{0, 0, 1}, {2, 0, 2}}));
    NumberController& a = number(0, 0);
    auto* digit = a.Owner().FindChild("Digit")->Get<SpriteView>();
    auto* satisfied = a.Owner().FindChild("Satisfied")->Get<SpriteView>();
    EXPECT_FALSE(satisfied->enabled);
    drag(0, 0, 2, 0);
    EXPECT_TRUE(a.isSatisfied);
    EXPECT_TRUE(satisfied->enabled);
    digit->enabled = false;  // as the view does once the cross-fade is over
    drag(0, 0, 2, 0);
    EXPECT_FALSE(a.isSatisfied);
    EXPECT_TRUE(digit->enabled);
}

TEST_F(BoardTest, ReverseDragActsOnTheSameRecordAndKeepsItsFrom) {
    load(MakePuzzle(3, 1, {{0, 0, 2}, {2, 0, 2}}));
    drag(0, 0, 2, 0);
    LineController* first = line(0, 0, 2, 0);
    drag(2, 0, 0, 0);
    EXPECT_EQ(line(0, 0, 2, 0), first);
    EXPECT_EQ(first->Count, 2);
    EXPECT_EQ(first->From, Vec2(0, 0));
    EXPECT_EQ(lineRecords(), 1);
    EXPECT_EQ(number(0, 0).GetAdjacentFixedLineCount(Direction::Right), 2);
    EXPECT_EQ(number(2, 0).GetAdjacentFixedLineCount(Direction::Left), 2);
}

TEST_F(BoardTest, FullNumberRefusesANewNeighbourWithoutAnyTrace) {
    // A 1 joined upwards; a drag to its right neighbour finds no line and no room.
    load(MakePuzzle(3, 3, {{0, 0, 1}, {0, 2, 1}, {2, 0, 3}, {2, 2, 3}}));
    drag(0, 0, 0, 2);
    NumberController& far = number(2, 2);
    // A mark no check would keep (its number is in no complete group) shows whether a check ran.
    far.Error = true;
    played().clear();
    drag(0, 0, 2, 0);
    EXPECT_EQ(line(0, 0, 2, 0), nullptr);
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(number(2, 0).AdjacentLineCount(), 0);
    EXPECT_EQ(number(0, 0).GetAdjacentLineCount(Direction::Right), 0);
    EXPECT_TRUE(far.Error);

    // A drag that changes nothing but passes the room test still runs the check.
    board->SetTryMode(true);
    far.Error = true;
    drag(0, 0, 0, 2);  // (1,0) in try mode, no room: unchanged
    EXPECT_EQ(line(0, 0, 0, 2)->Count, 1);
    EXPECT_FALSE(far.Error);
}

TEST_F(BoardTest, CrossingIsRefusedWithTheWarningAndNothingElseChanges) {
    load(MakePuzzle(5, 5, {{2, 0, 2}, {2, 4, 2}, {0, 2, 2}, {4, 2, 2}}));
    drag(2, 0, 2, 4);
    LineController* vertical = line(2, 0, 2, 4);
    ASSERT_NE(vertical, nullptr);
    number(0, 2).Error = true;
    played().clear();

    drag(0.2f, 2.1f, 4.1f, 2.1f);  // the drag's own positions, not yet rounded

    EXPECT_EQ(line(0, 2, 4, 2), nullptr);
    EXPECT_EQ(lineRecords(), 1);
    EXPECT_EQ(vertical->Count, 1);
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(number(0, 2).AdjacentLineCount(), 0);
    EXPECT_EQ(number(4, 2).AdjacentLineCount(), 0);
    EXPECT_TRUE(number(0, 2).Error);  // no solution check ran
    ASSERT_EQ(liveChildren("IntersectingLineHint"), 1);
    auto* warning = scene->Find("Puzzle")->FindChild("IntersectingLineHint")->Get<IntersectingLineHintController>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->From, Vec2(0.2f, 2.1f));
    EXPECT_EQ(warning->To, Vec2(4.1f, 2.1f));
    EXPECT_EQ(warning->IntersectingLine, vertical);

    // The other way round: a vertical attempt across a horizontal line, tentative lines count too.
    scene.reset();
    startScene();
    load(MakePuzzle(5, 5, {{2, 0, 2}, {2, 4, 2}, {0, 2, 2}, {4, 2, 2}}));
    board->SetTryMode(true);
    drag(0, 2, 4, 2);
    played().clear();
    drag(2, 4, 2, 0);
    EXPECT_EQ(line(2, 0, 2, 4), nullptr);
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(board->_getIntersectingLine({2, 0, 0}, {2, 4, 0}), line(0, 2, 4, 2));
}

// A drag across two lines reports the one met first in the line map's walk, which follows the order
// the lines were drawn in, not the order of their columns.
TEST_F(BoardTest, CrossingReportsTheFirstCrossedLineInTheMapsOrder) {
    for (const int firstColumn : {3, 1}) {
        SCOPED_TRACE(::testing::Message() << "column " << firstColumn << " drawn first");
        scene.reset();
        startScene();
        load(MakePuzzle(5, 5, {{1, 0, 1}, {1, 4, 1}, {3, 0, 1}, {3, 4, 1}, {0, 2, 1}, {4, 2, 1}}));
        const int secondColumn = 4 - firstColumn;
        drag(float(firstColumn), 0, float(firstColumn), 4);
        drag(float(secondColumn), 0, float(secondColumn), 4);
        LineController* first = line(float(firstColumn), 0, float(firstColumn), 4);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(line(float(secondColumn), 0, float(secondColumn), 4), nullptr);

        drag(0, 2, 4, 2);

        EXPECT_EQ(line(0, 2, 4, 2), nullptr);
        auto* warning = scene->Find("Puzzle")->FindChild("IntersectingLineHint")->Get<IntersectingLineHintController>();
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->IntersectingLine, first);
    }
}

TEST_F(BoardTest, LinesMeetingAtANumberOrRunningAlongsideDoNotCross) {
    load(MakePuzzle(5, 5, {{0, 2, 2}, {2, 2, 4}, {2, 4, 2}, {4, 2, 2}, {0, 4, 2}}));
    drag(0, 2, 2, 2);
    drag(2, 2, 2, 4);  // starts at the horizontal line's end number
    EXPECT_NE(line(2, 2, 2, 4), nullptr);
    drag(2, 2, 4, 2);  // same orientation, shared end
    EXPECT_NE(line(2, 2, 4, 2), nullptr);
    drag(0, 4, 2, 4);  // ends on the vertical line's end number
    EXPECT_NE(line(0, 4, 2, 4), nullptr);
    EXPECT_EQ(liveChildren("IntersectingLineHint"), 0);
}

TEST_F(BoardTest, LineMapListsEachLineUnderBothEndsInInsertionOrder) {
    load(MakePuzzle(5, 3, {{4, 0, 2}, {2, 0, 3}, {2, 2, 1}, {0, 0, 1}}));
    drag(4, 0, 2, 0);
    drag(2, 0, 2, 2);
    drag(2, 0, 0, 0);
    std::vector<std::tuple<int, int, size_t>> walk;
    for (const auto& [x, column] : board->Lines()) {
        for (const auto& [y, list] : column) walk.emplace_back(x, y, list.size());
    }
    EXPECT_EQ(walk, (std::vector<std::tuple<int, int, size_t>>{{4, 0, 1}, {2, 0, 3}, {2, 2, 1}, {0, 0, 1}}));

    // The solver's copy keeps that walk and every fixed count.
    const BoardLineMap solver = board->SolverLineMap();
    ASSERT_EQ(solver.Columns.size(), 3u);
    EXPECT_EQ(solver.Columns[0].X, 4);
    EXPECT_EQ(solver.Columns[1].X, 2);
    ASSERT_EQ(solver.Columns[1].Rows.size(), 2u);
    EXPECT_EQ(solver.Columns[1].Rows[0].Lines.size(), 3u);
    EXPECT_EQ(solver.Columns[1].Rows[0].Lines[1].To.Y, 2.0f);
}

}  // namespace
}  // namespace lumkin
