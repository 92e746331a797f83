// The tutorial in the whole game: which dialog and which line hint each puzzle of The Meadow shows
// and when, how a dialog goes, and a newcomer's walk through the whole world by drags alone.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "assist/LineHintController.h"
#include "assist/Tutorial.h"
#include "assist/TutorialDialogController.h"
#include "board/HintRequest.h"
#include "board/PuzzleController.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"
#include "tests/TestSupport.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;
using M = MediationController;

struct TutorialGame : ScriptedGame {
    TutorialGame() : ScriptedGame("tutorial") {
        board = game.scene->FindController<PuzzleController>("Puzzle");
        bus = game.scene->FindController<MediationController>("State");
        for (auto topic : {M::TOPIC_TUTORIAL_MENU_OPENED, M::TOPIC_TUTORIAL_MENU_CLOSED}) {
            bus->Subscribe(topic, NoDataListener([this, topic] { topics.emplace_back(topic); }));
        }
    }
    void run(const std::string& script) { ASSERT_EQ(runner.RunText(script, "s"), 0) << err.str(); }
    void play(const std::string& world, int puzzle) {
        if (!board->Solved()) board->DestroyPuzzle();
        run("play \"" + world + "\" " + std::to_string(puzzle) + "\nframes 2\n");
    }
    // A tap on the empty top of the board area: it closes a tutorial dialog.
    void tap() { run("touch begin 270 850\nframes 1\ntouch end 270 850\nframes 1\n"); }
    TutorialDialogController* dialog() {
        for (const auto& root : game.scene->Roots()) {
            if (auto* d = root->Get<TutorialDialogController>(); d && !root->IsDestroyed()) return d;
        }
        return nullptr;
    }
    std::vector<LineHintController*> hints() {
        std::vector<LineHintController*> out;
        for (const auto& child : game.scene->Find("Puzzle")->Children()) {
            if (auto* h = child->Get<LineHintController>(); h && !child->IsDestroyed()) out.push_back(h);
        }
        return out;
    }
    // Runs up to `seconds` until a line hint is on the board; the first one, or null.
    LineHintController* waitForHint(float seconds) {
        for (int i = 0; i < int(seconds * 60.0f); ++i) {
            if (!hints().empty()) return hints().front();
            runner.RunFrames(1);
        }
        return hints().empty() ? nullptr : hints().front();
    }

    PuzzleController* board;
    MediationController* bus;
    std::vector<std::string> topics;
};

std::string ends(const LineHintController* h) {
    if (!h) return "none";
    return std::to_string(int(h->From.x)) + "," + std::to_string(int(h->From.y)) + "-" + std::to_string(int(h->To.x)) +
           "," + std::to_string(int(h->To.y));
}

