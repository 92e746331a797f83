#pragma once
// The board with its bus and dialog state on a phone's screen, started: the scene the board's
// benchmarks run in.

#include "board/PuzzleController.h"
#include "content/Scene.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"

namespace lumkin {

struct BoardBench {
    Services services;
    Scene scene{services};
    PuzzleController* board = nullptr;
    BoardBench() {
        services.camera.SetScreenSize(1080, 1920);
        scene.Create("State").Add<MediationController>();
        scene.Find("State")->Add<DialogStateController>();
        scene.Create("Puzzle");
        scene.Create("Audio");
        BuildBoardContent(scene);
        BuildCreatureContent(scene);
        BuildBoardViewContent(scene);
        scene.Start();
        board = scene.FindController<PuzzleController>("Puzzle");
    }
};

}  // namespace lumkin
