#pragma once
// The windowed game loop and headless screenshots over SDL.

#include <filesystem>
#include <functional>
#include <string>

#include "platform/Scene.h"
#include "platform/Services.h"

namespace lumkin {

// Opens the window, starts the game and runs frames until the player quits (or after maxFrames when
// it is not negative). Returns the exit status; throws StartupError when no window can be opened.
int RunWindowed(Services& services, Scene& scene, int maxFrames, const std::function<void()>& start,
                const std::function<void(float)>& step);

// Gives the headless runner its "shot" command: the current frame drawn with SDL's software renderer.
void AttachScreenshots(Services& services, Scene& scene,
                       std::function<bool(const std::filesystem::path&, std::string*)>& shot);

}  // namespace lumkin
