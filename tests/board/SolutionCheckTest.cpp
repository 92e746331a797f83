#include <gtest/gtest.h>

#include <algorithm>

#include "tests/board/BoardTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

// Four 1s in the corners of a square, in this point order: bottom pair first.
Puzzle fourCorners() {
    return MakePuzzle(3, 3, {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {2, 2, 1}});
}

TEST_F(BoardTest, CompleteGroupCutOffFromTheRestIsMarkedAndClearedByTheNextChange) {
    load(fourCorners());
    drag(0, 0, 2, 0);
    EXPECT_TRUE(number(0, 0).Error);
    EXPECT_TRUE(number(2, 0).Error);
    EXPECT_TRUE(line(0, 0, 2, 0)->Error);
    EXPECT_FALSE(number(0, 2).Error);

    drag(0, 0, 2, 0);  // both are full: the line goes, and with it the marks
    EXPECT_EQ(line(0, 0, 2, 0), nullptr);
    EXPECT_FALSE(number(0, 0).Error);
    EXPECT_FALSE(number(2, 0).Error);

    drag(0, 0, 2, 0);
    drag(0, 2, 2, 2);
    // Only the first complete group in point order is marked; nothing is solved.
    EXPECT_TRUE(number(0, 0).Error);
    EXPECT_TRUE(line(0, 0, 2, 0)->Error);
    EXPECT_FALSE(number(0, 2).Error);
    EXPECT_FALSE(number(2, 2).Error);
    EXPECT_FALSE(line(0, 2, 2, 2)->Error);
    EXPECT_TRUE(topics.empty());
}

TEST_F(BoardTest, IncompleteGroupIsNeverMarkedEvenWhenItCannotBeCompleted) {
    // The 3 can never be completed: its only neighbour is a 1.
    load(MakePuzzle(3, 3, {{0, 0, 3}, {2, 0, 1}, {0, 2, 1}, {2, 2, 1}}));
    drag(0, 0, 2, 0);
    drag(0, 0, 0, 2);
    for (const auto* n : board->Numbers()) EXPECT_FALSE(n->Error) << n->x << "," << n->y;
    EXPECT_FALSE(line(0, 0, 2, 0)->Error);
}

TEST_F(BoardTest, LastStrandCompletesThePuzzleAndClosingRecordsTheSolve) {
    // A 2 and a 3 in a row, a 1 above the 3: two strands, then the last one upwards.
    startScene("The Moorland", 1);
    load(MakePuzzle(3, 3, {{0, 0, 2}, {2, 0, 3}, {2, 2, 1}}));
    drag(0, 0, 2, 0);
    drag(0, 0, 2, 0);
    EXPECT_TRUE(topics.empty());
    EXPECT_EQ(played(), (std::vector<std::string>{"Sounds/line-on.wav", "Sounds/line-on.wav"}));
    // The solve is counted and heard before the dialog is asked for.
    std::vector<std::string> soundsWhenOpened;
    size_t eventsWhenOpened = 0;
    bus->Subscribe(MediationController::TOPIC_LEVEL_COMPLETED_DIALOG_OPENED, NoDataListener([&] {
                       soundsWhenOpened = played();
                       eventsWhenOpened = services->analytics.Events().size();
                   }));
    const size_t eventsBefore = services->analytics.Events().size();
    drag(2, 0, 2, 2);
    EXPECT_EQ(played().back(), "Sounds/level-complete.wav");
    EXPECT_EQ(soundsWhenOpened, played());
    EXPECT_EQ(eventsWhenOpened, eventsBefore + 1);
    EXPECT_EQ(services->analytics.Events().back().name, "level_complete");
    EXPECT_EQ(topics, (std::vector<std::string>{"level-completed-dialog-opened"}));
    EXPECT_FALSE(board->Solved());
    for (const auto* n : board->Numbers()) EXPECT_FALSE(n->Error);

    bool solvedSeenBySubscriber = true;
    bus->Subscribe(MediationController::TOPIC_PUZZLE_SOLVED,
                   NoDataListener([&] { solvedSeenBySubscriber = board->Solved(); }));
    topics.clear();
    std::vector<SceneObject*> numbers;
    for (auto* n : board->Numbers()) numbers.push_back(&n->Owner());
    played().clear();
    board->CloseSolvedPuzzle();

    EXPECT_TRUE(played().empty());
    EXPECT_FALSE(solvedSeenBySubscriber);
    EXPECT_TRUE(board->Solved());
    // The progress store hears it first and announces a first solve from inside that delivery.
    EXPECT_EQ(topics, (std::vector<std::string>{"new-puzzle-solved", "puzzle-solved"}));
    EXPECT_EQ(progress->CurrentProgress().completedLevels.at("The Moorland"), (std::vector<int32_t>{1}));
    EXPECT_EQ(progress->SelectedPuzzle(), 2);
    EXPECT_EQ(liveChildren("Line"), 0);
    // The numbers stay until their creatures have left.
    for (auto* n : numbers) EXPECT_FALSE(n->IsDestroyed());
    EXPECT_EQ(liveChildren("Number"), 3);
    frame();
    EXPECT_EQ(scene->Find("Puzzle/Line"), nullptr);
}

