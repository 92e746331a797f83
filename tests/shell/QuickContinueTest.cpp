#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/Game.h"
#include "board/PuzzleController.h"
#include "shell/ProgressController.h"

namespace lumkin {
namespace {

// The windowed game without a window: the same scene as ./play builds.
class QuickContinueTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() / ("lumkin-continue-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        GameOptions options;
        options.headless = false;
        options.dataDir = dataDir;
        options.contentDir = LUMKIN_CONTENT_DIR;
        options.seed = 1;
        game = std::make_unique<Game>(options);
        game->Start();
        board = game->scene->FindController<PuzzleController>("Puzzle");
        ASSERT_NE(board, nullptr);
    }
    void TearDown() override {
        game.reset();
        std::filesystem::remove_all(dataDir);
    }
    void run(float seconds) {
        for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i) game->Step(1.0f / 60.0f);
    }

    std::filesystem::path dataDir;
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
    run(2.4f);
    EXPECT_TRUE(board->Solved());
    run(0.2f);
    EXPECT_FALSE(board->Solved()) << "after a close the game goes on with the selected puzzle";
}

TEST(QuickContinueHeadlessTest, ScriptsChooseTheirOwnPuzzles) {
    const auto dataDir = std::filesystem::temp_directory_path() / ("lumkin-continue-h-" + std::to_string(::getpid()));
    GameOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    options.contentDir = LUMKIN_CONTENT_DIR;
    Game game(options);
    game.Start();
    for (int i = 0; i < 300; ++i) game.Step(1.0f / 60.0f);
    EXPECT_TRUE(game.scene->FindController<PuzzleController>("Puzzle")->Solved());
    std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace lumkin
