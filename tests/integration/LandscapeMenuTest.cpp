// On a landscape screen the main menu and its overlay menus stand in a column beside the jar: no
// button, the title or an overlay's panel reaches over the glass. A phone on its side keeps the menu
// there too.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>

#include "menus/MenuController.h"
#include "platform/UiLayout.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

// Width and height in pixels, and pixels per point: a phone on its side at 2x or 3x has a short canvas.
class LandscapeMenu : public ::testing::TestWithParam<std::tuple<int, int, float>> {};

TEST_P(LandscapeMenu, StandsBesideTheJar) {
    const auto [width, height, ratio] = GetParam();
    TempDir data("landscape-menu");
    GameOptions options = ContentGameOptions(data.path(), width, height, ratio);
    Game game(options);
    std::ostringstream out, err;
    ScriptRunner runner(game, out, err);
    AddGameCommands(runner);
    game.Start();
    ASSERT_EQ(runner.RunText("wait 3\n", "menu"), 0) << err.str();

    const Camera& camera = game.services.camera;
    const SceneObject* jar = game.scene->Find("Jar");
    ASSERT_TRUE(jar);
    // The glass picture is 9.8 world units wide at the jar's scale of 1.
    const float glassLeft =
        camera.WorldToScreen(jar->transform.Position()).x - 4.9f * jar->transform.localScale.x * camera.PixelsPerUnit();
    EXPECT_GT(glassLeft, 0.4f * float(width)) << "the jar stands in the right part of the screen";
    auto rightEdge = [&](const char* path) {
        const SceneObject* object = game.scene->Find(path);
        UiPlacement placement;
        if (!object || !PlaceUi(*object, camera, placement)) {
            ADD_FAILURE() << path << " is not laid out";
            return 0.0f;
        }
        const UiRect r = ScreenRectOf(placement);
        EXPECT_GT(r.x, 0.0f) << path << " is cut at the screen's left";
        return r.x + r.width;
    };
    for (const char* name :
         {"Title", "Continue Button", "Select World Button", "Daily Button", "Options Button", "Help Button"}) {
        EXPECT_LT(rightEdge((std::string("Menu/Main Menu/SafeArea/") + name).c_str()), glassLeft) << name;
    }
    // On a phone on its side an overlay takes the screen in two columns, over the jar (ReadableTextTest
    // looks at those); on a taller landscape screen it stands beside it.
    if (ratio > 1.0f) return;
    ASSERT_EQ(runner.RunText("press \"Select World Button\"\nwait 1\n", "worlds"), 0) << err.str();
    const SceneObject* back = game.scene->Find("World Back Button");
    ASSERT_TRUE(back && back->Parent());
    UiPlacement panel;
    ASSERT_TRUE(PlaceUi(*back->Parent(), camera, panel));
    const UiRect r = ScreenRectOf(panel);
    EXPECT_LT(r.x + r.width, glassLeft) << "the world menu covers the jar";
}

INSTANTIATE_TEST_SUITE_P(Screens, LandscapeMenu,
                         ::testing::Values(std::tuple{1280, 720, 1.0f}, std::tuple{1024, 768, 1.0f},
                                           std::tuple{1688, 780, 2.0f}, std::tuple{1334, 750, 2.0f},
                                           std::tuple{2220, 1080, 3.0f}));

}  // namespace
}  // namespace lumkin
