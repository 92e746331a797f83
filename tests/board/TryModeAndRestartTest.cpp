#include <gtest/gtest.h>

#include "tests/board/BoardTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

// A 2 and a 2 in a row, with a 1 above the first so that the board is not solved by them alone.
Puzzle twoTwos() { return MakePuzzle(3, 3, {{0, 0, 2}, {2, 0, 2}, {0, 2, 1}}); }

TEST_F(BoardTest, RevertDropsATentativeOnlyLineAndItsCounters) {
    load(MakePuzzle(3, 3, {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {2, 2, 1}}));
    board->SetTryMode(true);
    drag(0, 0, 2, 0);
    SceneObject* object = &line(0, 0, 2, 0)->Owner();
    EXPECT_TRUE(number(0, 0).isSatisfied);
    played().clear();
    board->SetTryMode(false);
    EXPECT_FALSE(board->TryMode());
    EXPECT_EQ(line(0, 0, 2, 0), nullptr);
    EXPECT_EQ(lineRecords(), 0);
    EXPECT_TRUE(object->IsDestroyed());
    for (auto* n : {&number(0, 0), &number(2, 0)}) {
        EXPECT_EQ(n->AdjacentLineCount(), 0);
        EXPECT_FALSE(n->isSatisfied);
        EXPECT_FALSE(n->Error);  // the check ran again
    }
    EXPECT_TRUE(played().empty());
}

TEST_F(BoardTest, RevertKeepsFixedStrandsAndFixKeepsTentativeOnes) {
    for (bool fix : {false, true}) {
        SCOPED_TRACE(fix ? "fix" : "revert");
        scene.reset();
        startScene();
        load(twoTwos());
        drag(0, 0, 2, 0);
        board->SetTryMode(true);
        drag(0, 0, 2, 0);
        LineController* l = line(0, 0, 2, 0);
        EXPECT_EQ(l->Count, 1);
        EXPECT_EQ(l->TryCount, 1);
        played().clear();
        if (fix) {
            board->FixTry();
        } else {
            board->SetTryMode(false);
        }
        EXPECT_FALSE(board->TryMode());
        ASSERT_EQ(line(0, 0, 2, 0), l);
        EXPECT_EQ(l->Count, fix ? 2 : 1);
        EXPECT_EQ(l->TryCount, 0);
        EXPECT_EQ(number(0, 0).GetAdjacentFixedLineCount(Direction::Right), fix ? 2 : 1);
        EXPECT_EQ(number(0, 0).GetAdjacentTryLineCount(Direction::Right), 0);
        EXPECT_EQ(number(2, 0).GetAdjacentFixedLineCount(Direction::Left), fix ? 2 : 1);
        EXPECT_EQ(number(2, 0).GetAdjacentTryLineCount(Direction::Left), 0);
        EXPECT_EQ(number(2, 0).isSatisfied, fix);
        EXPECT_TRUE(played().empty());
    }
}

TEST_F(BoardTest, FixWithoutTentativeStrandsOnlyTurnsTryModeOff) {
    load(twoTwos());
    drag(0, 0, 2, 0);
    board->SetTryMode(true);
    board->FixTry();
    EXPECT_FALSE(board->TryMode());
    EXPECT_EQ(line(0, 0, 2, 0)->Count, 1);
    EXPECT_EQ(number(0, 0).AdjacentLineCount(), 1);
}

TEST_F(BoardTest, RevertWalksBackwardsOverSeveralTentativeLinesUnderOneNumber) {
    load(MakePuzzle(5, 5, {{2, 2, 4}, {0, 2, 1}, {4, 2, 1}, {2, 4, 1}, {2, 0, 1}}));
    drag(2, 2, 0, 2);
    board->SetTryMode(true);
    drag(2, 2, 4, 2);
    drag(2, 2, 2, 4);
    drag(2, 2, 2, 0);
    board->SetTryMode(false);
    EXPECT_EQ(lineRecords(), 1);
    EXPECT_NE(line(2, 2, 0, 2), nullptr);
    EXPECT_EQ(number(2, 2).AdjacentLineCount(), 1);
    EXPECT_EQ(liveChildren("Line"), 1);
}

