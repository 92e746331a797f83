#pragma once
// The runner's "drag X1 Y1 X2 Y2": a drag on the board between two grid points, played as real
// pointer events through touch input over several frames.

#include "app/ScriptRunner.h"

namespace lumkin {

// The drag and line commands take grid points from -1000 to 1000, far beyond any board.
inline constexpr double kGridPointLimit = 1000;

void AddDragCommand(ScriptRunner& runner);

// The screen point (pixels, origin top left) of a grid point of the board; the origin when the game has
// no board.
Vec2 BoardPointOnScreen(const Game& game, float x, float y);

}  // namespace lumkin
