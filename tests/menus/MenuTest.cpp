// The main menu and its overlays in the whole game: the menu state machine, the back key in each
// state, the continue button's labels and the world buttons' counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "board/PuzzleController.h"
#include "menus/MenuController.h"
#include "platform/Ui.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"
#include "tests/TestSupport.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;
using M = MediationController;

struct MenuGame : ScriptedGame {
    MenuGame() : ScriptedGame("menu") {
        // The base class has built the game by the time these lookups run. The pointers are
        // borrowed from its scene and last as long as the game does.
        menu = game.scene->FindController<MenuController>("Menu");
        progress = game.scene->FindController<ProgressController>("State");
        board = game.scene->FindController<PuzzleController>("Puzzle");
        dialogs = game.scene->FindController<DialogStateController>("State");
        bus = game.scene->FindController<MediationController>("State");
    }
    void frames(int n) { runner.RunFrames(n); }
    // The flag has to be set before the frame, since the controllers read it during the step.
    void back() {
        game.services.input.backPressed = true;
        frames(1);
    }
    // False means either that the object does not exist or that it took no press, so asserting the
    // result covers both. No frame is run, and whatever follows only in a frame, such as the
    // labels, needs one from the caller.
    bool press(const std::string& name) {
        SceneObject* o = game.scene->Find(name);
        return o && PressButton(*o);
    }
    std::string label(const char* path) {
        return game.scene->Find(std::string("Continue Button/") + path)->Get<UiText>()->text;
    }
    // The default in value() lets events without a screen parameter be passed over rather than
    // throw.
    int screenVisits(const std::string& screen) {
        const auto& events = game.services.analytics.Events();
        return int(std::count_if(events.begin(), events.end(), [&](const AnalyticsEvent& e) {
            return e.name == "screen_visit" && e.parameters.value("screen", "") == screen;
        }));
    }

    MenuController* menu;
    ProgressController* progress;
    PuzzleController* board;
    DialogStateController* dialogs;
    MediationController* bus;
};

TEST(MenuTest, BackKeyInEachState) {
    struct Case {
        const char* state;
        // Brings a settled game into the state under test; the back key goes down right after it.
        std::function<void(MenuGame&)> setUp;
        bool quits;
        Menu menuAfter;
    };
    const std::vector<Case> cases{
        {"main menu", [](MenuGame&) {}, true, Menu::Main},
        {"world menu", [](MenuGame& g) { g.menu->SelectWorld(); }, false, Menu::Main},
        {"help menu", [](MenuGame& g) { g.menu->Help(); }, false, Menu::Main},
        {"options under a confirmation",
         [](MenuGame& g) {
             g.menu->Options();
             // The question lies over the options menu and gets the press first. One press must
             // not close both, so Options is still the current menu afterwards.
             g.bus->Broadcast(M::TOPIC_CONFIRMATION_REQUIRED, "Erase all progress?");
             g.frames(1);
         },
         false, Menu::Options},
        {"main menu under an alert",
         [](MenuGame& g) { g.bus->Broadcast(M::TOPIC_ALERT_DIALOG_OPENED, "Your progress could not be read."); }, false,
         Menu::Main},
        {"a puzzle in play", [](MenuGame& g) { g.press("Continue Button"); }, false, Menu::Main},
        {"the moments before the menu returns after a solve",
         [](MenuGame& g) {
             // Plays the first lesson to its end: open it, give the board time, tap the lesson's
             // dialog away, draw the line and wait for the level-complete dialog.
             g.press("Continue Button");
             g.frames(200);
             // The first lesson's dialog goes with a tap.
             g.runner.RunText("touch begin 270 850\nframes 1\ntouch end 270 850\nframes 1\nline 2 5 2 1\nwait 3\n",
                              "s");
             // An ASSERT in a lambda leaves only the lambda, so the checks after setUp still run
             // if this one fails.
             ASSERT_TRUE(g.press("Level Complete OK"));
             g.frames(1);
             // The board still holds the solved puzzle at this point. The back key must quit as it
             // does on the main menu, not treat the puzzle as one in play.
             ASSERT_TRUE(g.board->Solved());
         },
         true, Menu::Main},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // A new game for each case keeps a quit requested in one from being read in the next.
        MenuGame g;
        g.frames(70);
        c.setUp(g);
        g.back();
        EXPECT_EQ(g.game.services.app.quitRequested, c.quits);
        EXPECT_EQ(g.menu->CurrentMenu(), c.menuAfter);
    }
}

