#pragma once
// The windowed game loop and headless screenshots over SDL.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/Scene.h"
#include "platform/Services.h"

namespace lumkin {

// The game's window: each Frame polls the window's events into the input, steps the game and draws
// it, paced to the display (never above its refresh rate, 60 frames a second where vsync is not
// honoured). A frame whose picture would equal the one on screen is not drawn again.
class GameWindow {
public:
    // Opens the window and sets the services up for it; throws StartupError when it cannot.
    GameWindow(Services& services, Scene& scene);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // One frame. `fixedStep` > 0 steps the game by that many seconds whatever the clock says (scripts);
    // otherwise by the time since the last frame.
    void Frame(const std::function<void(float)>& step, float fixedStep = 0.0f);

    // Sets the window's size in window coordinates when it differs (a browser page that changed).
    void FitTo(int width, int height);

    uint64_t FramesDrawn() const { return _drawn; }
    uint64_t FramesSkipped() const { return _skipped; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    uint64_t _drawn = 0, _skipped = 0;
};

// Opens the window, starts the game and runs frames until the player quits (or after maxFrames when
// it is not negative). Returns the exit status; throws StartupError when no window can be opened.
// A start-up failure in a message box, where a player who started the game from a launcher looks.
void ShowStartupFailure(const std::string& text);

#ifdef __EMSCRIPTEN__
// The game in a browser page: the window on the page's canvas, started, then one frame per animation
// callback. Returns at once; everything it was given must live as long as the page.
void RunInBrowser(Services& services, Scene& scene, const std::function<void()>& start,
                  std::function<void(float)> step);
#endif

int RunWindowed(Services& services, Scene& scene, int maxFrames, const std::function<void()>& start,
                const std::function<void(float)>& step);

// Gives the headless runner its "shot" command: the current frame drawn with SDL's software renderer.
void AttachScreenshots(Services& services, Scene& scene,
                       std::function<bool(const std::filesystem::path&, std::string*)>& shot);

}  // namespace lumkin
