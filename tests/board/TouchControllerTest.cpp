#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "BoardViewScene.h"
#include "platform/Ui.h"
#include "platform/Views.h"

namespace lumkin {
namespace {

// 7 x 5 grid:      (1,4)=1 ---------------- (6,4)=1
//                    |
//                  (1,2)=3 ------ (4,2)=3
//                    |
//                  (1,0)=1
// (6,4) has only a left neighbour; (1,2) has no left neighbour.
Puzzle crossPuzzle() {
    Puzzle p;
    p.width = 7;
    p.height = 5;
    p.points = {{1, 2, 3}, {4, 2, 3}, {1, 4, 1}, {1, 0, 1}, {6, 4, 1}};
    return p;
}

// A square screen of 1024 pixels: every whole pixel is an exact world position (102.4 pixels a world
// unit), so a path of equal pixel offsets is an exact diagonal.
constexpr int kScreen = 1024;
constexpr float kPixelsPerUnit = kScreen / 10.0f;

struct Step {
    enum Kind { Down, Move, Wait, Up } kind;
    Vec2 offset{};  // pixels from the touch-down point, x right and y up
    float seconds = 0.0f;
};

struct PathCase {
    std::string name;
    Vec2 start;  // grid position of the touch-down
    std::vector<Step> steps;
    std::optional<std::pair<Vec2, Vec2>> line;  // the line the release gives, if any
};

Step down() {
    return {Step::Down};
}
// World units, rounded to whole pixels.
Step move(float dx, float dy) {
    return {Step::Move, {std::round(dx * kPixelsPerUnit), std::round(dy * kPixelsPerUnit)}};
}
Step wait(float seconds) {
    return {Step::Wait, {}, seconds};
}
Step up() {
    return {Step::Up};
}

// Plays a path with the pointer or with one finger; the position stays where the last step put it.
void play(BoardViewScene& s, const PathCase& c, bool finger) {
    const Vec2 exact = s.ScreenOf(c.start);
    const Vec2 origin{std::round(exact.x), std::round(exact.y)};
    Vec2 at = origin;
    auto& input = s.services.input;
    for (const Step& step : c.steps) {
        if (step.kind == Step::Move) at = {origin.x + step.offset.x, origin.y - step.offset.y};
        switch (step.kind) {
            case Step::Down:
                if (finger) {
                    input.touches = {{1, TouchPhase::Began, at}};
                } else {
                    input.pointerPosition = at;
                    input.pointerHeld = input.pointerPressed = true;
                }
                s.Frames(1);
                break;
            case Step::Move:
                if (finger) {
                    input.touches = {{1, TouchPhase::Moved, at}};
                } else {
                    input.pointerPosition = at;
                }
                s.Frames(1);
                break;
            case Step::Wait:
                // A finger that stays still is stationary; a held pointer keeps reporting moves.
                s.Frames(int(step.seconds * 60.0f + 0.5f));
                break;
            case Step::Up:
                if (finger) {
                    input.touches = {{1, TouchPhase::Ended, at}};
                } else {
                    input.pointerHeld = false;
                    input.pointerReleased = true;
                }
                s.Frames(1);
                input.touches.clear();
                break;
        }
    }
}

std::vector<PathCase> pathCases() {
    return {
        {"flick right picks the right neighbour", {1, 2}, {down(), move(0.15f, 0.0f), up()}, {{{1, 2}, {4, 2}}}},
        {"flick down picks the bottom neighbour", {1, 2}, {down(), move(0.02f, -0.15f), up()}, {{{1, 2}, {1, 0}}}},
        {"small flick stays in the dead zone", {1, 2}, {down(), move(0.09f, 0.05f), up()}, std::nullopt},
        {"exact diagonal flick picks nothing", {1, 2}, {down(), move(0.3f, 0.3f), up()}, std::nullopt},
        {"exact diagonal flick down-left picks nothing", {1, 2}, {down(), move(-0.4f, -0.4f), up()}, std::nullopt},
        {"late move inside half a unit of the number picks nothing",
         {1, 2},
         {down(), wait(1.0f), move(0.45f, 0.0f), up()},
         std::nullopt},
        {"late move half a unit from the number picks it",
         {1, 2},
         {down(), wait(1.0f), move(0.56f, 0.0f), up()},
         {{{1, 2}, {4, 2}}}},
        {"towards a side without neighbour picks nothing", {1, 2}, {down(), move(-0.3f, 0.0f), up()}, std::nullopt},
        {"straight down from a number with only a left neighbour picks nothing",
         {6, 4},
         {down(), wait(1.0f), move(0.0f, -0.8f), up()},
         std::nullopt},
        {"mostly left from that number picks its left neighbour",
         {6, 4},
         {down(), wait(1.0f), move(-0.8f, -0.3f), up()},
         {{{6, 4}, {1, 4}}}},
        {"moving back into the dead zone drops the target",
         {1, 2},
         {down(), move(0.3f, 0.0f), move(0.0f, 0.0f), up()},
         std::nullopt},
        {"a touch beside a number starts the drag from it",
         {0.4f, 2.1f},
         {down(), move(0.0f, 0.2f), up()},
         {{{1, 2}, {1, 4}}}},
        {"a touch on empty space starts nothing", {3, 4}, {down(), move(0.3f, 0.0f), up()}, std::nullopt},
    };
}

TEST(TouchControllerTest, PointerAndFingerPathsGiveTheirLines) {
    for (const bool finger : {false, true}) {
        for (const auto& c : pathCases()) {
            SCOPED_TRACE(c.name + (finger ? " (finger)" : " (pointer)"));
            BoardViewScene s(kScreen, kScreen);
            s.Load(crossPuzzle());
            play(s, c, finger);
            s.Frames(1);
            int lines = 0;
            for (const auto& [x, column] : s.board->Lines()) {
                for (const auto& [y, list] : column) lines += int(list.size());
            }
            if (c.line) {
                LineController* line = s.LineBetween(c.line->first, c.line->second);
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(line->Count, 1);
                EXPECT_EQ(line->From, c.line->first);
                EXPECT_EQ(lines, 2);  // listed under both ends, and no other line
            } else {
                EXPECT_EQ(lines, 0);
            }
            EXPECT_FALSE(s.touch->IsDragging());
            EXPECT_FALSE(s.scene->Find("SourceHighlight")->Get<Light2D>()->enabled);
            EXPECT_FALSE(s.scene->Find("TargetHighlight")->Get<Light2D>()->enabled);
            EXPECT_EQ(s.scene->Find("LineHighlight"), nullptr);
        }
    }
}

TEST(TouchControllerTest, DirectionNeedsAClearWinnerOutsideTheDeadZone) {
    using D = Direction;
    const std::vector<D> all{D::Top, D::Right, D::Bottom, D::Left};
    struct Case {
        float dx, dy, deadZone;
        std::vector<D> possible;
        std::optional<D> chosen;
    };
    const Case cases[] = {
        {0.09f, -0.09f, 0.1f, all, std::nullopt},  // inside the dead zone
        {0.1f, 0.0f, 0.1f, all, D::Right},         // on its edge counts as out
        {0.3f, 0.09f, 0.1f, all, D::Right},        // one axis out is enough
        {0.2f, 0.2f, 0.1f, all, std::nullopt},     // diagonal
        {-0.2f, -0.2f, 0.1f, all, std::nullopt},
        {0.7f, -0.7f, 0.5f, all, std::nullopt},  // late diagonal
        {0.0f, -0.6f, 0.5f, {D::Left}, std::nullopt},
        {-0.6f, -0.2f, 0.5f, {D::Left}, D::Left},
        {0.6f, 0.1f, 0.5f, {D::Top}, std::nullopt},  // the dominant side has no neighbour
        {0.1f, 0.6f, 0.5f, {D::Top, D::Right}, D::Top},
        {-0.05f, -0.2f, 0.1f, {D::Bottom}, D::Bottom},
    };
    for (const auto& c : cases) {
        D chosen = D::Top;
        const bool picked = TouchController::ChooseDirection(c.dx, c.dy, c.deadZone, c.possible, chosen);
        EXPECT_EQ(picked, c.chosen.has_value()) << c.dx << ", " << c.dy;
        if (picked && c.chosen) {
            EXPECT_EQ(chosen, *c.chosen) << c.dx << ", " << c.dy;
        }
    }
}

TEST(TouchControllerTest, LightsFollowTheDragAndTheBarSpansThePair) {
    BoardViewScene s;
    s.Load(crossPuzzle());
    auto& input = s.services.input;
    const Vec3 start = s.WorldOf({1, 2});
    input.pointerPosition = s.ScreenOfWorld(start);
    input.pointerHeld = input.pointerPressed = true;
    s.Frames(1);
    auto* source = s.scene->Find("SourceHighlight")->Get<Light2D>();
    auto* target = s.scene->Find("TargetHighlight")->Get<Light2D>();
    EXPECT_TRUE(source->enabled);
    EXPECT_FALSE(target->enabled);
    EXPECT_NEAR(Distance(source->Owner().transform.Position(), start), 0.0f, 1e-4f);

    input.pointerPosition = s.ScreenOfWorld(start + Vec3{0.0f, 0.2f, 0.0f});
    s.Frames(1);
    EXPECT_TRUE(target->enabled);
    const Vec3 top = s.WorldOf({1, 4});
    EXPECT_NEAR(Distance(target->Owner().transform.Position(), top), 0.0f, 1e-4f);
    SceneObject* bar = s.scene->Find("LineHighlight");
    ASSERT_NE(bar, nullptr);
    const auto& shape = bar->Get<Light2D>()->shapePath;
    ASSERT_EQ(shape.size(), 4u);
    // Vertical: the upper end first, 0.1 world units to either side.
    EXPECT_NEAR(shape[0].x, top.x + 0.1f, 1e-4f);
    EXPECT_NEAR(shape[0].y, top.y, 1e-4f);
    EXPECT_NEAR(shape[1].x, top.x - 0.1f, 1e-4f);
    EXPECT_NEAR(shape[2].x, start.x - 0.1f, 1e-4f);
    EXPECT_NEAR(shape[2].y, start.y, 1e-4f);
    EXPECT_NEAR(shape[3].x, start.x + 0.1f, 1e-4f);

    // Back into the dead zone: the target and the bar go, the source stays.
    input.pointerPosition = s.ScreenOfWorld(start);
    s.Frames(2);
    EXPECT_TRUE(source->enabled);
    EXPECT_FALSE(target->enabled);
    EXPECT_EQ(s.scene->Find("LineHighlight"), nullptr);
    EXPECT_GT(s.touch->LastInputTime, 0.0f);
}

TEST(TouchControllerTest, InputIsFrozenWhileADialogIsOpen) {
    BoardViewScene s;
    s.Load(crossPuzzle());
    auto& input = s.services.input;
    const Vec3 start = s.WorldOf({1, 2});

    // A drag in progress when the dialog opens keeps its lights; nothing reacts until it closes.
    input.pointerPosition = s.ScreenOfWorld(start);
    input.pointerHeld = input.pointerPressed = true;
    s.Frames(1);
    input.pointerPosition = s.ScreenOfWorld(start + Vec3{0.2f, 0.0f, 0.0f});
    s.Frames(1);
    s.bus->Broadcast(MediationController::TOPIC_ALERT_DIALOG_OPENED, "a message");
    ASSERT_TRUE(s.dialogs->IsDialogOpen());
    const float lastInput = s.touch->LastInputTime;
    input.pointerHeld = false;
    input.pointerReleased = true;
    s.Frames(30);
    EXPECT_EQ(s.LineBetween({1, 2}, {4, 2}), nullptr);
    EXPECT_TRUE(s.touch->IsDragging());
    EXPECT_TRUE(s.scene->Find("SourceHighlight")->Get<Light2D>()->enabled);
    EXPECT_TRUE(s.scene->Find("TargetHighlight")->Get<Light2D>()->enabled);
    EXPECT_EQ(s.touch->LastInputTime, lastInput);

    // A whole new drag while the dialog is open does nothing either.
    input.pointerPosition = s.ScreenOfWorld(s.WorldOf({1, 4}));
    input.pointerHeld = input.pointerPressed = true;
    s.Frames(1);
    input.pointerPosition = s.ScreenOfWorld(s.WorldOf({1, 2}));
    s.Frames(1);
    input.pointerHeld = false;
    input.pointerReleased = true;
    s.Frames(1);
    EXPECT_EQ(s.LineBetween({1, 4}, {1, 2}), nullptr);

    // Once it closes, the next release ends the old drag with its target.
    s.bus->Broadcast(MediationController::TOPIC_ALERT_DIALOG_CLOSED);
    input.pointerReleased = true;
    s.Frames(1);
    EXPECT_NE(s.LineBetween({1, 2}, {4, 2}), nullptr);
    EXPECT_FALSE(s.touch->IsDragging());
}

// The pointer ends a drag by being up, not by the frame it went up: a release missed while a dialog
// was open ends the drag as soon as input is back; a second finger on the screen drops a finger's.
TEST(TouchControllerTest, ADragEndsWhenThePointerIsUpWithoutAReleaseEdge) {
    {
        BoardViewScene s;
        s.Load(crossPuzzle());
        auto& input = s.services.input;
        input.pointerPosition = s.ScreenOf({1, 2});
        input.pointerHeld = input.pointerPressed = true;
        s.Frames(1);
        input.pointerPosition = s.ScreenOfWorld(s.WorldOf({1, 2}) + Vec3{0.2f, 0.0f, 0.0f});
        s.Frames(1);
        s.bus->Broadcast(MediationController::TOPIC_ALERT_DIALOG_OPENED, "a message");
        input.pointerHeld = false;
        input.pointerReleased = true;
        s.Frames(2);
        s.bus->Broadcast(MediationController::TOPIC_ALERT_DIALOG_CLOSED);
        s.Frames(1);
        EXPECT_NE(s.LineBetween({1, 2}, {4, 2}), nullptr);
        EXPECT_FALSE(s.touch->IsDragging());
        EXPECT_FALSE(s.scene->Find("SourceHighlight")->Get<Light2D>()->enabled);
        EXPECT_FALSE(s.scene->Find("TargetHighlight")->Get<Light2D>()->enabled);
        EXPECT_EQ(s.scene->Find("LineHighlight"), nullptr);
    }
    {
        BoardViewScene s;
        s.Load(crossPuzzle());
        auto& input = s.services.input;
        const Vec2 at = s.ScreenOf({1, 2});
        input.touches = {{1, TouchPhase::Began, at}};
        s.Frames(1);
        input.touches = {{1, TouchPhase::Moved, s.ScreenOfWorld(s.WorldOf({1, 2}) + Vec3{0.0f, 0.2f, 0.0f})}};
        s.Frames(1);
        ASSERT_NE(s.touch->EndNumber(), nullptr);
        input.touches.push_back({2, TouchPhase::Began, at});
        s.Frames(1);
        EXPECT_EQ(s.LineBetween({1, 2}, {1, 4}), nullptr);
        EXPECT_FALSE(s.touch->IsDragging());
        // Lifting the second finger and then the first starts and lays nothing either.
        input.touches = {{1, TouchPhase::Moved, s.ScreenOfWorld(s.WorldOf({1, 2}) + Vec3{0.0f, 0.8f, 0.0f})},
                         {2, TouchPhase::Ended, at}};
        s.Frames(1);
        input.touches = {{1, TouchPhase::Ended, s.ScreenOfWorld(s.WorldOf({1, 2}) + Vec3{0.0f, 0.8f, 0.0f})}};
        s.Frames(1);
        EXPECT_EQ(s.LineBetween({1, 2}, {1, 4}), nullptr);
        EXPECT_EQ(s.board->UndoCount(), 0u);
    }
}

TEST(TouchControllerTest, ADragWhosePuzzleWasClosedEndsQuietly) {
    BoardViewScene s;
    s.Load(crossPuzzle());
    auto& input = s.services.input;
    input.pointerPosition = s.ScreenOf({1, 2});
    input.pointerHeld = input.pointerPressed = true;
    s.Frames(1);
    input.pointerPosition = s.ScreenOfWorld(s.WorldOf({1, 2}) + Vec3{0.2f, 0.0f, 0.0f});
    s.Frames(1);
    ASSERT_TRUE(s.touch->IsDragging());
    s.board->DestroyPuzzle();
    s.Frames(2);
    // Another puzzle comes while the finger is still down: the old drag is dropped, not continued.
    s.Load(crossPuzzle());
    s.Frames(1);
    input.pointerHeld = false;
    input.pointerReleased = true;
    s.Frames(1);
    for (const auto& [x, column] : s.board->Lines()) {
        for (const auto& [y, list] : column) EXPECT_TRUE(list.empty());
    }
}

TEST(TouchControllerTest, ATouchOnBlockingUiStartsNoDragButSlidingOntoTheBoardDoes) {
    BoardViewScene s;
    s.Load(crossPuzzle());
    // A full-screen panel that blocks input, as a bar or a panel over the board would.
    auto& canvas = s.scene->Create("Test Canvas");
    canvas.Add<Canvas>();
    auto& panel = s.scene->Create("Panel", &canvas);
    auto& rect = panel.Add<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    panel.Add<UiImage>();
    auto& input = s.services.input;
    input.pointerPosition = s.ScreenOf({1, 2});
    input.pointerHeld = input.pointerPressed = true;
    s.Frames(1);
    EXPECT_FALSE(s.touch->IsDragging());
    EXPECT_FALSE(s.scene->Find("SourceHighlight")->Get<Light2D>()->enabled);
    // The panel goes while the button is held: the next held frame starts the drag on the board.
    panel.SetActive(false);
    s.Frames(1);
    EXPECT_TRUE(s.touch->IsDragging());
}

}  // namespace
}  // namespace lumkin

