/*
 * Follows one small puzzle from its last strand to the saved progress. Completing the lines only
 * opens the dialog; the puzzle counts as solved once OK is pressed, and that press also records
 * the level, selects the next and writes the progress file.
 */
#include <gtest/gtest.h>

#include "menus/LevelCompleteDialogController.h"
#include "platform/Ui.h"
#include "shell/DialogStateController.h"
#include "tests/board/BoardTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

TEST_F(BoardTest, LevelCompleteDialogOpensOnTheLastStrandAndItsOkEndsThePuzzle) {
    withDialogs = true;
    startScene("The Bayou", 1);
    load(MakePuzzle(3, 1, {{0, 0, 2}, {2, 0, 2}}));
    auto* state = scene->FindController<DialogStateController>("State");
    auto* dialog = scene->FindController<LevelCompleteDialogController>("Level Complete Dialog");
    drag(0, 0, 2, 0);
    // One strand of the two each number wants: the dialog stays shut and its button refuses the
    // press.
    EXPECT_FALSE(state->IsDialogOpen());
    EXPECT_FALSE(PressButton(*scene->Find("Level Complete OK")));
    drag(0, 0, 2, 0);
    EXPECT_TRUE(state->IsDialogOpen());
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(board->Solved());

    std::vector<std::string> order;
    bus->Subscribe(MediationController::TOPIC_LEVEL_COMPLETED_DIALOG_CLOSED,
                   NoDataListener([&] { order.push_back(state->IsDialogOpen() ? "closed, still open" : "closed"); }));
    bus->Subscribe(MediationController::TOPIC_PUZZLE_SOLVED, NoDataListener([&] {
                       order.push_back("solved");
                       // As the in-puzzle menu does when it shows try mode on: the check runs once more.
                       board->SetTryMode(false);
                   }));
    EXPECT_TRUE(PressButton(*scene->Find("Level Complete OK")));

    // The handlers note the dialog state at the moment they run, so this proves it was already
    // closed. A single "solved" shows that the check rerun inside the handler did not announce it
    // again.
    EXPECT_EQ(order, (std::vector<std::string>{"closed", "solved"}));
    EXPECT_FALSE(state->IsDialogOpen());
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(board->Solved());
    EXPECT_EQ(progress->CurrentProgress().completedLevels.at("The Bayou"), (std::vector<int32_t>{1}));
    EXPECT_EQ(progress->SelectedPuzzle(), 2);
    EXPECT_EQ(ReadBytes(data.path() / "progress"), ProgressController::WriteProgressJson(progress->CurrentProgress()));
}

}  // namespace
}  // namespace lumkin