TEST_F(BoardTest, RestartClearsLinesCountersSatisfactionAndMarksButKeepsTryMode) {
    load(MakePuzzle(3, 3, {{0, 0, 2}, {2, 0, 2}, {0, 2, 1}, {2, 2, 1}}));
    drag(0, 2, 2, 2);  // a complete pair cut off: marked
    drag(0, 0, 2, 0);
    board->SetTryMode(true);
    drag(0, 0, 2, 0);
    EXPECT_EQ(line(0, 0, 2, 0)->TryCount, 1);
    EXPECT_TRUE(number(0, 0).Error);  // now the first complete group cut off
    EXPECT_TRUE(number(0, 0).isSatisfied);
    std::vector<SceneObject*> lineObjects{&line(0, 0, 2, 0)->Owner(), &line(0, 2, 2, 2)->Owner()};
    played().clear();
    topics.clear();

    board->RestartPuzzle();

    EXPECT_TRUE(board->TryMode());
    EXPECT_FALSE(board->Solved());
    EXPECT_EQ(lineRecords(), 0);
    for (auto* o : lineObjects) EXPECT_TRUE(o->IsDestroyed());
    for (auto* n : board->Numbers()) {
        for (int d = 0; d < kDirectionCount; ++d) {
            EXPECT_EQ(n->GetAdjacentFixedLineCount(Direction(d)), 0);
            EXPECT_EQ(n->GetAdjacentTryLineCount(Direction(d)), 0);
        }
        EXPECT_FALSE(n->isSatisfied);
        EXPECT_FALSE(n->Error);
    }
    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(topics.empty());

    drag(0, 0, 2, 0);
    EXPECT_EQ(line(0, 0, 2, 0)->Count, 0);
    EXPECT_EQ(line(0, 0, 2, 0)->TryCount, 1);
}

TEST_F(BoardTest, CloseAnnouncesBeforeAnythingIsDestroyedThenRemovesEverything) {
    load(twoTwos());
    drag(0, 0, 2, 0);
    board->SetTryMode(true);
    drag(0, 0, 0, 2);
    std::vector<SceneObject*> objects;
    for (auto* n : board->Numbers()) objects.push_back(&n->Owner());
    objects.push_back(&line(0, 0, 2, 0)->Owner());
    objects.push_back(&line(0, 0, 0, 2)->Owner());

    bool solvedWhenClosed = false;
    bool anythingGoneWhenClosed = true;
    bus->Subscribe(MediationController::TOPIC_PUZZLE_CLOSED, NoDataListener([&] {
                       solvedWhenClosed = board->Solved();
                       anythingGoneWhenClosed = false;
                       for (auto* o : objects) anythingGoneWhenClosed |= o->IsDestroyed();
                       // The in-puzzle menu turns try mode off from here.
                       board->SetTryMode(false);
                   }));
    topics.clear();
    played().clear();
    board->DestroyPuzzle();

    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(solvedWhenClosed);
    EXPECT_FALSE(anythingGoneWhenClosed);
    EXPECT_TRUE(board->Solved());
    EXPECT_EQ(topics, (std::vector<std::string>{"puzzle-closed"}));
    for (auto* o : objects) EXPECT_TRUE(o->IsDestroyed());
    frame();
    EXPECT_EQ(liveChildren("Number"), 0);
    EXPECT_EQ(liveChildren("Line"), 0);
    EXPECT_EQ(board->GetNumberAt(0, 0), nullptr);

    // The next puzzle starts on a clean board, out of try mode even when nobody turned it off.
    board->SetTryMode(true);
    board->LoadPuzzle(twoTwos());
    EXPECT_EQ(liveChildren("Number"), 3);
    EXPECT_EQ(lineRecords(), 0);
    EXPECT_FALSE(board->TryMode());
    drag(0, 0, 2, 0);
    EXPECT_EQ(line(0, 0, 2, 0)->Count, 1);
    EXPECT_EQ(line(0, 0, 2, 0)->TryCount, 0);
}

}  // namespace
}  // namespace lumkin
