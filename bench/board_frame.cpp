// One frame of the largest shipped puzzle while every number's lumkins fly in: the game's own steps
// (controllers only; the headless backend draws nothing). The goal is under 1 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "assist/LumkinController.h"
#include "bench/BoardBench.h"
#include "board/PuzzleController.h"
#include "content/Scene.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"
#include "shell/PuzzleArchive.h"

namespace lumkin {
namespace {

constexpr float kDt = 1.0f / 60.0f;
// Creatures start up to one screen half-height from their targets; within this many frames after a
// load nearly all of them are still on their way in.
constexpr int kFramesPerLoad = 40;

// The shipped puzzle with the most numbers; a dense stand-in of the largest size when the archives
// are not built.
Puzzle largestPuzzle(std::string& source) {
    Puzzle best = LargestShippedPuzzle(source);
    if (!best.points.empty()) return best;
    source = "stand-in 12 x 20";
    best.width = 12;
    best.height = 20;
    for (int y = 0; y < best.height; y += 2) {
        for (int x = (y / 2) % 2; x < best.width; x += 2) best.points.push_back({x, y, 1 + (x + y) % 8});
    }
    return best;
}

void BM_BoardFrameWithFlyingLumkins(benchmark::State& state) {
    BoardBench bench;
    Scene& scene = bench.scene;
    PuzzleController* board = bench.board;

    std::string source;
    const Puzzle puzzle = largestPuzzle(source);
    auto reload = [&] {
        if (!board->Solved()) board->DestroyPuzzle();
        scene.Frame(kDt);
        board->LoadPuzzle(puzzle);
        // The numbers make their creatures in the first frame and the creatures start in the second.
        scene.Frame(kDt);
        scene.Frame(kDt);
    };
    reload();
    int frames = 0;
    for (auto _ : state) {
        if (++frames > kFramesPerLoad) {
            state.PauseTiming();
            reload();
            frames = 1;
            state.ResumeTiming();
        }
        scene.Frame(kDt);
    }
    // How many were still on their way in at the last measured frame.
    int flying = 0;
    for (const auto& number : board->Owner().Children()) {
        for (const auto& child : number->Children()) {
            if (auto* lumkin = child->Get<LumkinController>(); lumkin && !lumkin->ReadyForFade) ++flying;
        }
    }
    state.counters["stillFlying"] = double(flying);
    state.counters["numbers"] = double(puzzle.points.size());
    state.counters["lumkins"] = double(puzzle.points.size() * 20);
    state.SetLabel(source);
}
BENCHMARK(BM_BoardFrameWithFlyingLumkins)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumkin

namespace lumkin {
namespace {

// One frame of the largest shipped puzzle, its lumkins settled, while the hint creature flies: hint
// after hint, each request made outside the timing. The goal is the same 1 ms.
void BM_BoardFrameWithHintCreature(benchmark::State& state) {
    BoardBench bench;
    Scene& scene = bench.scene;
    PuzzleController* board = bench.board;
    std::string source;
    const Puzzle puzzle = largestPuzzle(source);
    auto reload = [&] {
        if (!board->Solved()) board->DestroyPuzzle();
        for (int i = 0; i < 60; ++i) scene.Frame(kDt);
        board->LoadPuzzle(puzzle);
        for (int i = 0; i < 300; ++i) scene.Frame(kDt);
    };
    reload();
    int hints = 0;
    for (auto _ : state) {
        if (!board->ShowingHint()) {
            state.PauseTiming();
            if (board->Solved() || ++hints > 200) {
                reload();
                hints = 0;
            }
            board->GetHint();
            scene.Frame(kDt);
            state.ResumeTiming();
        }
        scene.Frame(kDt);
    }
    state.SetLabel(source);
}
BENCHMARK(BM_BoardFrameWithHintCreature)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumkin
