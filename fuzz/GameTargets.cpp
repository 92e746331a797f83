// The targets that need a whole game: the script runner's checks and a saved board laid on its puzzle.
#include <unistd.h>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/GameCommands.h"
#include "app/ScriptRunner.h"
#include "app/Soak.h"
#include "board/PuzzleController.h"
#include "fuzz/Targets.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"

namespace lumkin::fuzz {
namespace {

// One headless game over the shipped content for the whole process, its data in a folder of its own.
struct FuzzGame {
    static GameOptions options() {
        GameOptions o;
        o.headless = true;
        o.contentDir = LUMKIN_CONTENT_DIR;
        o.dataDir = std::filesystem::temp_directory_path() / ("lumkin-fuzz-game-" + std::to_string(::getpid()));
        o.seed = 1;
        return o;
    }
    FuzzGame() : data(options().dataDir), game(options()), runner(game, out, err) {
        SetDurableWrites(false);
        AddGameCommands(runner);
        game.Start();
    }
    ~FuzzGame() {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    std::filesystem::path data;
    Game game;
    std::ostringstream out, err;
    ScriptRunner runner;
};

FuzzGame& fuzzGame() {
    static FuzzGame g;
    return g;
}

}  // namespace

int ScriptParser(const uint8_t* data, size_t size) {
    FuzzGame& g = fuzzGame();
    g.err.str({});
    const int status = g.runner.CheckText(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    // A refused script names its line; an accepted one says nothing.
    if ((status == 0) != g.err.str().empty()) __builtin_trap();
    return 0;
}

int SavedBoard(const uint8_t* data, size_t size) {
    FuzzGame& g = fuzzGame();
    Scene& scene = *g.game.scene;
    auto* collection = scene.FindController<PuzzleCollectionController>("Puzzle");
    auto* progress = scene.FindController<ProgressController>("State");
    auto* board = scene.FindController<PuzzleController>("Puzzle");
    std::string error;
    const auto read = ProgressController::ReadProgressJson(std::string_view(reinterpret_cast<const char*>(data), size),
                                                           *collection, &error);
    if (!read || !read->board) return 0;
    if (!board->Solved()) board->DestroyPuzzle();
    progress->SelectPuzzle(read->board->world, read->board->puzzle);
    progress->KeepBoard(read->board);
    board->LoadPuzzle(collection->GetPuzzle(read->board->world, read->board->puzzle));
    // Whatever was laid is a sound board; whatever did not fit left the board empty.
    Soak checks(g.game, 1);
    checks.Check();
    // So is every board its kept history walks back and forth through.
    while (board->Undo()) checks.Check();
    while (board->Redo()) checks.Check();
    if (checks.Report().findingCount != 0) __builtin_trap();
    board->DestroyPuzzle();
    g.game.Step(1.0f / 60.0f);
    return 0;
}

}  // namespace lumkin::fuzz
