#pragma once
// One run of the game: its services, its scene and the options it was started with. main() and the
// headless runner drive it frame by frame.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Errors.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/UiFocus.h"
#include "platform/UiLayout.h"

namespace lumkin {

struct GameOptions {
    bool headless = false;
    std::filesystem::path script;
    std::filesystem::path dataDir;       // empty: the per-user data folder
    std::filesystem::path contentDir;    // empty: "content" beside the executable
    std::filesystem::path analyticsLog;  // empty: analytics stay in memory
    std::optional<uint64_t> seed;
    int width = 540;
    int height = 960;
    float pixelRatio = 1.0f;      // screen pixels per point (Camera::pixelRatio); the window measures its own
    int frames = -1;              // windowed: quit after this many frames (smoke tests)
    bool gallery = false;         // the widget gallery instead of the game
    bool storageMissing = false;  // a page whose browser keeps nothing: progress lives in memory, said once
};

class Game {
public:
    // Sets up the services and builds the scene; throws StartupError when content is unusable.
    explicit Game(const GameOptions& options);
    ~Game();

    // Runs every early creation and creation step.
    void Start();
    // One frame of dt seconds; the input written since the last step is seen by it.
    void Step(float dt);

    Services services;
    std::unique_ptr<Scene> scene;
    GameOptions options;
    UiInputRouter uiInput;
    UiFocus uiFocus;

    // The widget with the keyboard's ring for the dump: its name, or null while the ring is hidden.
    nlohmann::json FocusJson() const;
};

// Every file the build put in the content folder is there, and the fonts too; StartupError naming the
// first one missing.
void CheckContent(const Resources& resources);
// A start-up failure as the player reads it, in their language when the string tables are at hand.
std::string StartupFailureText(const StartupError& error, const Localization* strings);

// The content folder that ships beside the executable.
std::filesystem::path DefaultContentDir();

}  // namespace lumkin
