#include "app/DragCommand.h"

#include "app/ScriptRunner.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace lumkin {

namespace {

// A drag is a flick: pressed, moved over a few frames and released within the first 0.2 s, so the
// direction is read from the touch-down point whatever the board's scale.
constexpr int kDragMoveFrames = 4;

std::string checkDrag(const std::vector<std::string>& words) {
    constexpr const char* usage = "usage: drag X1 Y1 X2 Y2 (grid points)";
    if (words.size() != 5) return usage;
    if (!ParseScriptNumbers(words, 1, 4, kGridPointLimit)) return std::string("grid points must be numbers; ") + usage;
    return {};
}

std::string runDrag(ScriptRunner& runner, const std::vector<std::string>& words) {
    Game& game = runner.game();
    if (!game.scene->Find("Puzzle")) return "there is no board";
    float v[4] = {};
    ParseScriptNumbers(words, 1, 4, kGridPointLimit, v);
    const Vec2 from = BoardPointOnScreen(game, v[0], v[1]);
    const Vec2 to = BoardPointOnScreen(game, v[2], v[3]);

    Input& input = game.services.input;
    if (input.pointerHeld) {
        // A finger left down by the script would turn the press into a move; lift it first.
        input.pointerHeld = false;
        input.pointerReleased = true;
        runner.RunFrames(1);
    }
    input.touches.clear();
    input.pointerPosition = from;
    input.pointerHeld = true;
    input.pointerPressed = true;
    runner.RunFrames(1);
    for (int k = 1; k <= kDragMoveFrames; ++k) {
        const float t = float(k) / float(kDragMoveFrames);
        input.pointerPosition = from + (to - from) * t;
        runner.RunFrames(1);
    }
    input.pointerHeld = false;
    input.pointerReleased = true;
    runner.RunFrames(1);
    return {};
}

}  // namespace

Vec2 BoardPointOnScreen(const Game& game, float x, float y) {
    SceneObject* board = game.scene->Find("Puzzle");
    if (!board) return {};
    return game.services.camera.WorldToScreen(board->transform.TransformPoint({x, y, 0.0f}));
}

void AddDragCommand(ScriptRunner& runner) {
    runner.AddCommand("drag", {checkDrag, [&runner](const auto& words) { return runDrag(runner, words); }});
}

}  // namespace lumkin
