// The widget gallery played by scripts through real pointer events: each runner command works its
// widget as a player would, and an open dialog keeps every press from what lies beneath it.

#include <gtest/gtest.h>

#include <sstream>

#include "app/Game.h"
#include "app/GameCommands.h"
#include "app/ScriptRunner.h"
#include "platform/Widgets.h"
#include "tests/TestSupport.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

// A started game showing the widget gallery, with a script runner that has the game commands
// registered.
struct Gallery {
    Gallery() : data("gallery"), game(options(data.path())), runner(game, out, err) {
        AddGameCommands(runner);
        game.Start();
    }
    // Static because the constructor calls it to build the game, before the members after it
    // exist.
    static GameOptions options(const std::filesystem::path& dir) {
        GameOptions o = ContentGameOptions(dir);
        o.gallery = true;
        return o;
    }
    // The gallery's own status line, such as "Switch off · Level 40 · Presses 0 · Link -". The
    // tests read the effect of an action from it instead of looking inside the widgets.
    std::string status() { return game.scene->Find("Gallery Status")->Get<UiText>()->text; }
    // The result is dereferenced without a check, so the name must be that of an object in the
    // scene.
    SceneObject& find(const char* name) { return *game.scene->Find(name); }

    // The order of these members matters: the game is built on the folder, and the runner on the
    // game and both streams. They are destroyed in reverse.
    TempDir data;
    Game game;
    std::ostringstream out, err;
    ScriptRunner runner;
};

TEST(WidgetGalleryTest, RunnerCommandsWorkEachWidget) {
    struct Case {
        const char* script;
        const char* status;
    };
    for (const Case& c : std::vector<Case>{
             {"frames 2\ntoggle \"Gallery Toggle\" on\n", "Switch on · Level 40 · Presses 0 · Link -"},
             {"frames 2\ntoggle \"Gallery Toggle\" off\n", "Switch off · Level 40 · Presses 0 · Link -"},
             {"frames 2\nslider \"Gallery Slider\" 0.75\n", "Switch off · Level 75 · Presses 0 · Link -"},
             {"frames 2\nslider \"Gallery Slider\" 0\n", "Switch off · Level 0 · Presses 0 · Link -"},
             {"frames 2\nlink \"Gallery Text\" credits\n", "Switch off · Level 40 · Presses 0 · Link credits"},
             {"frames 2\nscroll \"Gallery Scroll\" 200\nframes 30\n", "Switch off · Level 40 · Presses 0 · Link -"},
         }) {
        // A new gallery for each case brings back the defaults, switch off and level 40. "toggle
        // off" on a switch that is already off leaves it off, so the command sets a state and does
        // not flip it. A slider value is a fraction, so 0.75 shows as level 75.
        Gallery g;
        ASSERT_EQ(g.runner.RunText(c.script, "s"), 0) << c.script << g.err.str();
        EXPECT_EQ(g.status(), c.status) << c.script;
    }
}

TEST(WidgetGalleryTest, ADragFromAButtonInsideThePageScrollsAndPressesNothing) {
    Gallery g;
    g.runner.RunFrames(2);
    auto& scroll = *g.find("Gallery Scroll").Get<UiScrollView>();
    g.runner.RunText("scroll \"Gallery Scroll\" 700\nframes 30\n", "s");  // to the end
    ASSERT_GT(scroll.ScrollPosition(), 0.0f);
    // Taken after the page was scrolled to its end, so that there is room to move back.
    const float before = scroll.ScrollPosition();

    const Vec2 onButton = g.runner.centreOf(g.find("Gallery Scroll Button"));
    // The press starts on the button and moves 30 along y, and the position must fall. The scroll
    // view has to take the gesture over from the button.
    g.runner.drag(onButton, onButton + Vec2{0, 30}, 6);  // the finger pulls the page back down
    g.runner.RunFrames(30);
    EXPECT_LT(scroll.ScrollPosition(), before);
    EXPECT_NE(g.status().find("Presses 0"), std::string::npos) << g.status();

    // The drag moved the page, so the button's centre is worked out again. This plain click shows
    // that the button does work and that the count stayed at 0 because of the drag.
    g.runner.click(g.runner.centreOf(g.find("Gallery Scroll Button")));
    EXPECT_NE(g.status().find("Presses 1"), std::string::npos) << g.status();
}

