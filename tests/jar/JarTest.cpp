// The jar in the whole game: the lumkins a total makes, the trade of nine for one of the next size on
// a first solve, the return of the main menu, the count over the jar and the tap on it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameCommands.h"
#include "app/ScriptRunner.h"
#include "board/PuzzleController.h"
#include "jar/JarController.h"
#include "jar/JarCountController.h"
#include "jar/JarLumkinController.h"
#include "menus/MenuController.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"
#include "tests/TestSupport.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;
using Counts = JarController::Counts;

// Progress with the first `solved` puzzles of the worlds solved, in world order, and the selection on
// the next unsolved one of the last world touched.
Progress solvedProgress(int solved) {
    Progress p;
    for (std::string_view world : PuzzleCollectionController::WORLDS) {
        const int count = world == PuzzleCollectionController::WORLD_MEADOW ? 10 : 200;
        if (solved == 0) break;
        auto& list = p.completedLevels[std::string(world)];
        for (int i = 0; i < count && solved > 0; ++i, --solved) list.push_back(i);
        if (int(list.size()) < count) {
            p.selectedWorld = std::string(world);
            p.selectedPuzzle = int(list.size());
        }
    }
    return p;
}

struct JarGame {
    explicit JarGame(int solved, int width = 540, int height = 960) : data("jar") {
        WriteBytes(data.path() / "progress", ProgressController::WriteProgressJson(solvedProgress(solved)));
        GameOptions options = ContentGameOptions(data.path());
        options.width = width;
        options.height = height;
        game = std::make_unique<Game>(options);
        runner = std::make_unique<ScriptRunner>(*game, out, err);
        AddGameCommands(*runner);
        game->Start();
        jar = game->scene->FindController<JarController>("Jar");
        menu = game->scene->FindController<MenuController>("Menu");
        progress = game->scene->FindController<ProgressController>("State");
        board = game->scene->FindController<PuzzleController>("Puzzle");
        count = game->scene->FindController<JarCountController>("Jar Count Canvas");
    }
    void run(const std::string& script) { ASSERT_EQ(runner->RunText(script, "s"), 0) << err.str(); }
    void frames(int n) { runner->RunFrames(n); }
    // Solves the selected puzzle through the solver's solution, as lines laid by the runner.
    void solveSelected() {
        run("press \"Continue Button\"\nframes 200\ntouch begin 270 880\nframes 1\ntouch end 270 880\nframes 1\n");
        ASSERT_FALSE(board->Solved());
        solveBoard();
        run("wait 1\npress \"Level Complete OK\"\nframes 1\n");
    }
    void solveBoard();
    int flying(JarMovementType type) {
        int n = 0;
        for (const auto& child : game->scene->Find("Jar")->Children()) {
            if (auto* l = child->Get<JarLumkinController>(); l && !child->IsDestroyed() && l->MovementType == type) ++n;
        }
        return n;
    }
    void tapJar() {
        const Vec2 at =
            game->services.camera.WorldToScreen(game->scene->Find("Jar")->transform.TransformPoint({0, -3, 0}));
        run("pointer down " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nframes 1\npointer up " +
            std::to_string(at.x) + " " + std::to_string(at.y) + "\nframes 1\n");
    }

    TempDir data;
    std::ostringstream out, err;
    std::unique_ptr<Game> game;
    std::unique_ptr<ScriptRunner> runner;
    JarController* jar;
    MenuController* menu;
    ProgressController* progress;
    PuzzleController* board;
    JarCountController* count;
};

}  // namespace
}  // namespace lumkin

#include "board/HintRequest.h"

namespace lumkin {
namespace {

void JarGame::solveBoard() {
    const auto points = ToSolverPoints(board->CurrentPuzzle().points);
    for (const Line& l : AskSolver(points, nullptr).solution) {
        for (int strand = 0; strand < l.Count; ++strand) {
            run("line " + std::to_string(l.Coordinate1.X) + " " + std::to_string(l.Coordinate1.Y) + " " +
                std::to_string(l.Coordinate2.X) + " " + std::to_string(l.Coordinate2.Y) + "\n");
        }
    }
}

TEST(JarTest, ATotalFillsTheJarDigitByDigit) {
    struct Case {
        int total;
        Counts counts;
    };
    for (const Case& c : std::vector<Case>{{0, {0, 0, 0, 0}},
                                           {7, {0, 0, 0, 7}},
                                           {45, {0, 0, 4, 5}},
                                           {2345, {2, 3, 4, 5}},
                                           {12000, {12, 0, 0, 0}},
                                           {-3, {0, 0, 0, 0}}}) {
        EXPECT_EQ(JarController::Split(c.total), c.counts) << c.total;
    }
    // The game's own start from a progress file, with the most the shipped puzzles allow.
    for (int total : {0, 45, 1210}) {
        JarGame g(total);
        g.frames(2);
        EXPECT_EQ(g.jar->Resting(), JarController::Split(total)) << total;
    }
}

TEST(JarTest, AFirstSolveAddsOneAndTradesNineForOneOfTheNextSize) {
    struct Case {
        int before;
        Counts after;
        int flyingOut;
    };
    for (const Case& c : std::vector<Case>{
             {0, {0, 0, 0, 1}, 0}, {9, {0, 0, 1, 0}, 9}, {99, {0, 1, 0, 0}, 18}, {999, {1, 0, 0, 0}, 27}}) {
        SCOPED_TRACE(c.before);
        JarGame g(c.before);
        g.frames(2);
        g.solveSelected();
        EXPECT_EQ(g.jar->State, JarControllerState::SolveAnimation);
        g.frames(int((0.5f + 0.75f) * 60.0f) + 3);
        EXPECT_EQ(g.jar->Resting(), c.after);
        EXPECT_EQ(g.flying(JarMovementType::Exit), c.flyingOut);
        EXPECT_EQ(g.flying(JarMovementType::Enter), 1);
        EXPECT_EQ(g.jar->Resting(), JarController::Split(g.progress->GetTotalSolvedCount()));
        // The menu comes back 2.5 s after the lumkin set off, not before.
        EXPECT_FALSE(g.menu->MainMenuGroup()->interactable);
        g.frames(int(2.5f * 60.0f) + 3);
        EXPECT_TRUE(g.menu->MainMenuGroup()->interactable);
        // The count shows the new total when the lumkin passes the mouth.
        for (int i = 0; i < 900 && g.count->Stage() == JarCountStage::Idle; ++i) g.frames(1);
        EXPECT_EQ(g.count->Stage(), JarCountStage::FadeIn);
        EXPECT_EQ(g.game->scene->Find("Jar Count")->Get<UiText>()->text, std::to_string(c.before + 1));
        // Those that left are gone off the top of the screen.
        for (int i = 0; i < 1200 && g.flying(JarMovementType::Exit) > 0; ++i) g.frames(1);
        EXPECT_EQ(g.flying(JarMovementType::Exit), 0);
    }
}

// On a wide screen the jar stands beside the menu: a new lumkin still comes in from straight above it.
TEST(JarTest, ANewLumkinEntersAboveTheGlassWhereverItStands) {
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1280, 720}}) {
        SCOPED_TRACE(width);
        JarGame g(0, width, height);
        g.frames(2);
        g.solveSelected();
        const SceneObject* entering = nullptr;
        for (int i = 0; i < 120 && !entering; ++i) {
            for (const auto& child : g.game->scene->Find("Jar")->Children()) {
                if (auto* l = child->Get<JarLumkinController>(); l && l->MovementType == JarMovementType::Enter) {
                    entering = child.get();
                }
            }
            if (!entering) g.frames(1);
        }
        ASSERT_NE(entering, nullptr);
        const Transform& jar = g.game->scene->Find("Jar")->transform;
        const float halfJar = JarController::MAX_X * jar.localScale.x;
        EXPECT_NEAR(entering->transform.Position().x, jar.Position().x, halfJar);
        EXPECT_GE(entering->transform.Position().y, jar.Position().y);
    }
}

