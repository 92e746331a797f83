/*
 * Checks when the game starts a puzzle without being asked. With headless off, the selected puzzle
 * is laid about a second after Start, and about two and a half seconds after a close; an unseeded
 * headless run is left without one for five seconds. Solved() reads true while no puzzle is laid,
 * so the tests use it to tell an idle board from one in play.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Game.h"
#include "board/PuzzleController.h"
#include "shell/ProgressController.h"
#include "tests/TestSupport.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

// The windowed game without a window: the same scene as ./play builds.
class QuickContinueTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameOptions options = ContentGameOptions(data.path());
        options.headless = false;
        game = std::make_unique<Game>(options);
        game->Start();
        board = game->scene->FindController<PuzzleController>("Puzzle");
        ASSERT_NE(board, nullptr);
    }
    void TearDown() override { game.reset(); }
    void run(float seconds) {
        // Rounds to whole frames, so that a product a hair below 54 for 0.9 seconds does not lose
        // a step.
        for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i) game->Step(1.0f / 60.0f);
    }

    // Declared first, so that it goes only after the game.
    TempDir data{"continue"};
    std::unique_ptr<Game> game;
    PuzzleController* board = nullptr;
};

TEST_F(QuickContinueTest, SelectedPuzzleStartsAfterAMomentAndAgainAfterAClose) {
    run(0.9f);
    EXPECT_TRUE(board->Solved());
    run(0.2f);
    ASSERT_FALSE(board->Solved()) << "the selected puzzle starts a moment after start";
    EXPECT_EQ(board->CurrentPuzzle().points.size(), 2u);  // the first lesson: two islands

    board->DestroyPuzzle();
    // The restart has to fall between 144 and 156 steps after the close.
    run(2.4f);
    EXPECT_TRUE(board->Solved());
    run(0.2f);
    EXPECT_FALSE(board->Solved()) << "after a close the game goes on with the selected puzzle";
}

TEST(QuickContinueHeadlessTest, ScriptsChooseTheirOwnPuzzles) {
    const TempDir data{"continue-h"};
    GameOptions options = ContentGameOptions(data.path());
    options.seed.reset();  // unseeded, as a player's run
    Game game(options);
    game.Start();
    for (int i = 0; i < 300; ++i) game.Step(1.0f / 60.0f);
    EXPECT_TRUE(game.scene->FindController<PuzzleController>("Puzzle")->Solved());
}

}  // namespace
}  // namespace lumkin
