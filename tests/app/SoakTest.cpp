// The soak run: a short one must find nothing while really playing, and its checks must catch a board,
// progress or dialog that has gone wrong. LUMKIN_SOAK_FRAMES sets a longer run by hand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Soak.h"
#include "board/LineController.h"
#include "board/NumberController.h"
#include "board/PuzzleController.h"
#include "shell/ProgressController.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

TEST(Soak, ShortRunPlaysEverythingAndFindsNothing) {
    const char* text = std::getenv("LUMKIN_SOAK_FRAMES");
    const long long frames = text ? std::atoll(text) : 40000;
    ScriptedGame g("soak");
    Soak soak(g.game, 5);
    const SoakReport& report = soak.Run(frames);
    std::ostringstream printed;
    report.Print(printed);
    EXPECT_EQ(report.findingCount, 0) << printed.str();
    // It played: puzzles were solved and every kind of action came up.
    EXPECT_GE(report.puzzlesSolved, 2) << printed.str();
    EXPECT_GE(report.puzzlesStarted, 4) << printed.str();
    for (const char* action :
         {"button", "back-key", "undo-key", "drag-line", "solution-line", "rapid-taps", "turn-screen"}) {
        EXPECT_GT(report.actions.count(action) ? report.actions.at(action) : 0, 0) << action;
    }
}

// A seed plays the same run every time, the puzzle of the day's worker included, so that a finding
// can be played again to its frame.
TEST(Soak, ASeedRepeatsItsRun) {
    std::string printed[2];
    for (std::string& out : printed) {
        ScriptedGame g("soak-repeat");
        Soak soak(g.game, 11);
        std::ostringstream text;
        soak.Run(20000).Print(text);
        out = text.str();
    }
    EXPECT_EQ(printed[0], printed[1]);
}

struct Breakage {
    const char* name;
    std::function<void(PuzzleController&, ProgressController&)> brk;
    const char* finding;  // a part of what the soak must say
};

TEST(Soak, ChecksCatchWhatHasGoneWrong) {
    // Each case breaks one thing on a sound board (one line laid) or in its progress.
    const std::vector<Breakage> cases = {
        {"a counter without its line",
         [](PuzzleController& b, ProgressController&) {
             NumberController* n = b.Numbers().back();
             for (int d = 0; d < kDirectionCount; ++d) {
                 if (n->adjacentNumbers[size_t(d)] && n->GetAdjacentLineCount(static_cast<Direction>(d)) == 0) {
                     n->SetAdjacentLineCount(static_cast<Direction>(d), 1);
                     return;
                 }
             }
         },
         "strand counter differs"},
        {"three strands on a line",
         [](PuzzleController& b, ProgressController&) { b.Lines().begin()->second.begin()->second.front()->Count = 3; },
         "holds 3+0 strands"},
        {"a tentative strand outside try mode",
         [](PuzzleController& b, ProgressController&) {
             b.Lines().begin()->second.begin()->second.front()->TryCount = 1;
         },
         "tentative strand is left outside try mode"},
        {"a wrong satisfied flag",
         [](PuzzleController& b, ProgressController&) {
             b.Numbers().front()->isSatisfied = !b.Numbers().front()->isSatisfied;
         },
         "satisfied flag is wrong"},
        {"a wrong cut-off mark",
         [](PuzzleController& b, ProgressController&) {
             for (NumberController* n : b.Numbers()) n->Error = true;
         },
         "cut-off group but is not in one"},
        {"a solved puzzle lost",
         [](PuzzleController&, ProgressController& p) {
             // Another world's puzzle solved after the reset, so that this is not the player's full erase.
             p.ResetProgress();
             p.SelectPuzzle("The Meadow", 3);
             p.PuzzleSolved();
         },
         "was lost from the progress"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedGame g("soak-checks");
        auto* progress = g.game.scene->FindController<ProgressController>("State");
        ASSERT_TRUE(progress);
        // Something solved to lose, and a puzzle in play with a line on it.
        progress->SelectPuzzle("The Bayou", 4);
        progress->PuzzleSolved();
        ASSERT_EQ(g.runner.RunText("play \"The Bayou\" 0\nframes 120\n", "s"), 0) << g.err.str();
        auto* board = g.game.scene->FindController<PuzzleController>("Puzzle");
        ASSERT_TRUE(board && !board->Numbers().empty());
        const NumberController* a = board->Numbers().front();
        const NumberController* b = nullptr;
        for (const NumberController* n : a->adjacentNumbers) b = b ? b : n;
        ASSERT_TRUE(b);
        board->AddLine({float(a->x), float(a->y)}, {float(b->x), float(b->y)});

        Soak soak(g.game, 1);
        soak.Check();
        ASSERT_EQ(soak.Report().findingCount, 0) << soak.Report().findings.front();
        c.brk(*board, *progress);
        soak.Check();
        ASSERT_FALSE(soak.Report().findings.empty());
        EXPECT_NE(soak.Report().findings.front().find(c.finding), std::string::npos) << soak.Report().findings.front();
    }
}

}  // namespace
}  // namespace lumkin
