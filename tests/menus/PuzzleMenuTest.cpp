// The bar above the board in the whole game: its buttons in and out of try mode, the close and
// restart questions, the back key, the name label, and a puzzle solved with hints alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/HintRequest.h"
#include "board/NumberController.h"
#include "board/PuzzleController.h"
#include "menus/ConfirmationController.h"
#include "menus/DailyController.h"
#include "menus/LevelCompleteDialogController.h"
#include "menus/PuzzleMenuController.h"
#include "platform/Ui.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/ShareCode.h"
#include "solver/SolverInput.h"
#include "tests/TestSupport.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;
using M = MediationController;

struct BarGame : ScriptedGame {
    BarGame() : ScriptedGame("bar") {
        bar = game.scene->FindController<PuzzleMenuController>("PuzzleMenu");
        board = game.scene->FindController<PuzzleController>("Puzzle");
        dialogs = game.scene->FindController<DialogStateController>("State");
        bus = game.scene->FindController<MediationController>("State");
    }
    void play(const std::string& world, int puzzle) {
        ASSERT_EQ(runner.RunText("play \"" + world + "\" " + std::to_string(puzzle) + "\nframes 200\n", "play"), 0)
            << err.str();
    }
    void frames(int n) { runner.RunFrames(n); }
    bool press(const std::string& name) {
        SceneObject* o = game.scene->Find(name);
        return o && PressButton(*o);
    }
    bool active(const char* name) { return game.scene->Find(name)->ActiveInHierarchy(); }
    bool takesInput(const char* name) { return IsInteractable(*game.scene->Find(name)); }
    void back() {
        game.services.input.backPressed = true;
        frames(1);
    }
    std::string question() {
        auto* c = game.scene->FindController<ConfirmationController>(ConfirmationController::OBJECT_NAME);
        return c->IsShown() ? c->Text() : std::string();
    }
    std::string tr(const char* table, const char* key) { return game.services.strings.Get(table, key); }

    PuzzleMenuController* bar;
    PuzzleController* board;
    DialogStateController* dialogs;
    MediationController* bus;
};

TEST(PuzzleMenuTest, ButtonsFollowTheWorldAndTryMode) {
    BarGame g;
    g.play("The Meadow", 2);
    EXPECT_TRUE(g.bar->Shown());
    EXPECT_EQ(g.game.scene->Find("PuzzleMenu/SafeArea/Bar/Name")->Get<UiText>()->text, "The Meadow · 3");
    for (const char* name : {"Hint Button", "Try Button", "Fix Try Button", "Undo Button", "Redo Button"})
        EXPECT_FALSE(g.active(name)) << name;
    EXPECT_TRUE(g.active("Close Button"));
    EXPECT_TRUE(g.active("Restart Button"));
    // The first lessons leave undo and redo out.

    // The lesson's dialog stays until a tap, even past its puzzle.
    ASSERT_EQ(g.runner.RunText("touch begin 270 850\nframes 1\ntouch end 270 850\nframes 1\n", "tap"), 0);
    g.board->DestroyPuzzle();
    g.play("The Bayou", 0);
    EXPECT_EQ(g.game.scene->Find("PuzzleMenu/SafeArea/Bar/Name")->Get<UiText>()->text, "The Bayou · 1");
    for (const char* name : {"Hint Button", "Try Button", "Fix Try Button", "Undo Button", "Redo Button"}) {
        EXPECT_TRUE(g.active(name)) << name;
    }
    // Greyed with nothing to take back or do again.
    EXPECT_FALSE(g.takesInput("Undo Button"));
    EXPECT_FALSE(g.takesInput("Redo Button"));
    auto tryImage = [&] { return g.game.scene->Find("Try Button/Image")->Get<UiImage>(); };
    auto fixImage = [&] { return g.game.scene->Find("Fix Try Button/Image")->Get<UiImage>(); };
    EXPECT_FALSE(g.takesInput("Fix Try Button"));
    EXPECT_EQ(fixImage()->color.a, 0.0f);

    ASSERT_TRUE(g.press("Try Button"));
    EXPECT_TRUE(g.board->TryMode());
    EXPECT_TRUE(g.takesInput("Fix Try Button"));
    EXPECT_EQ(fixImage()->color.a, 1.0f);
    EXPECT_EQ(tryImage()->sprite, g.bar->TryButtonRevertSprite);

    ASSERT_TRUE(g.press("Fix Try Button"));
    EXPECT_FALSE(g.board->TryMode());
    EXPECT_FALSE(g.bar->TryMode());
    EXPECT_EQ(tryImage()->sprite, g.bar->TryButtonSprite);

    // The tutorial's later puzzles have them.
    g.board->DestroyPuzzle();
    g.play("The Meadow", PuzzleMenuController::FIRST_TUTORIAL_PUZZLE_WITH_UNDO);
    for (const char* name : {"Undo Button", "Redo Button"}) EXPECT_TRUE(g.active(name)) << name;
    g.board->DestroyPuzzle();
    g.play("The Bayou", 0);

    // In try mode the hint button says why there is no hint.
    ASSERT_TRUE(g.press("Try Button"));
    ASSERT_TRUE(g.press("Hint Button"));
    EXPECT_TRUE(g.dialogs->IsDialogOpen());
    // Under a dialog no bar button does anything.
    ASSERT_TRUE(g.press("Try Button"));
    EXPECT_TRUE(g.bar->TryMode());
    ASSERT_TRUE(g.press("Restart Button"));
    EXPECT_EQ(g.question(), "");
}

