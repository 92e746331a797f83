// Undo and redo through the board controller: the line objects, the counters, the sounds and the marks
// follow the plain board after every step.

#include <gtest/gtest.h>

#include "tests/board/BoardTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

constexpr const char* kOn = "Sounds/line-on.wav";
constexpr const char* kOff = "Sounds/line-off.wav";

TEST_F(BoardTest, UndoneLinesSoundAndTheCheckRunsAfterEveryStep) {
    load(MakePuzzle(3, 3, {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {2, 2, 1}}));
    drag(0, 0, 2, 0);
    ASSERT_TRUE(number(0, 0).Error) << "a complete group cut off from the rest";
    played().clear();

    // Undoing the line takes its mark away; the strand that goes sounds as a removed one.
    ASSERT_TRUE(board->Undo());
    EXPECT_EQ(line(0, 0, 2, 0), nullptr);
    EXPECT_EQ(liveChildren("Line"), 0);
    EXPECT_FALSE(number(0, 0).Error);
    EXPECT_EQ(number(0, 0).GetAdjacentFixedLineCount(Direction::Right), 0);
    EXPECT_EQ(played(), (std::vector<std::string>{kOff}));

    // Redo brings it back, from the end it was drawn from, marked again, with the drawn sound.
    played().clear();
    ASSERT_TRUE(board->Redo());
    LineController* again = line(0, 0, 2, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->From, Vec2(0, 0));
    EXPECT_EQ(again->Count, 1);
    EXPECT_TRUE(again->Error);
    EXPECT_TRUE(number(2, 0).Error);
    EXPECT_TRUE(number(2, 0).isSatisfied);
    EXPECT_EQ(played(), (std::vector<std::string>{kOn}));
    EXPECT_EQ(lineRecords(), 1);
    EXPECT_EQ(liveChildren("Line"), 1);
    EXPECT_FALSE(board->Redo()) << "nothing more to redo";
}

TEST_F(BoardTest, UndoingAKeepComesBackInTryMode) {
    load(MakePuzzle(3, 1, {{0, 0, 2}, {2, 0, 2}}));
    board->SetTryMode(true);
    drag(0, 0, 2, 0);
    board->FixTry();
    ASSERT_FALSE(board->TryMode());
    ASSERT_TRUE(board->Undo());
    EXPECT_TRUE(board->TryMode());
    LineController* l = line(0, 0, 2, 0);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Count, 0);
    EXPECT_EQ(l->TryCount, 1);
    EXPECT_EQ(number(0, 0).GetAdjacentTryLineCount(Direction::Right), 1);
    // A new drag in the try mode that came back is tentative, and drops what could be redone.
    drag(0, 0, 2, 0);
    EXPECT_EQ(l->TryCount, 2);
    EXPECT_EQ(board->RedoCount(), 0u);
    EXPECT_TRUE(number(2, 0).isSatisfied);
}

TEST_F(BoardTest, RestartStartsAnEmptyHistory) {
    load(MakePuzzle(3, 1, {{0, 0, 2}, {2, 0, 2}}));
    drag(0, 0, 2, 0);
    board->Undo();
    drag(0, 0, 2, 0);
    ASSERT_EQ(board->UndoCount(), 1u);
    board->RestartPuzzle();
    EXPECT_EQ(board->UndoCount(), 0u);
    EXPECT_EQ(board->RedoCount(), 0u);
    EXPECT_FALSE(board->Undo());
}

}  // namespace
}  // namespace lumkin