TEST(WidgetGalleryTest, AnOpenDialogTakesEveryPressOverlaysIncluded) {
    Gallery g;
    ASSERT_EQ(g.runner.RunText("frames 2\npress \"Gallery Open Overlay\"\nframes 2\n"
                               "press \"Gallery Open Dialog\"\nframes 2\n",
                               "s"),
              0)
        << g.err.str();
    ASSERT_TRUE(g.find("Gallery Dialog").ActiveSelf());
    // Presses where the overlay's back button and the gallery's button lie reach neither.
    g.runner.click(g.runner.centreOf(g.find("Gallery Overlay Back")));
    // click sends the pointer to a point whatever lies on top, while the "press" command would
    // refuse a covered button and stop the script.
    g.runner.click(g.runner.centreOf(g.find("Gallery Button")));
    // The overlay being open still shows that its back button was not reached.
    EXPECT_TRUE(g.find("Gallery Overlay").ActiveSelf());
    EXPECT_NE(g.status().find("Presses 0"), std::string::npos) << g.status();

    g.runner.click(g.runner.centreOf(g.find("Gallery Dialog OK")));
    EXPECT_FALSE(g.find("Gallery Dialog").ActiveSelf());
    // With the dialog answered the overlay takes input again, and still keeps it from the gallery.
    g.runner.click(g.runner.centreOf(g.find("Gallery Button")));
    EXPECT_NE(g.status().find("Presses 0"), std::string::npos) << g.status();
    g.runner.click(g.runner.centreOf(g.find("Gallery Overlay Back")));
    EXPECT_FALSE(g.find("Gallery Overlay").ActiveSelf());
    g.runner.click(g.runner.centreOf(g.find("Gallery Button")));
    // The same click had no effect twice before. That it counts now shows that the dialog and then
    // the overlay had blocked it, and that it had not simply missed.
    EXPECT_NE(g.status().find("Presses 1"), std::string::npos) << g.status();
}

// "press" reaches only what a finger could: nothing hidden, under a dialog, under a panel or scrolled
// out of view; "wait-for" runs frames until it could.
TEST(WidgetGalleryTest, PressesAPlayerCouldNotMakeStopTheScript) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Each case fails for a different reason: hidden, under a dialog, covered by a panel, or
    // scrolled out of view. The last gives wait-for 20 frames, and since nothing scrolls the page
    // meanwhile, it ends with the same reason as press.
    for (const Case& c : std::vector<Case>{
             {"frames 2\npress \"Gallery Open Dialog\"\n",
              "s:2: \"Gallery Open Dialog\" cannot be pressed now: it is hidden"},
             {"frames 2\npress \"Gallery Open Overlay\"\npress \"Gallery Open Dialog\"\npress \"Gallery Overlay "
              "Back\"\n",
              "s:4: \"Gallery Overlay Back\" cannot be pressed now: it is under the open dialog \"Gallery Dialog\""},
             {"frames 2\npress \"Gallery Open Overlay\"\npress \"Gallery Button\"\n",
              "s:3: \"Gallery Button\" cannot be pressed now: it is covered by \"Gallery Overlay Panel\""},
             {"frames 2\npress \"Gallery Scroll Button\"\n",
              "s:2: \"Gallery Scroll Button\" cannot be pressed now: nothing of it is under its middle"},
             {"frames 2\nwait-for \"Gallery Scroll Button\" 20\n",
              "s:2: \"Gallery Scroll Button\" did not become pressable in 20 frames: nothing of it"},
         }) {
        Gallery g;
        EXPECT_EQ(g.runner.RunText(c.script, "s"), 2) << c.script;
        EXPECT_NE(g.err.str().find(c.message), std::string::npos) << g.err.str();
        // A refused press must leave no trace in the gallery either.
        EXPECT_NE(g.status().find("Presses 0"), std::string::npos) << c.script << ": " << g.status();
    }
    // The button refused above becomes pressable once the page is scrolled. wait-for covers the
    // frames until then, so no fixed wait is needed.
    Gallery g;
    ASSERT_EQ(g.runner.RunText("frames 2\nscroll \"Gallery Scroll\" 700\nwait-for \"Gallery Scroll Button\"\n"
                               "press \"Gallery Scroll Button\"\n",
                               "s"),
              0)
        << g.err.str();
    EXPECT_NE(g.status().find("Presses 1"), std::string::npos) << g.status();
}

TEST(WidgetGalleryTest, UnknownNamesAndWrongWidgetsStopTheScriptNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Names must match exactly: "Galery" with one l finds nothing. A name that exists but belongs
    // to another kind of widget gets its own message, as does a link that the text does not have.
    for (const Case& c : std::vector<Case>{
             {"frames 1\npress \"Galery Button\"\n", "s:2: there is no object named \"Galery Button\""},
             {"toggle \"Gallery Slider\" on\n", "s:1: Gallery Slider is not a toggle"},
             {"slider Nowhere 0.5\n", "s:1: there is no object named \"Nowhere\""},
             {"link \"Gallery Text\" missing\n", "s:1: Gallery Text has no link \"missing\""},
         }) {
        Gallery g;
        EXPECT_EQ(g.runner.RunText(c.script, "s"), 2) << c.script;
        EXPECT_NE(g.err.str().find(c.message), std::string::npos) << g.err.str();
    }
}

}  // namespace
}  // namespace lumkin
