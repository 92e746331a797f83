// The level-complete panel leaves the finished board in sight: on a phone, a large phone, a
// landscape screen and a phone on its side, a tall board that would reach under the panel moves
// clear of it, whole.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>

#include "board/NumberController.h"
#include "board/PuzzleController.h"
#include "menus/LevelCompleteDialogController.h"
#include "platform/UiLayout.h"
#include "tests/app/GameTestSupport.h"
#include "tests/integration/ShippedSolution.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

// Width and height in pixels, and pixels per point (a phone on its side at 2x keeps its text readable).
class LevelCompletePanel : public ::testing::TestWithParam<std::tuple<int, int, float>> {};

TEST_P(LevelCompletePanel, CoversNoIslandOfATallBoard) {
    const auto [width, height, ratio] = GetParam();
    TempDir work("level-complete-layout");
    // 10 x 16, the tallest shape shipped: on a phone its bottom rows fall where the panel opens.
    const auto shipped = SolveShipped("Dark Forest", 118, work.path());
    if (!shipped) GTEST_SKIP() << "the puzzle archives are not built yet";
    ASSERT_FALSE(HasFailure());

    GameOptions options = ContentGameOptions(work.path(), width, height, ratio);
    Game game(options);
    std::ostringstream out, err;
    ScriptRunner runner(game, out, err);
    AddGameCommands(runner);
    game.Start();
    std::ostringstream script;
    script << "frames 2\nplay \"Dark Forest\" 118\nwait 3\n";
    for (const auto& l : shipped->solution) {
        for (int i = 0; i < l["count"].get<int>(); ++i) {
            script << "line " << l["x1"] << ' ' << l["y1"] << ' ' << l["x2"] << ' ' << l["y2"] << "\n";
        }
    }
    script << "wait 1\n";
    ASSERT_EQ(runner.RunText(script.str(), "solve"), 0) << err.str();
    auto* dialog = game.scene->FindController<LevelCompleteDialogController>("Level Complete Dialog");
    ASSERT_TRUE(dialog && dialog->IsShown());

    const Camera& camera = game.services.camera;
    UiPlacement placement;
    ASSERT_TRUE(PlaceUi(*game.scene->Find("Level Complete Dialog/Overlay"), camera, placement));
    UiRect panel = ScreenRectOf(placement);
    // The panel's face, inside the margin its shadow takes.
    const float margin = 28.0f * placement.canvasScale;
    panel = {panel.x + margin, panel.y + margin, panel.width - 2.0f * margin, panel.height - 2.0f * margin};
    auto* board = game.scene->FindController<PuzzleController>("Puzzle");
    const float radius = 0.4f * board->Owner().transform.localScale.x * camera.PixelsPerUnit();
    int islands = 0;
    for (const auto& child : board->Owner().Children()) {
        const auto* number = child->Get<NumberController>();
        if (!number) continue;
        ++islands;
        const Vec2 c = camera.WorldToScreen(child->transform.Position());
        const bool under = c.x + radius > panel.x && c.x - radius < panel.x + panel.width && c.y + radius > panel.y &&
                           c.y - radius < panel.y + panel.height;
        EXPECT_FALSE(under) << "the island at " << number->x << "," << number->y << " lies under the panel";
        EXPECT_TRUE(c.x - radius >= 0.0f && c.x + radius <= float(width) && c.y - radius >= 0.0f &&
                    c.y + radius <= float(height))
            << "the island at " << number->x << "," << number->y << " is off the screen";
    }
    EXPECT_EQ(islands, int(shipped->puzzle.points.size()));
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelCompletePanel,
                         ::testing::Values(std::tuple{540, 960, 1.0f}, std::tuple{1080, 1920, 1.0f},
                                           std::tuple{1280, 720, 1.0f}, std::tuple{1688, 780, 2.0f},
                                           std::tuple{1334, 750, 2.0f}));

}  // namespace
}  // namespace lumkin
