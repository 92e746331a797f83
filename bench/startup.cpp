// Start-up of the headless game with the shipped content: services, scene, every early creation and
// creation step (the seven archives opened and checked, progress loaded).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "app/Game.h"

namespace {

void BM_StartUp(benchmark::State& state) {
    const auto dataDir = std::filesystem::temp_directory_path() / ("lumkin-bench-" + std::to_string(::getpid()));
    lumkin::GameOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    options.contentDir = LUMKIN_CONTENT_DIR;
    options.seed = 1;
    for (auto _ : state) {
        lumkin::Game game(options);
        game.Start();
        game.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(game.services.time.FrameCount());
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

}  // namespace