TEST(MenuTest, ContinueLabelsFollowTheSelection) {
    MenuGame g;
    g.frames(1);
    EXPECT_EQ(g.label("Puzzle Name"), "The Meadow · Puzzle 1");  // puzzle 0 is shown as 1
    EXPECT_EQ(g.label("Details/Size"), "Size: Tutorial");
    EXPECT_EQ(g.label("Details/Difficulty"), "Difficulty: Tutorial");

    // Another puzzle of the same world refreshes the name alone.
    g.game.scene->Find("Continue Button/Details/Size")->Get<UiText>()->text = "untouched";
    g.progress->SelectPuzzle("The Meadow", 4);
    g.frames(1);
    EXPECT_EQ(g.label("Puzzle Name"), "The Meadow · Puzzle 5");
    EXPECT_EQ(g.label("Details/Size"), "untouched");

    // Selecting a world in the world menu goes back to the main menu with its lowest unsolved puzzle,
    // and all three labels follow on the next frame.
    int selected = 0;
    // Counts the broadcasts, so that one press on a world button is shown to announce the world
    // once and not twice.
    g.bus->Subscribe(M::TOPIC_WORLD_SELECTED, NoDataListener([&] { ++selected; }));
    ASSERT_TRUE(g.press("Select World Button"));
    g.frames(20);
    ASSERT_TRUE(g.press("Flooded Forest Button"));
    // The menu and the selection change within the press itself; only the labels wait for the next
    // frame.
    EXPECT_EQ(g.menu->CurrentMenu(), Menu::Main);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(g.progress->SelectedWorld(), "Flooded Forest");
    EXPECT_EQ(g.progress->SelectedPuzzle(), 0);
    g.frames(1);
    EXPECT_EQ(g.label("Puzzle Name"), "Flooded Forest · Puzzle 1");
    // The marker is replaced now, because a change of world refreshes the size and difficulty too.
    EXPECT_EQ(g.label("Details/Size"), "Size: Medium");
    EXPECT_EQ(g.label("Details/Difficulty"), "Difficulty: Hard");
}

TEST(MenuTest, OverlaysAreMadeOnceAndTakeInputInTurn) {
    MenuGame g;
    g.frames(70);
    ASSERT_TRUE(g.press("Options Button"));
    EXPECT_EQ(g.menu->CurrentMenu(), Menu::Options);
    // Kept to compare with the group found at the second opening; an equal pointer shows that the
    // overlay was not built again.
    UiGroup* options = g.menu->OverlayGroup(Menu::Options);
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(g.press("Help Button")) << "the main menu takes no input under an overlay";
    // The jar's call to show the menu does not hand input back to it under an overlay.
    g.menu->Show();
    EXPECT_FALSE(g.menu->MainMenuGroup()->interactable);
    g.frames(70);
    EXPECT_FLOAT_EQ(options->alpha, 1.0f);

    ASSERT_TRUE(g.press("Options Back Button"));
    // Input returns to the main menu at once, without waiting for a frame or for the overlay to
    // fade.
    EXPECT_TRUE(g.menu->MainMenuGroup()->interactable);
    ASSERT_TRUE(g.press("Options Button"));
    EXPECT_EQ(g.menu->OverlayGroup(Menu::Options), options) << "the overlay is made once and kept";
    // Visits are counted per opening, not per overlay made: one Options overlay, opened twice,
    // gives 2.
    EXPECT_EQ(g.screenVisits("Options"), 2);
    ASSERT_TRUE(g.press("Options Back Button"));
    ASSERT_TRUE(g.press("Help Button"));
    ASSERT_TRUE(g.press("Help Back Button"));
    ASSERT_TRUE(g.press("Select World Button"));
    EXPECT_EQ(g.screenVisits("Help"), 1);
    EXPECT_EQ(g.screenVisits("Select World"), 1);

    // While a dialog is open the overlay keeps its alpha and Back is ignored.
    g.frames(70);
    g.bus->Broadcast(M::TOPIC_CONFIRMATION_REQUIRED, "?");
    // Called directly rather than through the key, because the key would go to the open question.
    g.menu->Back();
    EXPECT_EQ(g.menu->CurrentMenu(), Menu::World);
    ASSERT_TRUE(g.press("Confirmation No"));
    EXPECT_TRUE(g.game.scene->Find("UiGlobalVolume")->ActiveSelf()) << "the overlay still needs its dimming";
    ASSERT_TRUE(g.press("World Back Button"));
    EXPECT_FALSE(g.game.scene->Find("UiGlobalVolume")->ActiveSelf());
    g.frames(30);
    // The 70 frames before the question brought the overlay to full alpha, so a value below 1 here
    // shows fading out and not an unfinished fade in.
    EXPECT_LT(g.menu->OverlayGroup(Menu::World)->alpha, 1.0f);
}

