// The world's landscape behind the game: night falls over five seconds when a puzzle starts and day
// returns when it ends, a new world swaps both pictures at once, and both cover the view.

#include <gtest/gtest.h>

#include <cmath>

#include "board/PuzzleController.h"
#include "platform/Views.h"
#include "scenery/BackgroundController.h"
#include "shell/ProgressController.h"
#include "tests/TestSupport.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

struct BackgroundGame : ScriptedGame {
    BackgroundGame() : ScriptedGame("background") {
        background = game.scene->FindController<BackgroundController>("Background");
        day = game.scene->Find("Background/Day")->Get<SpriteView>();
        night = game.scene->Find("Background/Night")->Get<SpriteView>();
        board = game.scene->FindController<PuzzleController>("Puzzle");
        progress = game.scene->FindController<ProgressController>("State");
    }
    void seconds(float s) { runner.RunFrames(int(s * 60.0f + 0.5f)); }
    BackgroundController* background;
    SpriteView* day;
    SpriteView* night;
    PuzzleController* board;
    ProgressController* progress;
};

TEST(BackgroundTest, NightFallsInPlayAndDayReturnsFromWhereItWas) {
    BackgroundGame g;
    g.seconds(0.1f);
    EXPECT_EQ(g.day->sprite, "Images/Environments/meadow-day");
    EXPECT_EQ(g.night->sprite, "Images/Environments/meadow-night");
    EXPECT_FLOAT_EQ(g.background->DayAlpha(), 1.0f);
    ASSERT_EQ(g.runner.RunText("play \"The Moorland\" 0\n", "s"), 0);
    g.seconds(0.05f);
    EXPECT_EQ(g.day->sprite, "Images/Environments/moorland-day") << "the new world at once, without a fade";
    g.seconds(1.2f);
    // A quarter of the way: the day is fading and the night (its moon) not yet in sight.
    EXPECT_NEAR(g.day->color.a, 0.5f, 0.05f);
    EXPECT_EQ(g.night->color.a, 0.0f);
    g.seconds(1.25f);
    EXPECT_NEAR(g.background->DayAlpha(), 0.5f, 0.02f);
    EXPECT_TRUE(g.night->enabled);
    EXPECT_LT(g.day->color.a, 0.05f);
    EXPECT_LT(g.night->color.a, 0.05f);
    g.board->DestroyPuzzle();
    g.seconds(1.0f);
    EXPECT_NEAR(g.background->DayAlpha(), 0.7f, 0.02f) << "day comes back from the alpha reached";
    g.seconds(1.6f);
    EXPECT_FLOAT_EQ(g.background->DayAlpha(), 1.0f);
    EXPECT_FALSE(g.night->enabled);

    ASSERT_EQ(g.runner.RunText("play \"Dark Forest\" 0\n", "s"), 0);
    g.seconds(3.75f);
    // Three quarters: the day (its sun) gone, the night coming in.
    EXPECT_EQ(g.day->color.a, 0.0f);
    EXPECT_NEAR(g.night->color.a, 0.5f, 0.05f);
    g.seconds(1.35f);
    EXPECT_FLOAT_EQ(g.background->DayAlpha(), 0.0f);
    EXPECT_FALSE(g.day->enabled);
    EXPECT_EQ(g.night->color.a, 1.0f);
}

TEST(BackgroundTest, BothPicturesCoverTheViewAtEveryShape) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 720}, std::pair{900, 2100}, std::pair{2100, 900}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        BackgroundGame g;
        g.game.services.camera.SetScreenSize(w, h);
        g.seconds(0.1f);
        const Camera& camera = g.game.services.camera;
        for (const SpriteView* view : {g.day, g.night}) {
            const Vec3 scale = view->Owner().transform.WorldScale();
            const float viewHeight = 2.0f * camera.orthographicSize;
            EXPECT_GE(view->size.y * scale.y, viewHeight - 1e-3f);
            EXPECT_GE(view->size.x * scale.x, viewHeight * camera.Aspect() - 1e-3f);
            EXPECT_NEAR(view->size.x / view->size.y, 1.0f, 1e-4f) << "not stretched";
        }
    }
}

}  // namespace
}  // namespace lumkin