TEST_F(BoardTest, PuzzleCompletedWithTentativeStrandsIsSolvedAndRecorded) {
    load(MakePuzzle(3, 1, {{0, 0, 1}, {2, 0, 1}}));
    board->SetTryMode(true);
    drag(0, 0, 2, 0);
    EXPECT_EQ(topics, (std::vector<std::string>{"level-completed-dialog-opened"}));
    EXPECT_EQ(line(0, 0, 2, 0)->TryCount, 1);
    EXPECT_EQ(line(0, 0, 2, 0)->Count, 0);
    board->CloseSolvedPuzzle();
    EXPECT_TRUE(board->Solved());
    EXPECT_EQ(progress->CurrentProgress().completedLevels.at("The Moorland"), (std::vector<int32_t>{0}));
}

// A solved puzzle is reported once. Checks can still run before it is closed: a hint that arrives while
// the dialog is open, or the in-puzzle menu leaving try mode when it hears "puzzle-solved".
TEST_F(BoardTest, ChecksAfterTheSolveDoNotReportItAgain) {
    for (const bool insideSolvedBroadcast : {false, true}) {
        SCOPED_TRACE(insideSolvedBroadcast ? "check inside puzzle-solved" : "check while the dialog is open");
        scene.reset();
        startScene("The Moorland", 1);
        load(MakePuzzle(3, 1, {{0, 0, 1}, {2, 0, 1}}));
        drag(0, 0, 2, 0);
        ASSERT_EQ(topics, (std::vector<std::string>{"level-completed-dialog-opened"}));
        if (insideSolvedBroadcast) {
            bus->Subscribe(MediationController::TOPIC_PUZZLE_SOLVED, NoDataListener([&] { board->SetTryMode(false); }));
        } else {
            board->SetTryMode(false);
        }
        board->CloseSolvedPuzzle();

        EXPECT_EQ(std::count(topics.begin(), topics.end(), "level-completed-dialog-opened"), 1);
        EXPECT_EQ(std::count(played().begin(), played().end(), "Sounds/level-complete.wav"), 1);
        int completions = 0;
        for (const auto& e : services->analytics.Events()) completions += e.name == "level_complete";
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(progress->CurrentProgress().completedLevels.at("The Moorland"), (std::vector<int32_t>{1}));
        EXPECT_TRUE(board->Solved());
    }
}

TEST_F(BoardTest, NumbersJoinedOnlyByTentativeStrandsFormOneGroup) {
    load(fourCorners());
    board->SetTryMode(true);
    drag(0, 0, 2, 0);
    EXPECT_TRUE(number(0, 0).Error);
    EXPECT_TRUE(line(0, 0, 2, 0)->Error);
}

}  // namespace
}  // namespace lumkin
