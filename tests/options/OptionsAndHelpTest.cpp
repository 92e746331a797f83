// The options and help overlays in the whole game: the custom mix and its sliders, erasing progress
// after the question, the help pages and their links.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameCommands.h"
#include "app/ScriptRunner.h"
#include "jar/JarController.h"
#include "menus/MenuController.h"
#include "options/HelpMenuController.h"
#include "options/OptionsMenuController.h"
#include "platform/Widgets.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "sound/AmbientSoundController.h"
#include "sound/SettingsController.h"
#include "tests/TestSupport.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

struct MenusGame {
    explicit MenusGame(const std::filesystem::path& dir) : game(ContentGameOptions(dir)), runner(game, out, err) {
        AddGameCommands(runner);
        game.Start();
        run("frames 70\n");
    }
    void run(const std::string& script) { ASSERT_EQ(runner.RunText(script, "s"), 0) << err.str(); }
    nlohmann::json dump() {
        out.str("");
        run("dump\n");
        return nlohmann::json::parse(out.str());
    }
    template <class T>
    T* find(const char* object) {
        return game.scene->FindController<T>(object);
    }

    Game game;
    std::ostringstream out, err;
    ScriptRunner runner;
};

TEST(OptionsMenuTest, TheCustomMixAndItsSliders) {
    TempDir data("options");
    MenusGame g(data.path());
    g.run("press \"Options Button\"\nframes 70\n");
    auto d = g.dump()["options"];
    // Off: the meadow's preset, greyed and out of reach.
    EXPECT_EQ(d["custom"], false);
    EXPECT_FLOAT_EQ(d["levelsAlpha"].get<float>(), 0.2f);
    EXPECT_EQ(d["slidersEnabled"], false);
    EXPECT_FLOAT_EQ(d["sliders"]["Birds"].get<float>(), 1.0f);
    EXPECT_FLOAT_EQ(d["sliders"]["Wind"].get<float>(), 0.1f);
    const float owlBefore = d["sliders"]["Owl"].get<float>();
    g.run("slider \"Owl Slider\" 0.9\n");
    EXPECT_FLOAT_EQ(g.dump()["options"]["sliders"]["Owl"].get<float>(), owlBefore) << "a disabled slider does not move";

    // On: the same positions, now movable; a move stores the level and moves the target.
    g.run("toggle \"Custom Audio Toggle\" on\n");
    d = g.dump()["options"];
    EXPECT_EQ(d["custom"], true);
    EXPECT_EQ(d["slidersEnabled"], true);
    EXPECT_FLOAT_EQ(d["levelsAlpha"].get<float>(), 1.0f);
    EXPECT_FLOAT_EQ(d["sliders"]["Birds"].get<float>(), 1.0f);
    g.run("slider \"Rain Slider\" 0.6\nframes 2\n");
    auto* settings = g.find<SettingsController>("State");
    EXPECT_NEAR(settings->GetAmbientSoundLevel("Rain"), 0.6f, 0.01f);
    EXPECT_NEAR(g.dump()["sound"]["targets"]["Rain"].get<float>(), 0.6f, 0.01f);
}

