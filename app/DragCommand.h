#pragma once
// The runner's "drag X1 Y1 X2 Y2": a drag on the board between two grid points, played as real
// pointer events through touch input over several frames.

#include "app/ScriptRunner.h"

namespace lumkin {

void AddDragCommand(ScriptRunner& runner);

}  // namespace lumkin