TEST(PuzzleMenuTest, CloseAndRestartAskFirst) {
    BarGame g;
    g.play("The Moorland", 0);
    ASSERT_EQ(g.runner.RunText("dump\n", "d"), 0);
    const auto lines = [&] { return int(g.board->Lines().size()); };

    // The back key asks the close question; the same press does not answer it; the next says no.
    g.back();
    EXPECT_EQ(g.question(), g.tr("PuzzleMenu", "QuitConfirmation"));
    g.back();
    EXPECT_EQ(g.question(), "");
    EXPECT_FALSE(g.board->Solved());

    // Restart: yes clears the board, the bar stays.
    g.press("Hint Button");
    g.frames(120);
    ASSERT_GT(lines(), 0);
    ASSERT_TRUE(g.press("Restart Button"));
    EXPECT_EQ(g.question(), g.tr("PuzzleMenu", "RestartConfirmation"));
    ASSERT_TRUE(g.press("Confirmation Yes"));
    EXPECT_EQ(lines(), 0);
    EXPECT_TRUE(g.bar->Shown());

    // Another asker's yes (the options menu's reset) closes nothing here.
    g.bus->Broadcast(M::TOPIC_CONFIRMATION_REQUIRED, "Erase all progress?");
    ASSERT_TRUE(g.press("Confirmation Yes"));
    EXPECT_FALSE(g.board->Solved());

    // Close with try mode left on: the next puzzle's bar starts with try mode off.
    ASSERT_TRUE(g.press("Try Button"));
    ASSERT_TRUE(g.press("Close Button"));
    ASSERT_TRUE(g.press("Confirmation Yes"));
    EXPECT_TRUE(g.board->Solved());
    EXPECT_FALSE(g.bar->Shown());
    EXPECT_FALSE(g.bar->TryMode());
    g.frames(70);
    g.play("The Moorland", 1);
    EXPECT_FALSE(g.bar->TryMode());
    EXPECT_EQ(g.game.scene->Find("Try Button/Image")->Get<UiImage>()->sprite, g.bar->TryButtonSprite);
}

