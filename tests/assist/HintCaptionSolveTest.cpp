// A shipped puzzle of each world solved by hints alone in the headless game: every hint that lands
// says why it holds, with the number of the island it names, and its caption is on screen until the
// next hint comes.

#include <gtest/gtest.h>

#include <string>

#include "assist/HintCaptionController.h"
#include "board/NumberController.h"
#include "board/PuzzleController.h"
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
        ASSERT_TRUE(board && caption);
        int hints = 0;
        while (!board->Completed() && hints < 300) {
            const uint64_t before = board->BoardChanges();
            board->GetHint();
            ASSERT_TRUE(board->ShowingHint()) << "hint " << hints << " did not come";
            for (int frame = 0; frame < 600 && board->BoardChanges() == before; ++frame) g.runner.RunFrames(1);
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
    }
}

}  // namespace
}  // namespace lumkin
