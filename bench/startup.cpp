// Start-up of the headless game with the shipped content: services, scene, every early creation and
// creation step (the seven archives opened and checked, progress loaded).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "app/Game.h"
#include "platform/sdl/SdlRenderer.h"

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

namespace {

// Start-up to the first drawn frame of the main menu: the game started, one step, and the frame drawn
// with a fresh software renderer, so every picture (the world's backdrop, the title, the jar, the
// menu's art) and every label is rasterised from cold, as on a first start.
void BM_StartUpToFirstDrawnFrame(benchmark::State& state) {
    const auto dataDir = std::filesystem::temp_directory_path() / ("lumkin-bench-first-" + std::to_string(::getpid()));
    lumkin::GameOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    options.contentDir = LUMKIN_CONTENT_DIR;
    options.seed = 1;
    options.width = 540;
    options.height = 960;
    for (auto _ : state) {
        lumkin::Game game(options);
        game.Start();
        game.Step(1.0f / 60.0f);
        lumkin::SoftwareCanvas canvas(options.width, options.height, game.services.resources);
        canvas.Draw(*game.scene, game.services.camera, game.services.time.GameTime());
        benchmark::DoNotOptimize(canvas.Surface());
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StartUpToFirstDrawnFrame)->Unit(benchmark::kMillisecond);

}  // namespace