TEST(JarTest, RepeatSolvesCloseAndResetBehave) {
    JarGame g(3);
    g.frames(2);
    // A puzzle solved before adds nothing and brings the menu back at once.
    g.progress->SelectPuzzle("The Meadow", 1);
    g.solveSelected();
    g.frames(120);
    EXPECT_EQ(g.jar->Resting(), (Counts{0, 0, 0, 3}));
    EXPECT_TRUE(g.menu->MainMenuGroup()->interactable);

    // While a puzzle is played the jar fades out and sleeps.
    g.run("press \"Continue Button\"\nframes 90\n");
    EXPECT_EQ(g.jar->State, JarControllerState::Idle);
    EXPECT_FALSE(g.game->scene->Find("Jar")->ActiveSelf());
    // Closed unsolved: the menu at once, the jar fading in.
    g.board->DestroyPuzzle();
    g.frames(1);
    EXPECT_TRUE(g.menu->MainMenuGroup()->interactable);
    EXPECT_TRUE(g.game->scene->Find("Jar")->ActiveSelf());
    EXPECT_EQ(g.jar->State, JarControllerState::Visible);

    // A reset empties the jar at once and leaves its state.
    const auto state = g.jar->State;
    g.progress->ResetProgress();
    EXPECT_EQ(g.jar->Resting(), (Counts{0, 0, 0, 0}));
    EXPECT_EQ(g.jar->State, state);
}

TEST(JarTest, ATapShowsTheCountOnlyWhenTheJarIsThereAndNothingIsOver) {
    JarGame g(12);
    // At start the jar waits 2.5 s before the menu: no tap then.
    g.frames(5);
    EXPECT_EQ(g.jar->State, JarControllerState::ShowMenu);
    g.tapJar();
    EXPECT_EQ(g.count->Stage(), JarCountStage::Idle);
    g.frames(160);
    ASSERT_EQ(g.jar->State, JarControllerState::Idle);
    g.tapJar();
    EXPECT_EQ(g.count->Stage(), JarCountStage::FadeIn);
    EXPECT_EQ(g.game->scene->Find("Jar Count")->Get<UiText>()->text, "12");
    g.frames(30 + 60 + 10);
    EXPECT_EQ(g.count->Stage(), JarCountStage::FadeOut);
    g.tapJar();
    EXPECT_EQ(g.count->Stage(), JarCountStage::FadeIn) << "a second tap starts the fade-in again";
    g.frames(200);
    EXPECT_EQ(g.count->Stage(), JarCountStage::Idle);

    // Under an overlay or a dialog a tap shows nothing.
    g.menu->Help();
    g.tapJar();
    EXPECT_EQ(g.count->Stage(), JarCountStage::Idle);
    g.menu->Back();
    g.game->scene->FindController<MediationController>("State")->Broadcast(
        MediationController::TOPIC_ALERT_DIALOG_OPENED, "!");
    g.tapJar();
    EXPECT_EQ(g.count->Stage(), JarCountStage::Idle);
}

TEST(JarTest, TheMenuStaysOutOfReachUnderAnOverlayWhenTheJarShowsIt) {
    JarGame g(0);
    g.frames(70);
    g.menu->Options();
    g.frames(120);  // past the jar's Show() 2.5 s after start
    EXPECT_EQ(g.jar->State, JarControllerState::Idle);
    EXPECT_FALSE(g.menu->MainMenuGroup()->interactable);
    g.menu->Back();
    EXPECT_TRUE(g.menu->MainMenuGroup()->interactable);
}

TEST(JarTest, ARestingLumkinWandersInsideTheGlass) {
    JarGame g(1);
    g.frames(2);
    // A resting lumkin stays inside the glass, however long it wanders.
    JarLumkinController* lumkin = nullptr;
    for (const auto& child : g.game->scene->Find("Jar")->Children()) {
        if (auto* l = child->Get<JarLumkinController>()) lumkin = l;
    }
    ASSERT_NE(lumkin, nullptr);
    EXPECT_TRUE(lumkin->HasLightNow());
    for (int i = 0; i < 3600; ++i) {
        g.frames(1);
        const Vec3 p = lumkin->Owner().transform.localPosition;
        ASSERT_GE(p.x, JarController::MIN_X);
        ASSERT_LE(p.x, JarController::MAX_X);
        ASSERT_GE(p.y, JarController::MIN_Y);
        ASSERT_LE(p.y, JarController::MAX_Y);
    }
    EXPECT_GT(lumkin->RotationSinceWaypointChange(), 180.0f);
}

}  // namespace
}  // namespace lumkin
