/*
 * Checks keyboard play on two levels. The choice of the next number is tested as a plain function
 * over lists of points, without a scene. The other tests push keys, clicks and touches into the
 * scene's input, run a frame, and read the outcome from the cursor, the ring object and the
 * board's lines and undo count. Those steps build on each other: each starts from the cursor and
 * lines the last one left, so their order matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "BoardViewScene.h"
#include "board/KeyboardController.h"
#include "platform/Views.h"

namespace lumkin {
namespace {

using P = KeyboardController::Point;

// 7 x 5 grid:      (1,4)=1 ---------------- (6,4)=1
//                    |
//                  (1,2)=3 ------ (4,2)=3
//                    |
//                  (1,0)=1
Puzzle crossPuzzle() {
    return testing::MakePuzzle(7, 5, {{1, 2, 3}, {4, 2, 3}, {1, 4, 1}, {1, 0, 1}, {6, 4, 1}});
}

// The positions of crossPuzzle without their values; the two have to be changed together.
const std::vector<P> kCross{{1, 2}, {4, 2}, {1, 4}, {1, 0}, {6, 4}};

TEST(KeyboardControllerTest, CursorGoesToTheNearestNumberInTheDirection) {
    using D = Direction;
    struct Case {
        const char* name;
        std::vector<P> points;
        P from;
        D direction;
        std::optional<P> to;
    };
    // Candidates are ranked by tier before distance: same row or column, then inside the cone,
    // then the rest ahead. From (1,4) to the right, (6,4) at distance 5 beats (4,2) at about 3.6.
    // The cone takes in the exact diagonal, so from (0,0) the point (4,4) beats the nearer (1,3),
    // while (1,5) is taken only when nothing better exists.
    const Case cases[] = {
        {"over water to the row's next number", kCross, {1, 2}, D::Right, P{4, 2}},
        {"up the column", kCross, {1, 2}, D::Top, P{1, 4}},
        {"down the column", kCross, {1, 2}, D::Bottom, P{1, 0}},
        {"top edge stays", kCross, {1, 4}, D::Top, std::nullopt},
        {"left edge stays", kCross, {1, 0}, D::Left, std::nullopt},
        {"bottom edge stays", kCross, {1, 0}, D::Bottom, std::nullopt},
        {"right edge stays", kCross, {6, 4}, D::Right, std::nullopt},
        {"the same row wins over a nearer diagonal", kCross, {1, 4}, D::Right, P{6, 4}},
        {"the row's number far away wins over a close one off the row", kCross, {6, 4}, D::Left, P{1, 4}},
        {"no number on the row: the nearest within the cone", kCross, {1, 0}, D::Right, P{4, 2}},
        {"diagonal down within the cone", kCross, {6, 4}, D::Bottom, P{4, 2}},
        {"a number behind is never chosen", {{0, 0}, {3, 0}}, {3, 0}, D::Right, std::nullopt},
        {"outside the cone when nothing is inside", {{0, 0}, {1, 5}}, {0, 0}, D::Right, P{1, 5}},
        {"inside the cone wins over nearer outside", {{0, 0}, {1, 3}, {4, 4}}, {0, 0}, D::Right, P{4, 4}},
        {"a tie goes the same way every time", {{2, 2}, {3, 3}, {3, 1}}, {2, 2}, D::Right, P{3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyboardController::NextNumber(c.points, c.from, c.direction), c.to);
    }
    // (1,4) is third in the list, so the list's order does not decide; it is the number in both
    // the top row and the leftmost column.
    EXPECT_EQ(KeyboardController::FirstNumber(kCross), (P{1, 4}));
    EXPECT_EQ(KeyboardController::FirstNumber({}), std::nullopt);
}

struct KeyboardScene : BoardViewScene {
    KeyboardController* keyboard = nullptr;
    KeyboardScene() {
        keyboard = scene->FindController<KeyboardController>("Puzzle");
        Load(crossPuzzle());
    }
    void Press(Key key, bool shift = false) {
        services.input.keys.push_back({key, shift});
        Frames(1);
    }
    // Adds fixed and tentative strands; a removed line and one never drawn both read as 0.
    int CountBetween(P a, P b) const {
        const LineController* line = LineBetween({float(a.x), float(a.y)}, {float(b.x), float(b.y)});
        return line ? line->Count + line->TryCount : 0;
    }
};

TEST(KeyboardControllerTest, ArrowsMoveTheRingAndShiftLaysLinesThroughTheCycle) {
    KeyboardScene s;
    SceneObject* ring = s.scene->Find("Keyboard Cursor");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->ActiveInHierarchy());
    EXPECT_EQ(s.keyboard->Cursor(), std::nullopt);

    // The first key only shows the cursor; a Shift+arrow then lays nothing.
    s.Press(Key::Down, true);
    EXPECT_EQ(s.keyboard->Cursor(), (P{1, 4}));
    EXPECT_TRUE(ring->ActiveInHierarchy());
    EXPECT_EQ(s.board->UndoCount(), 0u);

    s.Press(Key::Down);
    s.Press(Key::Right);
    EXPECT_EQ(s.keyboard->Cursor(), (P{4, 2}));
    EXPECT_NEAR(ring->transform.Position().x, s.WorldOf({4, 2}).x, 1e-4f);
    EXPECT_NEAR(ring->transform.Position().y, s.WorldOf({4, 2}).y, 1e-4f);

    // None, one, two, none, as a drag cycles; the cursor stays put.
    for (int expected : {1, 2, 0, 1}) {
        s.Press(Key::Left, true);
        EXPECT_EQ(s.CountBetween({1, 2}, {4, 2}), expected);
    }
    EXPECT_EQ(s.keyboard->Cursor(), (P{4, 2}));
    // Towards a side without a neighbour: nothing.
    s.Press(Key::Right, true);
    // Only the four presses of the cycle were recorded. A plain Right from (4,2) could move to
    // (6,4) on the diagonal, but a line needs a neighbour straight along the row, so Shift+Right
    // laid nothing.
    EXPECT_EQ(s.board->UndoCount(), 4u);

    // Space arms the next arrow; a second Space disarms it.
    s.Press(Key::Left);
    s.Press(Key::Space);
    EXPECT_TRUE(s.keyboard->Armed());
    s.Press(Key::Down);
    EXPECT_FALSE(s.keyboard->Armed());
    EXPECT_EQ(s.CountBetween({1, 2}, {1, 0}), 1);
    EXPECT_EQ(s.keyboard->Cursor(), (P{1, 2}));
    // Enter arms and disarms as Space does, so the following Up is a plain move. It lays no line,
    // which leaves the one down to (1,0) as the last step for Undo.
    s.Press(Key::Enter);
    s.Press(Key::Enter);
    s.Press(Key::Up);
    EXPECT_EQ(s.keyboard->Cursor(), (P{1, 4}));
    EXPECT_EQ(s.CountBetween({1, 2}, {1, 4}), 0);

    // Undo takes a keyboard line back like a drawn one.
    ASSERT_TRUE(s.board->Undo());
    EXPECT_EQ(s.CountBetween({1, 2}, {1, 0}), 0);
}

TEST(KeyboardControllerTest, TouchOrClickHidesTheCursorAndDialogsAndTheEndFreezeIt) {
    KeyboardScene s;
    s.Press(Key::Up);
    ASSERT_TRUE(s.keyboard->Cursor());

    // A click on empty water: the cursor hides; the next key shows it where play starts.
    s.services.input.pointerPosition = s.ScreenOf({4, 4});
    s.services.input.pointerHeld = s.services.input.pointerPressed = true;
    s.Frames(1);
    s.services.input.pointerHeld = false;
    s.services.input.pointerReleased = true;
    s.Frames(1);
    EXPECT_EQ(s.keyboard->Cursor(), std::nullopt);
    EXPECT_FALSE(s.scene->Find("Keyboard Cursor")->ActiveInHierarchy());

    s.Press(Key::Down);
    s.Press(Key::Down);
    EXPECT_EQ(s.keyboard->Cursor(), (P{1, 2}));
    s.services.input.touches = {{7, TouchPhase::Began, s.ScreenOf({4, 4})}};
    s.Frames(1);
    s.services.input.touches = {{7, TouchPhase::Ended, s.ScreenOf({4, 4})}};
    s.Frames(1);
    EXPECT_EQ(s.keyboard->Cursor(), std::nullopt);

    // Under a dialog the keys do nothing.
    s.Press(Key::Down);
    s.bus->Broadcast(MediationController::TOPIC_ALERT_DIALOG_OPENED, "a message");
    s.Frames(1);
    // Both keys would have work to do here: Down leads to (1,2), and Shift+Right would join (1,4)
    // to (6,4). Only the open dialog holds them back.
    s.Press(Key::Down);
    s.Press(Key::Right, true);
    EXPECT_EQ(s.keyboard->Cursor(), (P{1, 4}));
    EXPECT_EQ(s.board->UndoCount(), 0u);
    s.bus->Broadcast(MediationController::TOPIC_ALERT_DIALOG_CLOSED);
    s.Frames(1);

    // A closed puzzle takes the cursor with it.
    s.board->DestroyPuzzle();
    s.Frames(1);
    EXPECT_EQ(s.keyboard->Cursor(), std::nullopt);
    // With the puzzle closed there is no number to start on, so even the key that normally shows
    // the cursor leaves it unset.
    s.Press(Key::Down);
    EXPECT_EQ(s.keyboard->Cursor(), std::nullopt);
}

}  // namespace
}  // namespace lumkin
