#pragma once
// The board with its bus and dialog state on a phone's screen, started: the scene the board's
// benchmarks run in.

#include <filesystem>
#include <string>
#include <utility>

#include "board/PuzzleController.h"
#include "content/Scene.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"
#include "shell/PuzzleArchive.h"
#include "sound/SoundEffectController.h"

namespace lumkin {

// The shipped puzzle with the most numbers, and where it came from; an empty puzzle when the archives
// are not built.
inline Puzzle LargestShippedPuzzle(std::string& source) {
    Puzzle best;
    for (const char* name : {"Puzzles/large-hard.zip", "Puzzles/large-easy.zip"}) {
        const auto bytes = ReadWholeFile(std::filesystem::path(LUMKIN_CONTENT_DIR) / name);
        if (!bytes) continue;
        const auto archive = PuzzleArchive::Open(name, *bytes);
        for (int i = 0; i < archive->Count(); ++i) {
            Puzzle p = archive->Read(i);
            if (p.points.size() > best.points.size()) {
                best = std::move(p);
                source = std::string(name) + " #" + std::to_string(i);
            }
        }
    }
    return best;
}

struct BoardBench {
    Services services;
    Scene scene{services};
    PuzzleController* board = nullptr;
    BoardBench() {
        services.camera.SetScreenSize(1080, 1920);
        scene.Create("State").Add<MediationController>();
        scene.Find("State")->Add<DialogStateController>();
        scene.Create("Puzzle");
        scene.Create("Audio").Add<SoundEffectController>();
        BuildBoardContent(scene);
        BuildCreatureContent(scene);
        BuildBoardViewContent(scene);
        scene.Start();
        board = scene.FindController<PuzzleController>("Puzzle");
    }
};

}  // namespace lumkin