TEST(MenuTest, AWorldButtonFollowsItsSolvedCount) {
    MenuGame g;
    g.frames(2);
    ASSERT_TRUE(g.press("Select World Button"));
    g.frames(2);
    // Looks the label up on each call, so every check reads the current text.
    auto count = [&] { return g.game.scene->Find("The Bayou Button/Progress")->Get<UiText>()->text; };
    EXPECT_EQ(count(), "0 / 200");
    // Index 7 is solved out of order. The button counts solved puzzles and not the position
    // reached, so it shows 1 and not 8.
    g.progress->SelectPuzzle("The Bayou", 7);
    g.progress->PuzzleSolved();
    g.frames(1);
    EXPECT_EQ(count(), "1 / 200");
    EXPECT_TRUE(g.game.scene->Find("The Bayou Button/Selected")->ActiveSelf()) << "solving moved on within it";
    EXPECT_FALSE(g.game.scene->Find("The Meadow Button/Selected")->ActiveSelf());
}

// The walk through the game as a new player takes it, all by the runner's commands.
TEST(MenuTest, APlayerStartsSolvesComesBackPicksAWorldAndQuits) {
    MenuGame g;
    // Three dumps mark the stages: the main menu after the first solve, the main menu just after
    // the Bayou was picked, and the Bayou puzzle in play.
    const char* script =
        "frames 70\n"
        "press \"Continue Button\"\n"
        "frames 200\n"
        "touch begin 270 850\n"
        "frames 1\n"
        "touch end 270 850\n"
        "frames 1\n"
        "line 2 5 2 1\n"
        "wait 3\n"
        "press \"Level Complete OK\"\n"
        "wait 4\n"
        "dump\n"
        "press \"Select World Button\"\n"
        "frames 70\n"
        "press \"The Bayou Button\"\n"
        "frames 2\n"
        "dump\n"
        "press \"Continue Button\"\n"
        "frames 2\n"
        "dump\n";
    ASSERT_EQ(g.runner.RunText(script, "walk"), 0) << g.err.str();
    std::vector<nlohmann::json> dumps;
    std::istringstream lines(g.out.str());
    // Each dump is one line of JSON in the runner's output.
    for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["menu"]["menu"], "Main");
    EXPECT_EQ(dumps[0]["menu"]["isVisible"], true);
    EXPECT_EQ(dumps[0]["menu"]["mainInteractable"], true);
    EXPECT_EQ(dumps[0]["menu"]["continueLabels"]["name"], "The Meadow · Puzzle 2");
    // Two frames after the pick the World overlay is still listed, while the continue label
    // already names the new world.
    EXPECT_EQ(dumps[1]["menu"]["overlays"], nlohmann::json::array({"World"}));
    EXPECT_EQ(dumps[1]["menu"]["continueLabels"]["name"], "The Bayou · Puzzle 1");
    EXPECT_EQ(dumps[1]["menu"]["continueLabels"]["difficulty"], "Difficulty: Medium");
    EXPECT_EQ(dumps[2]["menu"]["isVisible"], false);
    EXPECT_EQ(dumps[2]["board"]["solved"], false);
    EXPECT_EQ(g.board->CurrentPuzzle().width, 7);  // the Bayou's small boards

    // Back to the menu (as the jar will bring it after a close) and out with the back key.
    g.board->DestroyPuzzle();
    g.bus->Broadcast(M::TOPIC_PUZZLE_CLOSED);
    ASSERT_EQ(g.runner.RunText("frames 70\nkey back\nframes 1\n", "quit"), 0) << g.err.str();
    EXPECT_TRUE(g.game.services.app.quitRequested);
}

