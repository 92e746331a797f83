#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "BoardTestSupport.h"
#include "BoardViewScene.h"
#include "board/BoardZoomController.h"
#include "board/KeyboardController.h"

namespace lumkin {
namespace {

// An 11 x 16 board, as big as the shipped ones get, with islands in two corners and the middle.
Puzzle bigPuzzle() {
    return testing::MakePuzzle(11, 16, {{0, 0, 1}, {4, 0, 1}, {10, 15, 1}, {10, 11, 1}, {5, 8, 1}});
}

struct ZoomScene : BoardViewScene {
    BoardZoomController* zoom = nullptr;
    ZoomScene() : BoardViewScene(540, 960) {
        zoom = scene->FindController<BoardZoomController>("Puzzle");
        Load(bigPuzzle());
    }
    Vec3 Position() const { return board->Owner().transform.Position(); }
    float Scale() const { return board->Owner().transform.localScale.x; }
};

TEST(BoardZoomTest, ZoomStaysBetweenTheFitAndTheSmallestBoardsIslands) {
    ZoomScene s;
    const float fit = s.board->PuzzleScale();
    const Vec3 fitted = s.Position();
    const float max = s.board->FitScaleFor(7, 10) / fit;
    ASSERT_GT(max, 1.2f);
    EXPECT_FLOAT_EQ(s.zoom->MaxZoom(), max);

    // Zoomed around a point, that point stays under the finger.
    const Vec2 at{200.0f, 500.0f};
    const Vec3 grid = s.board->Owner().transform.InverseTransformPoint(s.services.camera.ScreenToWorld(at));
    s.zoom->ZoomAround(at, 1.2f);
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 1.2f);
    EXPECT_FLOAT_EQ(s.Scale(), fit * 1.2f);
    const Vec2 still = s.ScreenOf({grid.x, grid.y});
    EXPECT_NEAR(still.x, at.x, 0.05f);
    EXPECT_NEAR(still.y, at.y, 0.05f);

    struct Case {
        float factor;
        float zoom;
    };
    for (const Case c :
         {Case{100.0f, max}, Case{0.001f, 1.0f}, Case{1.1f, 1.1f}, Case{-1.0f, 1.1f}, Case{0.5f, 1.0f}}) {
        s.zoom->ZoomAround(at, c.factor);
        EXPECT_FLOAT_EQ(s.zoom->Zoom(), c.zoom) << c.factor;
    }
    // Back at 1 the board is exactly where the fit put it, and a pan does not move it.
    EXPECT_EQ(s.Position(), fitted);
    s.zoom->PanBy({300.0f, -300.0f});
    EXPECT_EQ(s.Position(), fitted);

    // Zoomed, a pan stops where the outermost islands come within their room of the area's edges.
    s.zoom->ZoomAround({270.0f, 480.0f}, 100.0f);
    const auto area = s.board->BoardArea();
    const float room = BoardZoomController::EDGE_ROOM * s.Scale();
    s.zoom->PanBy({5000.0f, 5000.0f});
    // Dragged right and down: the left column and the top row stop inside the left and the top edge.
    EXPECT_NEAR(s.Position().x, area.min.x + room, 1e-3f);
    EXPECT_NEAR(s.WorldOf({10.0f, 15.0f}).y, area.max.y - room, 1e-3f);
    // Dragged left and up: the right column and the bottom row.
    s.zoom->PanBy({-10000.0f, -10000.0f});
    EXPECT_NEAR(s.WorldOf({10.0f, 15.0f}).x, area.max.x - room, 1e-3f);
    EXPECT_NEAR(s.Position().y, area.min.y + room, 1e-3f);
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), max);

    // The next puzzle starts at the fit; a board as small as the smallest does not zoom.
    s.board->DestroyPuzzle();
    s.Frames(1);
    s.Load(testing::MakePuzzle(7, 10, {{0, 0, 1}, {3, 0, 1}}));
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 1.0f);
    EXPECT_FLOAT_EQ(s.zoom->MaxZoom(), 1.0f);
    s.zoom->ZoomAround({270.0f, 480.0f}, 3.0f);
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 1.0f);
}

