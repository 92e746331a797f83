#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

}  // namespace
}  // namespace lumkin
