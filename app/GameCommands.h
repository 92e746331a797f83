#pragma once
// The runner's commands that need the game's own controllers ("play", "drag", ...).

#include "app/ScriptRunner.h"

namespace lumkin {

void AddGameCommands(ScriptRunner& runner);

}  // namespace lumkin