// A second finger during a drag makes it a pinch: the drag is dropped, nothing is laid or started
// while both are down, nor when they lift one after the other.
// Zoomed in, on a phone and a landscape window, every island can be brought whole into the area below
// the bar, and the view follows the keyboard's cursor there.
TEST(BoardZoomTest, EveryIslandCanBeShownWholeBelowTheBar) {
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        struct SizedScene : BoardViewScene {
            BoardZoomController* zoom = nullptr;
            KeyboardController* keyboard = nullptr;
            SizedScene(int width, int height) : BoardViewScene(width, height) {
                zoom = scene->FindController<BoardZoomController>("Puzzle");
                keyboard = scene->FindController<KeyboardController>("Puzzle");
                Load(bigPuzzle());
            }
        } s(w, h);
        const auto area = s.board->BoardArea();
        // The bar's lower edge is the area's upper one.
        ASSERT_LT(area.max.y, s.services.camera.orthographicSize);
        for (const float zoom : {1.5f, s.zoom->MaxZoom()}) {
            s.zoom->ResetZoom();
            s.zoom->ZoomAround({w * 0.5f, h * 0.5f}, zoom);
            const float room = BoardZoomController::EDGE_ROOM * s.board->Owner().transform.localScale.x;
            for (const auto& p : s.board->CurrentPuzzle().points) {
                SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
                // From each corner the board can be panned to, the cursor's reveal shows the island.
                for (const Vec2 corner : {Vec2{1e4f, 1e4f}, Vec2{-1e4f, 1e4f}, Vec2{1e4f, -1e4f}, Vec2{-1e4f, -1e4f}}) {
                    s.zoom->PanBy(corner);
                    s.zoom->Reveal({float(p.x), float(p.y)});
                    const Vec3 now = s.WorldOf({float(p.x), float(p.y)});
                    EXPECT_GE(now.x, area.min.x + room - 1e-3f);
                    EXPECT_LE(now.x, area.max.x - room + 1e-3f);
                    EXPECT_GE(now.y, area.min.y + room - 1e-3f);
                    EXPECT_LE(now.y, area.max.y - room + 1e-3f);
                }
            }
            // The keyboard's cursor, walked across the board from a far corner, is always in view.
            s.zoom->PanBy({1e4f, -1e4f});
            for (const Key key : {Key::Down, Key::Down, Key::Down, Key::Left, Key::Down, Key::Left, Key::Up}) {
                s.services.input.keys.push_back({key, false});
                s.Frames(1);
                const auto cursor = s.keyboard->Cursor();
                ASSERT_TRUE(cursor.has_value());
                const Vec3 now = s.WorldOf({float(cursor->x), float(cursor->y)});
                EXPECT_GE(now.x, area.min.x + room - 1e-3f);
                EXPECT_LE(now.x, area.max.x - room + 1e-3f);
                EXPECT_GE(now.y, area.min.y + room - 1e-3f);
                EXPECT_LE(now.y, area.max.y - room + 1e-3f);
            }
        }
    }
}

TEST(BoardZoomTest, APinchStartedDuringADragLaysNothing) {
    ZoomScene s;
    auto& input = s.services.input;
    const Vec2 start = s.ScreenOf({0, 0});
    const Vec2 far = s.ScreenOf({7, 8});
    input.touches = {{1, TouchPhase::Began, start}};
    s.Frames(1);
    input.touches = {{1, TouchPhase::Moved, s.ScreenOf({2, 0})}};
    s.Frames(1);
    ASSERT_NE(s.touch->EndNumber(), nullptr);
    input.touches = {{1, TouchPhase::Stationary, s.ScreenOf({2, 0})}, {2, TouchPhase::Began, far}};
    s.Frames(1);
    EXPECT_FALSE(s.touch->IsDragging());
    for (int i = 1; i <= 5; ++i) {
        input.touches = {{1, TouchPhase::Moved, s.ScreenOf({2, 0}) - Vec2{4.0f * float(i), 0.0f}},
                         {2, TouchPhase::Moved, far + Vec2{4.0f * float(i), 0.0f}}};
        s.Frames(1);
        EXPECT_FALSE(s.touch->IsDragging());
    }
    EXPECT_GT(s.zoom->Zoom(), 1.0f);
    input.touches = {{1, TouchPhase::Stationary, s.ScreenOf({4, 0})}, {2, TouchPhase::Ended, far}};
    s.Frames(1);
    input.touches = {{1, TouchPhase::Moved, s.ScreenOf({4, 0})}};
    s.Frames(1);
    input.touches = {{1, TouchPhase::Ended, s.ScreenOf({4, 0})}};
    s.Frames(1);
    EXPECT_EQ(s.board->UndoCount(), 0u);
    EXPECT_EQ(s.LineBetween({0, 0}, {4, 0}), nullptr);
    // One finger still lays lines on the zoomed board.
    const Vec2 from = s.ScreenOf({0, 0});
    input.touches = {{3, TouchPhase::Began, from}};
    s.Frames(1);
    input.touches = {{3, TouchPhase::Moved, s.ScreenOf({2, 0})}};
    s.Frames(1);
    input.touches = {{3, TouchPhase::Ended, s.ScreenOf({2, 0})}};
    s.Frames(1);
    EXPECT_NE(s.LineBetween({0, 0}, {4, 0}), nullptr);
}

TEST(BoardZoomTest, DoubleTapOnWaterTogglesBetweenFitAndZoom) {
    ZoomScene s;
    auto& input = s.services.input;
    auto tap = [&](Vec2 at) {
        input.touches = {{9, TouchPhase::Began, at}};
        s.Frames(1);
        input.touches = {{9, TouchPhase::Ended, at}};
        s.Frames(1);
    };
    const Vec2 water = s.ScreenOf({7, 4});
    tap(water);
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 1.0f);
    tap(water);
    EXPECT_GT(s.zoom->Zoom(), 1.0f);
    tap(water);
    tap(water);
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 1.0f);
    // On a number the taps are the number's.
    const Vec2 island = s.ScreenOf({5, 8});
    tap(island);
    tap(island);
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 1.0f);
    // Two taps far apart are two taps.
    tap(water);
    tap(water + Vec2{200.0f, 0.0f});
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 1.0f);
}

}  // namespace
}  // namespace lumkin
