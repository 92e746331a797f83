#include "app/Game.h"

#include <iostream>
#include <random>
#include <unistd.h>

#include "board/PuzzleController.h"
#include "content/Scene.h"
#include "platform/sdl/SdlFontMetrics.h"
#include "platform/sdl/SdlSystem.h"

namespace lumkin {

std::filesystem::path DefaultContentDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "content";
    // The build tree keeps the content beside the program; an installed game under any prefix has
    // it in share/lumkin-isles beside bin.
    const auto beside = exe.parent_path() / "content";
    if (std::filesystem::is_directory(beside, ec)) return beside;
    const auto installed = exe.parent_path().parent_path() / "share" / "lumkin-isles" / "content";
    if (std::filesystem::is_directory(installed, ec)) return installed;
    return beside;
}

Game::Game(const GameOptions& opts) : options(opts) {
    services.headless = options.headless;
    services.random.Seed(options.seed ? *options.seed : std::random_device{}());
    services.camera.SetScreenSize(options.width, options.height);
    services.resources.contentDir = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
    services.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(services.dataDir, ec);
    services.analytics.logFile = options.analyticsLog;
    services.strings.Load(services.resources, PreferredLanguages());
    services.fonts = MakeFontMetrics(services.resources);
    if (auto notice = services.preferences.Load(services.dataDir / "preferences.json")) {
        services.notices.push_back(services.strings.Get("Notices", *notice));
    }

    scene = std::make_unique<Scene>(services);
    scene->afterFrame.push_back([this] { services.preferences.Flush(); });
    if (options.gallery) {
        BuildWidgetGallery(*scene);
    } else {
        BuildScene(*scene);
    }
}

Game::~Game() {
    // The board in play is kept at quit, so the player finds it again.
    if (scene) {
        if (auto* board = scene->FindController<PuzzleController>("Puzzle")) board->KeepBoardNow();
    }
    services.preferences.Flush();
    scene.reset();
}

void Game::Start() {
    scene->Start();
}

void Game::Step(float dt) {
    // Buttons see the frame's input before the controllers do, as a click would arrive first.
    uiInput.Route(*scene, services.input, services.camera);
    scene->Frame(dt);
    services.input.EndFrame();
}

}  // namespace lumkin