namespace lumkin {
namespace {

// The screen changes under a held finger (a window made narrower, a phone turned): the board is fitted
// again and the drag goes on from where its number now is, its glow with it.
TEST(TouchControllerTest, ADragGoesOnFromItsNumberWhenTheBoardIsFittedAgain) {
    BoardViewScene s;
    s.Load(crossPuzzle());
    auto& input = s.services.input;
    input.pointerPosition = s.ScreenOf({1, 2});
    input.pointerHeld = input.pointerPressed = true;
    s.Frames(1);
    s.Frames(30);  // past the flick time: directions now count from the number's centre
    s.services.camera.SetScreenSize(kScreen / 4, kScreen);
    s.Frames(1);
    // The finger is now where the number is drawn, a hair to the right: no neighbour is meant yet.
    input.pointerPosition = s.ScreenOfWorld(s.WorldOf({1, 2}) + Vec3{0.1f, 0.0f, 0.0f});
    s.Frames(1);
    EXPECT_EQ(s.touch->EndNumber(), nullptr);
    const Vec3 glow = s.scene->Find("SourceHighlight")->transform.Position();
    EXPECT_NEAR(glow.x, s.WorldOf({1, 2}).x, 1e-4);
    EXPECT_NEAR(glow.y, s.WorldOf({1, 2}).y, 1e-4);
    // Half a unit up from it picks the top neighbour, as before the change.
    input.pointerPosition = s.ScreenOfWorld(s.WorldOf({1, 2}) + Vec3{0.0f, 0.6f, 0.0f});
    s.Frames(1);
    input.pointerHeld = false;
    input.pointerReleased = true;
    s.Frames(1);
    EXPECT_NE(s.LineBetween({1, 2}, {1, 4}), nullptr);
    EXPECT_EQ(s.LineBetween({1, 2}, {4, 2}), nullptr);
}

}  // namespace
}  // namespace lumkin