TEST(OptionsMenuTest, ErasingProgressAsksFirstAndKeepsTheSound) {
    TempDir data("options-reset");
    MenusGame g(data.path());
    auto* progress = g.find<ProgressController>("State");
    progress->SelectPuzzle("The Moorland", 3);
    progress->PuzzleSolved();
    g.run("press \"Options Button\"\nframes 70\ntoggle \"Custom Audio Toggle\" on\n");

    // No: nothing changes and the options come back.
    g.run("press \"Reset Progress Button\"\nframes 2\n");
    auto d = g.dump();
    EXPECT_EQ(d["options"]["waitingForReset"], true);
    EXPECT_EQ(d["dialog"]["confirmation"]["shown"], true);
    // The question stands over the options, which stay in sight but out of reach.
    SceneObject* options = g.game.scene->Find("Options Menu");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->Get<UiGroup>()->alpha, 1.0f);
    EXPECT_FALSE(options->Get<UiGroup>()->interactable);
    g.run("press \"Confirmation No\"\nframes 2\n");
    EXPECT_EQ(options->Get<UiGroup>()->alpha, 1.0f);
    EXPECT_TRUE(options->Get<UiGroup>()->interactable);
    EXPECT_EQ(progress->GetTotalSolvedCount(), 1);
    EXPECT_EQ(g.dump()["options"]["waitingForReset"], false);

    // An answer to somebody else's question leaves the options alone.
    g.find<MediationController>("State")->Broadcast(MediationController::TOPIC_CONFIRMATION_REQUIRED, "?");
    g.run("press \"Confirmation Yes\"\nframes 2\n");
    EXPECT_EQ(progress->GetTotalSolvedCount(), 1);

    // Yes: the jar empties, the sound settings stay, the options show again.
    g.run("press \"Reset Progress Button\"\nframes 2\npress \"Confirmation Yes\"\nframes 2\n");
    EXPECT_EQ(progress->GetTotalSolvedCount(), 0);
    EXPECT_EQ(g.find<JarController>("Jar")->Resting(), (JarController::Counts{0, 0, 0, 0}));
    EXPECT_TRUE(g.find<SettingsController>("State")->CustomAmbientSound());
    d = g.dump();
    EXPECT_EQ(d["menu"]["menu"], "Options");
    EXPECT_EQ(d["background"]["world"], "The Meadow") << "the first world's pictures on the next frame";
}

TEST(OptionsMenuTest, ACustomMixIsThereAfterARestart) {
    TempDir data("options-restart");
    {
        MenusGame g(data.path());
        g.run(
            "press \"Options Button\"\nframes 70\ntoggle \"Custom Audio Toggle\" on\nslider \"Wind Slider\" 0.8\n"
            "slider \"Birds Slider\" 0.25\nframes 2\n");
    }
    MenusGame g(data.path());
    g.run("press \"Options Button\"\nframes 70\n");
    const auto d = g.dump()["options"];
    EXPECT_EQ(d["custom"], true);
    EXPECT_NEAR(d["sliders"]["Wind"].get<float>(), 0.8f, 0.01f);
    EXPECT_NEAR(d["sliders"]["Birds"].get<float>(), 0.25f, 0.01f);
    EXPECT_NEAR(g.dump()["sound"]["targets"]["Wind"].get<float>(), 0.8f, 0.01f);
}

TEST(HelpMenuTest, PagesAndLinks) {
    TempDir data("help");
    MenusGame g(data.path());
    g.run("press \"Help Button\"\nframes 70\n");
    EXPECT_EQ(g.dump()["help"]["page"], "HowToPlay");
    g.run("press \"Credits Button\"\nframes 2\n");
    EXPECT_EQ(g.dump()["help"]["page"], "Credits");
    auto* credits = g.game.scene->Find("Credits Scroll View/Content/Text")->Get<UiRichText>();

    // Text outside any link opens nothing; a link on the page opens its address.
    Vec2 link;
    ASSERT_TRUE(credits->ScreenPointOfLink("https://fmt.dev", link));
    // The mouse resting on a link shows the pointing hand; beside it, the arrow.
    for (const auto& [at, hand] : {std::pair{link, true}, std::pair{link + Vec2{0.0f, -200.0f}, false}}) {
        g.run("pointer move " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)) + "\nframes 1\n");
        EXPECT_EQ(g.game.services.app.pointerOverLink, hand) << at.x << "," << at.y;
    }
    g.runner.click(link + Vec2{0.0f, -200.0f});
    EXPECT_TRUE(g.game.services.app.openedLinks.empty());
    g.run("link \"Credits Scroll View/Content/Text\" https://fmt.dev\n");
    EXPECT_EQ(g.game.services.app.openedLinks, std::vector<std::string>{"https://fmt.dev"});

    // A page still fading in opens nothing.
    g.run("press \"Help Back Button\"\nframes 70\npress \"Help Button\"\nframes 10\n");
    ASSERT_TRUE(credits->ScreenPointOfLink("https://fmt.dev", link));
    g.runner.click(link);
    EXPECT_EQ(g.game.services.app.openedLinks.size(), 1u);
}

}  // namespace
}  // namespace lumkin
