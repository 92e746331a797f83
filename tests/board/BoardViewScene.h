#pragma once
// A board on its own: the bus and dialog state on "State", the board and touch input on "Puzzle", and
// the templates of numbers, lines, lumkins and lights, with no puzzle archives behind them.

#include <memory>

#include "board/LineController.h"
#include "board/NumberController.h"
#include "board/PuzzleController.h"
#include "board/TouchController.h"
#include "content/Scene.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"
#include "shell/Puzzle.h"
#include "sound/SoundEffectController.h"

namespace lumkin {

struct BoardViewScene {
    static constexpr float kDt = 1.0f / 60.0f;

    Services services;
    std::unique_ptr<Scene> scene;
    PuzzleController* board = nullptr;
    TouchController* touch = nullptr;
    MediationController* bus = nullptr;
    DialogStateController* dialogs = nullptr;

    explicit BoardViewScene(int width = 540, int height = 960) {
        services.camera.SetScreenSize(width, height);
        scene = std::make_unique<Scene>(services);
        auto& state = scene->Create("State");
        bus = &state.Add<MediationController>();
        dialogs = &state.Add<DialogStateController>();
        scene->Create("Puzzle");
        scene->Create("Audio").Add<SoundEffectController>();
        BuildBoardContent(*scene);
        BuildCreatureContent(*scene);
        BuildBoardViewContent(*scene);
        board = scene->FindController<PuzzleController>("Puzzle");
        touch = scene->FindController<TouchController>("Puzzle");
        scene->Start();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene->Frame(kDt);
            services.input.EndFrame();
        }
    }
    void Load(Puzzle puzzle) {
        board->LoadPuzzle(std::move(puzzle));
        Frames(1);
    }
    NumberController* NumberAt(int x, int y) const { return board->GetNumberAt(float(x), float(y)); }
    LineController* LineBetween(Vec2 a, Vec2 b) const { return board->GetLineAt(a, b); }

    // Screen pixel of a grid position, through the board's transform and the camera.
    Vec2 ScreenOf(Vec2 grid) const {
        return services.camera.WorldToScreen(board->Owner().transform.TransformPoint({grid.x, grid.y, 0.0f}));
    }
    Vec2 ScreenOfWorld(Vec3 world) const { return services.camera.WorldToScreen(world); }
    Vec3 WorldOf(Vec2 grid) const { return board->Owner().transform.TransformPoint({grid.x, grid.y, 0.0f}); }
};

}  // namespace lumkin