// The bar names the puzzle in play, whatever it came from, in the player's language; the day's puzzle,
// an own one and one from a code keep their name in the level-complete dialog, which counts them in no
// world.
TEST(PuzzleMenuTest, TheBarNamesEachKindOfPuzzleInPlay) {
    enum class Kind { World, Daily, Own, Code };
    struct Case {
        Kind kind;
        const char* language;
        const char* name;
    };
    const Case cases[] = {
        {Kind::World, "en", "The Moorland · 2"},
        {Kind::World, "de", "Das Moorland · 2"},
        {Kind::Daily, "en", "Daily · September 30, 2026"},
        {Kind::Daily, "de", "Tagesrätsel · 30.9.2026"},
        {Kind::Own, "en", "Your puzzle"},
        {Kind::Own, "de", "Dein Rätsel"},
        {Kind::Code, "en", "Shared puzzle"},
        {Kind::Code, "de", "Geteiltes Rätsel"},
    };
    const std::string code = "4411C6JPD45";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.kind) << " " << c.language);
        BarGame g;
        g.game.services.strings.Load(g.game.services.resources, {c.language});
        // The others are played with the Meadow selected, as at a first start: no lesson's bar for them.
        if (c.kind == Kind::World) {
            g.play("The Moorland", 1);
        } else if (c.kind == Kind::Daily) {
            ASSERT_EQ(g.runner.RunText("daily 2026-09-30\nframes 200\n", "daily"), 0) << g.err.str();
        } else if (c.kind == Kind::Own) {
            auto* daily = g.game.scene->FindController<DailyController>("State");
            ASSERT_TRUE(daily->PlayOwn(*DecodeShareCode(code, nullptr)));
            g.frames(200);
        } else if (c.kind == Kind::Code) {
            ASSERT_EQ(g.runner.RunText("code " + code + "\nframes 200\n", "code"), 0) << g.err.str();
        }
        ASSERT_TRUE(g.bar->Shown());
        for (const char* name : {"Hint Button", "Try Button", "Undo Button", "Redo Button"})
            EXPECT_TRUE(g.active(name)) << name;
        EXPECT_EQ(g.game.scene->Find("PuzzleMenu/SafeArea/Bar/Name")->Get<UiText>()->text, c.name);
        std::ostringstream().swap(g.out);
        ASSERT_EQ(g.runner.RunText("dump\n", "d"), 0);
        EXPECT_EQ(nlohmann::json::parse(g.out.str())["puzzleMenu"]["name"], c.name);
        if (c.kind != Kind::Own && c.kind != Kind::Code) continue;

        for (int hints = 0; !g.dialogs->IsDialogOpen() && hints < 40; ++hints) {
            ASSERT_EQ(g.runner.RunText("press \"Hint Button\"\nframes 45\n", "hint"), 0) << g.err.str();
        }
        ASSERT_TRUE(g.dialogs->IsDialogOpen());
        SceneObject* dialog = g.game.scene->Find("Level Complete Dialog");
        EXPECT_EQ(dialog->FindDescendant("Puzzle")->Get<UiText>()->text, c.name);
        EXPECT_EQ(dialog->FindDescendant("Count")->Get<UiText>()->text, "");
        EXPECT_EQ(dialog->FindDescendant("Text")->Get<UiText>()->text, g.tr("Dialogs", "LevelComplete"));
    }
}

// The solve dialog outside the worlds: the day's puzzle gives the streak with this solve (the days
// solved before come from the progress file), an own or a code's puzzle no count, and the panel is a
// line lower then so that no gap opens above its button.
TEST(PuzzleMenuTest, TheSolveDialogOutsideTheWorldsGivesTheDaysStreak) {
    enum class Kind { Daily, Own, Code };
    struct Case {
        Kind kind;
        const char* language;
        std::vector<const char*> solvedBefore;
        const char* count;
    };
    const Case cases[] = {
        {Kind::Daily, "en", {}, "Streak: 1 day"},
        {Kind::Daily, "de", {}, "Serie: 1 Tag"},
        {Kind::Daily, "en", {"2026-09-26", "2026-09-27"}, "Streak: 3 days in a row"},
        {Kind::Daily, "de", {"2026-09-26", "2026-09-27"}, "Serie: 3 Tage am Stück"},
        // A gap of a day ends the streak before it.
        {Kind::Daily, "en", {"2026-09-25", "2026-09-26"}, "Streak: 1 day"},
        {Kind::Own, "en", {}, ""},
        {Kind::Code, "de", {"2026-09-27"}, ""},
    };
    const std::string code = "4411C6JPD45";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.kind) << " " << c.language << " " << c.count);
        TempDir data{"solve-dialog"};
        Progress before;
        before.dailySolved.assign(c.solvedBefore.begin(), c.solvedBefore.end());
        WriteBytes(data.path() / "progress", ProgressController::WriteProgressJson(before));
        Game game(ContentGameOptions(data.path(), 540, 960));
        std::ostringstream out, err;
        ScriptRunner runner(game, out, err);
        AddGameCommands(runner);
        game.services.app.todayOverride = "2026-09-28";
        game.Start();
        game.services.strings.Load(game.services.resources, {c.language});
        if (c.kind == Kind::Daily) {
            ASSERT_EQ(runner.RunText("daily 2026-09-28\nframes 200\n", "daily"), 0) << err.str();
        } else if (c.kind == Kind::Own) {
            ASSERT_TRUE(game.scene->FindController<DailyController>("State")->PlayOwn(*DecodeShareCode(code, nullptr)));
            runner.RunFrames(200);
        } else {
            ASSERT_EQ(runner.RunText("code " + code + "\nframes 200\n", "code"), 0) << err.str();
        }
        auto* dialogs = game.scene->FindController<DialogStateController>("State");
        for (int hints = 0; !dialogs->IsDialogOpen() && hints < 80; ++hints) {
            ASSERT_EQ(runner.RunText("press \"Hint Button\"\nframes 45\n", "hint"), 0) << err.str();
        }
        ASSERT_TRUE(dialogs->IsDialogOpen());
        SceneObject* dialog = game.scene->Find("Level Complete Dialog");
        EXPECT_EQ(dialog->FindDescendant("Count")->Get<UiText>()->text, c.count);
        const float height = dialog->FindChild("Overlay")->Get<RectTransform>()->sizeDelta.y;
        EXPECT_EQ(height, *c.count
                              ? LevelCompleteDialogController::FULL_HEIGHT
                              : LevelCompleteDialogController::FULL_HEIGHT - LevelCompleteDialogController::COUNT_LINE);
    }
}

