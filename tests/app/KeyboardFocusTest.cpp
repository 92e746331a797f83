#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/UiFocus.h"
#include "platform/UiLayout.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

struct FocusStep {
    const char* keys;      // script lines run before the dump
    nlohmann::json focus;  // the dump's "focus" after them
};

// The ring through the main menu, the options with their toggle and a slider, the erase question and
// back: Tab and the arrows move it in the order the widgets are laid out, wrapping at the ends; a
// dialog takes it and gives it back; a click hides it.
TEST(KeyboardFocus, RingWalksTheMenusAndComesBackAfterADialog) {
    ScriptedGame g("keyboard-focus");
    const FocusStep steps[] = {
        {"wait 3\n", nullptr},
        {"key tab\nframes 1\n", "Continue Button"},
        {"key tab\nframes 1\n", "Select World Button"},
        {"key tab\nframes 1\n", "Daily Button"},
        {"key tab\nframes 1\nkey tab\nframes 1\n", "Help Button"},
        {"key tab\nframes 1\n", "Continue Button"},
        {"key shift+tab\nframes 1\n", "Help Button"},
        {"key left\nframes 1\n", "Options Button"},
        // The options open with the ring on their first widget.
        {"key enter\nwait 1\n", "Options Back Button"},
        {"key down\nframes 1\n", "Custom Audio Toggle"},
        // The toggle lets the sliders take input: they join the ring's walk.
        {"key space\nframes 2\nkey down\nframes 1\n", "Birds Slider"},
        {"key left\nframes 1\nkey left\nframes 1\n", "Birds Slider"},
        {"key up\nframes 1\nkey up\nframes 1\n", "Options Back Button"},
        {"key up\nframes 1\n", "Reset Progress Button"},
        {"key enter\nwait 1\n", "Confirmation No"},
        {"key right\nframes 1\n", "Confirmation Yes"},
        // Escape answers no; the ring is back where it was.
        {"key back\nwait 1\n", "Reset Progress Button"},
        {"pointer down 5 5\nframes 1\npointer up 5 5\nframes 1\n", nullptr},
    };
    std::string script;
    for (const auto& step : steps) script += std::string(step.keys) + "dump\n";
    ASSERT_EQ(g.runner.RunText(script, "s"), 0) << g.err.str();
    std::istringstream lines(g.out.str());
    std::vector<nlohmann::json> dumps;
    for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(dumps.size(), std::size(steps));
    for (size_t i = 0; i < dumps.size(); ++i) EXPECT_EQ(dumps[i]["focus"], steps[i].focus) << "after step " << i;
    // The toggle turned on; the slider's knob moved down two steps; the question showed and went.
    EXPECT_EQ(dumps[10]["options"]["custom"], true);
    EXPECT_NEAR(dumps[11]["options"]["sliders"]["Birds"].get<double>(), 0.8, 1e-4);
    EXPECT_EQ(dumps[14]["dialog"]["confirmation"]["shown"], true);
    EXPECT_EQ(dumps[16]["dialog"]["confirmation"]["shown"], false);
    EXPECT_EQ(dumps[16]["progress"]["completedLevels"], dumps[0]["progress"]["completedLevels"]);
}

// The ring around the bar's buttons, the corner ones too, stays whole on the screen and around its
// button; away from the edges (the main menu's first button) it keeps its full gap.
class FocusRingOnScreen : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(FocusRingOnScreen, BarButtonsRingsStayWholeOnTheScreen) {
    const auto [width, height] = GetParam();
    ScriptedGame g("focus-ring-screen", width, height);
    Game& game = g.game;
    ScriptRunner& runner = g.runner;
    const std::ostringstream& err = g.err;
    const Camera& camera = game.services.camera;
    const auto screenRect = [&](const SceneObject& object) {
        UiPlacement placement;
        EXPECT_TRUE(PlaceUi(object, camera, placement)) << object.Name();
        return ScreenRectOf(placement);
    };
    // The ring and the widget it is on.
    const auto ringNow = [&]() {
        const SceneObject* ring = game.scene->Find("Focus Ring");
        EXPECT_TRUE(ring && ring->Parent());
        if (!ring || !ring->Parent()) return std::tuple<std::string, UiRect, UiRect>{};
        return std::tuple{ring->Parent()->Name(), screenRect(*ring), screenRect(*ring->Parent())};
    };

    ASSERT_EQ(runner.RunText("wait 3\nkey tab\nframes 1\n", "menu"), 0) << err.str();
    const auto [first, menuRing, menuButton] = ringNow();
    EXPECT_EQ(first, "Continue Button");
    UiPlacement menu;
    ASSERT_TRUE(PlaceUi(*game.scene->Find("Continue Button"), camera, menu));
    EXPECT_NEAR(menuButton.x - menuRing.x, (UiFocus::kRingGap + UiFocus::kRingWidth) * menu.canvasScale, 0.5f)
        << "the ring keeps its gap where there is room";

    ASSERT_EQ(runner.RunText("play \"The Moorland\" 1\nwait 4\n", "play"), 0) << err.str();
    std::set<std::string> ringed;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(runner.RunText("key tab\nframes 1\n", "tab"), 0) << err.str();
        const auto [name, ring, button] = ringNow();
        SCOPED_TRACE(name);
        ringed.insert(name);
        EXPECT_GE(ring.x, -0.5f);
        EXPECT_GE(ring.y, -0.5f);
        EXPECT_LE(ring.x + ring.width, float(width) + 0.5f);
        EXPECT_LE(ring.y + ring.height, float(height) + 0.5f);
        // Around the button, keeping its shape: as much ring on every side.
        EXPECT_LT(ring.x, button.x);
        EXPECT_NEAR(ring.x + ring.width - (button.x + button.width), button.x - ring.x, 0.5f);
        EXPECT_NEAR(ring.y + ring.height - (button.y + button.height), button.y - ring.y, 0.5f);
    }
    // The corners' buttons were among them.
    EXPECT_TRUE(ringed.count("Close Button") && ringed.count("Hint Button"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FocusRingOnScreen,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1280, 720}),
                         [](const auto& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
}  // namespace lumkin