TEST(TutorialTest, EachPuzzleShowsItsDialogAndPointsAtTheLineStillWrong) {
    struct Case {
        const char* name;
        const char* world;
        int puzzle;
        const char* lines;  // drawn with the runner's "line" before waiting
        bool dialog;
        const char* hint;
    };
    const std::vector<Case> cases{
        {"puzzle 2, nothing drawn", "The Meadow", 2, "", true, "2,5-2,3"},
        {"puzzle 2, its first line drawn", "The Meadow", 2, "line 2 5 2 3\n", true, "2,3-2,1"},
        {"puzzle 1, a single strand of the double", "The Meadow", 1, "line 2 5 2 1\n", true, "2,5-2,1"},
        {"puzzle 3 has no dialog", "The Meadow", 3, "", false, "1,2-3,2"},
        {"puzzle 6", "The Meadow", 6, "", true, "none"},
        {"puzzle 7", "The Meadow", 7, "", true, "none"},
        {"puzzle 8", "The Meadow", 8, "", false, "none"},
        {"puzzle 9", "The Meadow", 9, "", false, "none"},
        {"another world", "The Moorland", 0, "", false, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialGame g;
        // Straight after a tutorial puzzle, so that nothing is carried over into another world.
        g.play("The Meadow", 0);
        g.tap();
        g.play(c.world, c.puzzle);
        EXPECT_EQ(g.dialog() != nullptr, c.dialog);
        if (g.dialog()) g.tap();
        g.run(c.lines);
        // No line hint in the first four seconds of a puzzle, however idle the player.
        EXPECT_EQ(g.waitForHint(3.9f), nullptr);
        EXPECT_EQ(ends(g.waitForHint(8.0f)), c.hint);
    }
}

TEST(TutorialTest, APlayerWhoKeepsTouchingGetsNoHintAndAnIdleOneGetsThemEverySixSeconds) {
    TutorialGame g;
    g.play("The Meadow", 0);
    g.tap();
    for (int second = 0; second < 12; ++second) {
        g.run("touch begin 270 850\nframes 2\ntouch end 270 850\nframes 58\n");
        EXPECT_TRUE(g.hints().empty()) << "second " << second;
    }
    // Idle now: a hint within two seconds and a bit, then the next about six seconds after the first.
    ASSERT_NE(g.waitForHint(2.2f), nullptr);
    int frames = 0;
    while (!g.hints().empty()) {
        g.runner.RunFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 180, 4) << "a line hint runs three seconds";
    ASSERT_NE(g.waitForHint(3.1f), nullptr);
}

// An idle board says when its next line hint is due, so that a window asleep until the next event
// wakes for it: the hint starts within a frame or two of that moment, not before.
TEST(TutorialTest, AnIdleBoardSaysWhenItsNextHintIsDue) {
    TutorialGame g;
    g.play("The Meadow", 2);
    g.tap();
    for (int wait : {30, 300}) {
        g.runner.RunFrames(wait);
        SCOPED_TRACE(wait);
        const double due = g.game.services.time.NextWakeIn();
        ASSERT_GT(due, 0.1);
        ASSERT_LT(due, 10.0);
        const int frames = int(std::ceil(due * 60.0));
        g.runner.RunFrames(frames - 2);
        EXPECT_TRUE(g.hints().empty());
        EXPECT_NE(g.waitForHint(4.0f / 60.0f), nullptr);
        // Solved lines ask for nothing once the hint has gone.
        while (!g.hints().empty()) g.runner.RunFrames(1);
    }
}

TEST(TutorialTest, ADialogClosesOnTheFirstTouchAndSaysSoOnce) {
    // A finger already down when the dialog comes closes it at once.
    {
        TutorialGame g;
        g.run("touch begin 270 850\nframes 1\n");
        g.play("The Meadow", 0);
        g.run("frames 3\n");
        EXPECT_EQ(g.topics, (std::vector<std::string>{"tutorial-menu-opened", "tutorial-menu-closed"}));
        EXPECT_EQ(g.dialog(), nullptr) << "it fades out from the opacity it had: none";
    }
    // The back key during the fade-out says nothing more; the dialog goes when transparent.
    {
        TutorialGame g;
        g.play("The Meadow", 1);
        g.run("frames 30\n");
        g.tap();
        g.run("key back\nframes 1\nkey back\nframes 1\n");
        EXPECT_EQ(g.topics, (std::vector<std::string>{"tutorial-menu-opened", "tutorial-menu-closed"}));
        g.run("frames 60\n");
        EXPECT_EQ(g.dialog(), nullptr);
        EXPECT_FALSE(g.game.services.app.quitRequested);
        EXPECT_FALSE(g.board->Solved()) << "the bar asked to close on the first key and the second answered no";
    }
    // A mouse click shorter than a frame (pressed and released within it) closes it too.
    {
        TutorialGame g;
        g.play("The Meadow", 0);
        g.run("frames 30\npointer down 270 100\npointer up 270 100\nframes 1\n");
        EXPECT_EQ(g.topics, (std::vector<std::string>{"tutorial-menu-opened", "tutorial-menu-closed"}));
    }
}

TEST(TutorialTest, PuzzlesOutsideTheTableGetNoTutorial) {
    EXPECT_EQ(Tutorial::TUTORIALS().size(), 10u);
    EXPECT_EQ(Tutorial::ForPuzzle(10), nullptr);
    EXPECT_EQ(Tutorial::ForPuzzle(-1), nullptr);
    ASSERT_NE(Tutorial::ForPuzzle(9), nullptr);
}

// A newcomer plays The Meadow from a fresh start to the hand-over to The Moorland, by drags alone,
// reading each dialog and waiting for the line hints where the tutorial gives them.
TEST(TutorialTest, ANewcomerPlaysTheWholeMeadowByDrags) {
    TutorialGame g;
    auto* progress = g.game.scene->FindController<ProgressController>("State");
    auto* collection = g.game.scene->FindController<PuzzleCollectionController>("Puzzle");
    std::vector<std::string> analytics;
    g.run("frames 70\npress \"Continue Button\"\nframes 2\n");
    for (int puzzle = 0; puzzle < 10; ++puzzle) {
        SCOPED_TRACE("puzzle " + std::to_string(puzzle));
        ASSERT_EQ(progress->SelectedPuzzle(), puzzle);
        const Tutorial& lesson = Tutorial::TUTORIALS()[size_t(puzzle)];
        EXPECT_EQ(g.dialog() != nullptr, lesson.Dialog.has_value());
        if (g.dialog()) {
            g.run("frames 90\n");  // reading
            g.tap();
        }
        if (!lesson.PossibleLineHints.empty()) {
            const LineHintController* hint = g.waitForHint(8.0f);
            ASSERT_NE(hint, nullptr);
            EXPECT_EQ(hint->From, lesson.PossibleLineHints.front().From);
        }
        const Puzzle puzzleShown = g.board->CurrentPuzzle();
        const auto points = ToSolverPoints(puzzleShown.points);
        for (const Line& l : AskSolver(points, nullptr).solution) {
            for (int strand = 0; strand < l.Count; ++strand) {
                g.run("drag " + std::to_string(l.Coordinate1.X) + " " + std::to_string(l.Coordinate1.Y) + " " +
                      std::to_string(l.Coordinate2.X) + " " + std::to_string(l.Coordinate2.Y) + "\nframes 20\n");
            }
        }
        g.run("wait 1\npress \"Level Complete OK\"\nwait 4\npress \"Continue Button\"\nframes 2\n");
    }
    EXPECT_EQ(progress->SelectedWorld(), "The Moorland");
    EXPECT_EQ(progress->GetSolvedCount("The Meadow"), collection->GetPuzzleCount("The Meadow"));
    const auto& events = g.game.services.analytics.Events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const AnalyticsEvent& e) { return e.name == "tutorial_complete"; }));
}

}  // namespace
}  // namespace lumkin