// Hint after hint, nothing else, to the level-complete dialog: one puzzle of each size.
TEST(PuzzleMenuTest, HintsAloneSolveAShippedPuzzleOfEachSize) {
    for (const char* world : {"The Moorland", "Blackwater River", "Dark Forest"}) {
        SCOPED_TRACE(world);
        BarGame g;
        g.play(world, 0);
        int hints = 0;
        std::string script;
        while (!g.dialogs->IsDialogOpen() && hints < 400) {
            ASSERT_EQ(g.runner.RunText("press \"Hint Button\"\nframes 45\n", "hint"), 0) << g.err.str();
            ++hints;
        }
        nlohmann::json dump;
        std::ostringstream().swap(g.out);
        ASSERT_EQ(g.runner.RunText("dump\n", "d"), 0);
        dump = nlohmann::json::parse(g.out.str());
        EXPECT_TRUE(dump["dialog"]["levelComplete"]["shown"].get<bool>()) << "after " << hints << " hints";
        EXPECT_FALSE(dump["dialog"].contains("alert") && dump["dialog"]["alert"]["shown"].get<bool>());
    }
}

// Every strand of the solution but the last, as drags, then a hint with the close question asked while
// the hint creature flies: the hint waits for the answer, and no question outlives its puzzle.
TEST(PuzzleMenuTest, AQuestionAboutThePuzzleNeverOutlivesIt) {
    BarGame g;
    g.play("The Moorland", 0);
    const HintAnswer answer = AskSolver(ToSolverPoints(g.board->CurrentPuzzle().points), nullptr);
    std::string drags;
    int strands = 0;
    for (const auto& line : answer.solution) {
        for (int i = 0; i < line.Count; ++i, ++strands) {
            drags += "drag " + std::to_string(line.Coordinate1.X) + " " + std::to_string(line.Coordinate1.Y) + " " +
                     std::to_string(line.Coordinate2.X) + " " + std::to_string(line.Coordinate2.Y) + "\n";
        }
    }
    ASSERT_GT(strands, 1);
    drags.erase(drags.rfind("drag "));
    ASSERT_EQ(g.runner.RunText(drags + "frames 30\npress \"Hint Button\"\nframes 3\nkey back\nframes 300\n", "s"), 0)
        << g.err.str();
    auto dump = [&] {
        std::ostringstream().swap(g.out);
        EXPECT_EQ(g.runner.RunText("dump\n", "d"), 0);
        return nlohmann::json::parse(g.out.str());
    };
    auto completeShown = [&] { return dump()["dialog"]["levelComplete"]["shown"].get<bool>(); };
    EXPECT_EQ(g.question(), g.tr("PuzzleMenu", "QuitConfirmation"));
    EXPECT_FALSE(completeShown()) << "the hint landed under the question";

    // No: the hint lands, the puzzle is solved, and after its dialog the menu takes input again.
    ASSERT_EQ(g.runner.RunText("press \"Confirmation No\"\nframes 300\n", "no"), 0) << g.err.str();
    EXPECT_TRUE(completeShown());
    ASSERT_EQ(g.runner.RunText("press \"Level Complete OK\"\nframes 600\n", "ok"), 0) << g.err.str();
    EXPECT_TRUE(g.board->Solved());
    EXPECT_EQ(g.question(), "");
    EXPECT_FALSE(g.dialogs->IsDialogOpen());
    auto* progress = g.game.scene->FindController<ProgressController>("State");
    EXPECT_EQ(progress->GetTotalSolvedCount(), 1);
    const auto jar = dump()["jar"];
    EXPECT_EQ(jar["huge"].get<int>() + jar["large"].get<int>() + jar["medium"].get<int>() + jar["small"].get<int>(), 1)
        << jar;

    // A question still open when its puzzle ends by other means closes as a no with it.
    g.play("The Moorland", 1);
    ASSERT_TRUE(g.press("Restart Button"));
    ASSERT_EQ(g.question(), g.tr("PuzzleMenu", "RestartConfirmation"));
    g.bus->Broadcast(M::TOPIC_PUZZLE_CLOSED);
    EXPECT_EQ(g.question(), "");
    EXPECT_FALSE(g.dialogs->IsDialogOpen());
}

}  // namespace
}  // namespace lumkin
