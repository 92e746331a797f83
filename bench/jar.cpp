// One frame of the main menu over the fullest jar the shipped puzzles allow (999 solved: nine large,
// nine medium and nine small lumkins, every one moving and lit): the game's own steps, no drawing.
// The goal is under 1 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.h"
#include "platform/Services.h"
#include "shell/ProgressController.h"

namespace lumkin {
namespace {

void BM_MenuFrameWithFullestJar(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "lumkin-bench-jar";
    std::filesystem::create_directories(dir);
    Progress progress;
    int left = 999;
    for (std::string_view world : PuzzleCollectionController::WORLDS) {
        const int count = world == PuzzleCollectionController::WORLD_MEADOW ? 10 : 200;
        for (int i = 0; i < count && left > 0; ++i, --left) progress.completedLevels[std::string(world)].push_back(i);
    }
    std::string error;
    WriteFileAtomically(dir / "progress", ProgressController::WriteProgressJson(progress), &error);

    GameOptions options;
    options.headless = true;
    options.dataDir = dir;
    options.contentDir = LUMKIN_CONTENT_DIR;
    options.seed = 1;
    options.width = 1080;
    options.height = 1920;
    Game game(options);
    game.Start();
    for (int i = 0; i < 300; ++i) game.Step(1.0f / 60.0f);
    for (auto _ : state) game.Step(1.0f / 60.0f);
    state.counters["solved"] = 999;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MenuFrameWithFullestJar)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumkin
