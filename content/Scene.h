#pragma once
// The game's scene and its templates, built by name.

#include "platform/Scene.h"

namespace lumkin {

// Registers every template and creates the scene objects present at start.
void BuildScene(Scene& scene);

}  // namespace lumkin