// A finished world is not silently replayed: the menu offers the world with the lowest share solved,
// and only with the whole game solved does it keep the progress store's choice and say so.
TEST(MenuTest, AFinishedWorldOffersTheLeastSolvedOneAndAFinishedGameSaysSo) {
    struct Case {
        const char* name;
        // Worlds left out of the map have nothing solved.
        std::map<std::string, int> solved;  // the first N puzzles of each world
        std::string selected;
        std::string offered;
        bool allSolved;
    };
    const std::map<std::string, int> everything{{"The Meadow", 10},        {"The Moorland", 200},   {"The Bayou", 200},
                                                {"Blackwater River", 200}, {"Flooded Forest", 200}, {"The Swamp", 200},
                                                {"Dark Forest", 200}};
    std::map<std::string, int> mostly = everything;
    // Swamp stands at 150 of 200, or 75 percent, and Dark Forest at 20 of 200, or 10 percent. The
    // finished Moorland must therefore give way to Dark Forest. In the case before it, Moorland
    // has only 3 solved and is kept, although the other worlds stand at zero, because it is still
    // open.
    mostly["The Swamp"] = 150;
    mostly["Dark Forest"] = 20;
    const Case cases[] = {
        {"a world still open", {{"The Moorland", 3}}, "The Moorland", "The Moorland", false},
        {"the selected world finished", mostly, "The Moorland", "Dark Forest", false},
        {"everything solved", everything, "The Bayou", "The Bayou", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the game, so the folder outlives the game that uses it.
        TempDir data("menu-offer");
        Progress progress;
        progress.selectedWorld = c.selected;
        for (const auto& [world, n] : c.solved) {
            for (int i = 0; i < n; ++i) progress.completedLevels[world].push_back(i);
        }
        // Written before the game is constructed, so that the game starts from this progress.
        ASSERT_TRUE(
            WriteFileAtomically(data.path() / "progress", ProgressController::WriteProgressJson(progress), nullptr));
        Game game(ContentGameOptions(data.path()));
        std::ostringstream out, err;
        ScriptRunner runner(game, out, err);
        game.Start();
        runner.RunFrames(2);
        auto* store = game.scene->FindController<ProgressController>("State");
        EXPECT_EQ(store->SelectedWorld(), c.offered);
        EXPECT_EQ(game.scene->Find("Menu/Main Menu/SafeArea/All Solved")->ActiveSelf(), c.allSolved);
    }
}

// Solving again a puzzle of a finished world brings the menu back inside the announcement, and the
// menu offers another world: that world's first unsolved puzzle is the one selected, not the one after.
TEST(MenuTest, ASolveAgainInAFinishedWorldSelectsTheOfferedWorldsFirstUnsolvedPuzzle) {
    TempDir data("menu-again");
    Progress stored;
    stored.selectedWorld = "The Moorland";
    // Dark Forest gets indices 0 to 19, which makes 20 its first unsolved puzzle.
    for (const auto world : PuzzleCollectionController::WORLDS) {
        const int n = world == "Dark Forest" ? 20 : 200;
        for (int i = 0; i < n; ++i) stored.completedLevels[std::string(world)].push_back(i);
    }
    ASSERT_TRUE(WriteFileAtomically(data.path() / "progress", ProgressController::WriteProgressJson(stored), nullptr));
    Game game(ContentGameOptions(data.path()));
    std::ostringstream out, err;
    ScriptRunner runner(game, out, err);
    game.Start();
    runner.RunFrames(2);
    auto* progress = game.scene->FindController<ProgressController>("State");
    auto* puzzles = game.scene->FindController<PuzzleCollectionController>("Puzzle");
    // 199 is the last index of a world of 200 and is already solved.
    progress->SelectPuzzle("The Moorland", 199);
    // No frame runs after this: the change of world and puzzle must be complete when the broadcast
    // returns.
    game.scene->FindController<MediationController>("State")->Broadcast(M::TOPIC_PUZZLE_SOLVED);
    EXPECT_EQ(progress->SelectedWorld(), "Dark Forest");
    // Moving on to the next puzzle after the switch of world would give 21 and skip the unsolved
    // 20.
    EXPECT_EQ(progress->SelectedPuzzle(), 20);
    int repaired = 0;
    // Reads the saved file as well, with a limit of 1048576 bytes, since the choice in memory
    // alone would not show what the next start finds.
    const auto text = ReadWholeFile(data.path() / "progress", 1 << 20);
    ASSERT_TRUE(text);
    const auto saved = ProgressController::ReadProgressJson(*text, *puzzles, nullptr, &repaired);
    ASSERT_TRUE(saved);
    // Zero repairs means the reader took the file as written, so the 20 below is the saved value
    // and not one the reader put in its place.
    EXPECT_EQ(repaired, 0) << *text;
    EXPECT_EQ(saved->selectedPuzzle, 20);
}

}  // namespace
}  // namespace lumkin
