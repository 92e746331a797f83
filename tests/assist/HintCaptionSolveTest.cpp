// A shipped puzzle of each world solved by hints alone in the headless game: every hint that lands
// says why it holds, with the number of the island it names, and its caption is on screen until the
// next hint comes.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "assist/HintCaptionController.h"
#include "board/HintCaption.h"
#include "board/NumberController.h"
#include "board/PuzzleController.h"
#include "platform/Ui.h"
#include "shell/DialogStateController.h"
#include "shell/PuzzleCollectionController.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

TEST(HintCaptionSolveTest, EveryHintOfAPuzzleOfEachWorldHasAReasonAndACaption) {
    for (const auto world : PuzzleCollectionController::WORLDS) {
        SCOPED_TRACE(std::string(world));
        ScriptedGame g("hint-captions");
        ASSERT_EQ(g.runner.RunText("play \"" + std::string(world) + "\" 0\nwait 1\n", "solve"), 0) << g.err.str();
        auto* board = g.game.scene->FindController<PuzzleController>("Puzzle");
        auto* caption = g.game.scene->FindController<HintCaptionController>("Hint Caption");
        auto* dialogs = g.game.scene->FindController<DialogStateController>("State");
        ASSERT_TRUE(board && caption && dialogs);
        // A hint waits while a dialog is open; the tutorial's dialogs close on a tap.
        auto closeDialogs = [&] {
            for (int tries = 0; tries < 10 && dialogs->IsDialogOpen(); ++tries) {
                ASSERT_EQ(
                    g.runner.RunText("touch begin 270 940\nframes 1\ntouch end 270 940\nframes 1\nwait 1\n", "tap"), 0);
            }
        };
        int hints = 0;
        while (!board->Completed() && hints < 300) {
            const uint64_t before = board->BoardChanges();
            board->GetHint();
            ASSERT_TRUE(board->ShowingHint()) << "hint " << hints << " did not come";
            for (int frame = 0; frame < 600 && board->BoardChanges() == before; ++frame) {
                closeDialogs();
                g.runner.RunFrames(1);
            }
            ASSERT_NE(board->BoardChanges(), before) << "hint " << hints << " did not land";
            ++hints;
            const PuzzleController::ShownHint& shown = board->LastHint();
            ASSERT_NE(shown.Reason, HintReason::None) << "hint " << hints;
            EXPECT_NE(shown.Reason, HintReason::WrongLines) << "hint " << hints;
            ASSERT_FALSE(shown.Text.empty()) << "hint " << hints;
            EXPECT_TRUE(caption->Showing()) << shown.Text;
            EXPECT_EQ(caption->Text(), shown.Text);
            // A rule names the island it stands on, by its number.
            if (!IsTrialReason(shown.Reason)) {
                const NumberController* at = board->GetNumberAt(shown.X, shown.Y);
                ASSERT_NE(at, nullptr) << shown.Text;
                EXPECT_EQ(shown.Text.rfind("This " + std::to_string(at->n) + " ", 0), 0u) << shown.Text;
            }
            // The creature has gone before the next request.
            for (int frame = 0; frame < 600 && board->ShowingHint(); ++frame) g.runner.RunFrames(1);
        }
        EXPECT_TRUE(board->Completed()) << hints << " hints";
        EXPECT_GT(hints, 0);
        // The dump names the hint last shown.
        g.out.str("");
        ASSERT_EQ(g.runner.RunText("dump\n", "dump"), 0);
        const auto dumped = nlohmann::json::parse(g.out.str())["board"]["hint"];
        EXPECT_EQ(dumped["reason"], std::string(HintReasonName(board->LastHint().Reason)));
        EXPECT_EQ(dumped["text"], board->LastHint().Text);
        EXPECT_EQ(dumped["x"], board->LastHint().X);
        EXPECT_EQ(dumped["y"], board->LastHint().Y);
    }
}

// Lines that fit no solution: the alert says so as before, and once it is closed the caption counts the
// red lines; it lasts about six seconds, or until the next move.
TEST(HintCaptionSolveTest, WrongLinesAreCountedUnderTheAlertAndTheCaptionGoesWithTheNextMoveOrInTime) {
    ScriptedGame g("hint-captions-wrong");
    ASSERT_EQ(g.runner.RunText("play \"The Moorland\" 0\nwait 1\ndump\n", "wrong"), 0) << g.err.str();
    EXPECT_TRUE(nlohmann::json::parse(g.out.str())["board"]["hint"]["reason"].is_null());
    auto* board = g.game.scene->FindController<PuzzleController>("Puzzle");
    auto* caption = g.game.scene->FindController<HintCaptionController>("Hint Caption");
    auto* group = g.game.scene->Find("Hint Caption")->Get<UiGroup>();
    // The two 1s at the bottom are never joined in the solution.
    board->AddLine({0.0f, 0.0f}, {2.0f, 0.0f});
    board->GetHint();
    EXPECT_FALSE(board->ShowingHint());
    EXPECT_EQ(board->LastHint().Reason, HintReason::WrongLines);
    EXPECT_EQ(board->LastHint().Text, WrongLinesCaptionText(1, g.game.services.strings));
    EXPECT_EQ(board->LastHint().X, 1.0f);
    EXPECT_EQ(board->LastHint().Y, 0.0f);
    // Its time does not run while the alert is open.
    g.runner.RunFrames(60 * 10);
    EXPECT_TRUE(caption->Showing());
    ASSERT_EQ(g.runner.RunText("press \"Alert OK\"\nwait 3\n", "ok"), 0) << g.err.str();
    EXPECT_TRUE(caption->Showing());
    EXPECT_EQ(group->alpha, 1.0f);
    g.runner.RunFrames(60 * 4);
    EXPECT_FALSE(caption->Showing());
    g.runner.RunFrames(60);
    EXPECT_EQ(group->alpha, 0.0f);

    // The wrong line goes (two 1s have no room for a double), and a hint's caption goes with the
    // player's next move.
    board->AddLine({0.0f, 0.0f}, {2.0f, 0.0f});
    board->GetHint();
    for (int frame = 0; frame < 600 && board->ShowingHint(); ++frame) g.runner.RunFrames(1);
    ASSERT_TRUE(caption->Showing());
    EXPECT_NE(board->LastHint().Reason, HintReason::WrongLines);
    board->AddLine({0.0f, 0.0f}, {2.0f, 0.0f});
    g.runner.RunFrames(1);
    EXPECT_FALSE(caption->Showing());
}

}  // namespace
}  // namespace lumkin
