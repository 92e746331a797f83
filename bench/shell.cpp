// Start-up cost of the shell: opening and checking the seven shipped archives, reading one puzzle, and
// one save of the progress file (written whole, flushed to disk and renamed).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"

namespace lumkin {
namespace {

// Times a small scene holding just the shell's controllers, so that loading and saving are
// measured without a renderer or a running game. Each benchmark takes a data directory, builds a
// Shell on it and deletes the directory when its loop is over. The constructor ends by starting
// the scene, after which both controller pointers are set. services is declared before scene
// because scene is initialised from it.
struct Shell {
    Services services;
    Scene scene{services};
    PuzzleCollectionController* puzzles = nullptr;
    ProgressController* progress = nullptr;

    // Both directories are set before a controller is added, and "State" has to exist before Find
    // looks it up.
    explicit Shell(const std::filesystem::path& dataDir) {
        services.resources.contentDir = LUMKIN_CONTENT_DIR;
        services.dataDir = dataDir;
        scene.Create("State").Add<MediationController>();
        puzzles = &scene.Create("Puzzle").Add<PuzzleCollectionController>();
        progress = &scene.Find("State")->Add<ProgressController>();
        scene.Start();
    }
};

// The process id keeps two runs at the same time from sharing, and deleting, one directory.
std::filesystem::path benchDataDir() {
    auto dir = std::filesystem::temp_directory_path() / ("lumkin-bench-shell-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_OpenSevenArchives(benchmark::State& state) {
    const auto dir = benchDataDir();
    for (auto _ : state) {
        // Built inside the loop, so tearing the scene down is timed too.
        Shell shell(dir);
        benchmark::DoNotOptimize(shell.puzzles);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenSevenArchives)->Unit(benchmark::kMillisecond);

void BM_GetLargestPuzzle(benchmark::State& state) {
    const auto dir = benchDataDir();
    Shell shell(dir);
    for (auto _ : state) {
        benchmark::DoNotOptimize(shell.puzzles->GetPuzzle(PuzzleCollectionController::WORLD_DARK_FOREST, 199));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GetLargestPuzzle)->Unit(benchmark::kMicrosecond);

void BM_SaveProgress(benchmark::State& state) {
    const auto dir = benchDataDir();
    Shell shell(dir);
    int i = 0;
    for (auto _ : state) {
        // The index wraps from 6 to 0, so consecutive calls pass different entries.
        shell.progress->SetSelectedWorld(PuzzleCollectionController::WORLDS[size_t(i++ % 7)]);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumkin
