#include "app/Game.h"

#include <iostream>
#include <random>
#include <sstream>
#include <unistd.h>

#include "board/PuzzleController.h"
#include "content/Scene.h"
#include "platform/Errors.h"
#include "platform/sdl/SdlFontMetrics.h"
#include "platform/sdl/SdlSystem.h"
#include "shell/DialogStateController.h"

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
    services.analytics.logFile = options.analyticsLog;
    services.strings.Load(services.resources, PreferredLanguages());
    try {
        CheckContent(services.resources);
        if (!options.dataDir.empty()) {
            // Absolute, so that a message naming the folder names it wherever the player looks from.
            std::error_code ec;
            services.dataDir = std::filesystem::absolute(options.dataDir, ec);
            if (ec) services.dataDir = options.dataDir;
        } else if (auto dir = DefaultDataDir()) {
            services.dataDir = *dir;
        }
        if (services.dataDir.empty()) {
            services.preferences.KeepInMemory();
            services.Tell({"There is no folder to keep your progress in (the home folder is not set or cannot be "
                           "written to), so nothing will be kept after you quit. Starting the game with --data-dir "
                           "FOLDER names one."});
        } else {
            std::error_code ec;
            std::filesystem::create_directories(services.dataDir, ec);
            if (auto notice = services.preferences.Load(services.dataDir / "preferences.json")) services.Tell(*notice);
        }
        services.fonts = MakeFontMetrics(services.resources);

        scene = std::make_unique<Scene>(services);
        scene->afterFrame.push_back([this] { services.preferences.Flush(); });
        if (options.gallery) {
            BuildWidgetGallery(*scene);
        } else {
            BuildScene(*scene);
        }
    } catch (const StartupError& e) {
        // Said in the player's language while the string tables are here.
        throw StartupError(StartupFailureText(e, &services.strings), e.Detail());
    }
}

void CheckContent(const Resources& resources) {
    // The build lists every file it put in the content folder; an installation that lost one would
    // start with blank pictures or no sound.
    if (auto manifest = ReadWholeFile(resources.PathOf("manifest.txt"), size_t(1) << 20)) {
        std::istringstream lines(*manifest);
        std::string name;
        while (std::getline(lines, name)) {
            if (name.empty()) continue;
            std::error_code ec;
            const auto path = resources.PathOf(name);
            if (!std::filesystem::is_regular_file(path, ec)) {
                throw StartupError(
                    Notice{"The game's file {0} is missing. Reinstalling the game brings it back.", {path.string()}});
            }
        }
    }
    if (auto font = MissingFontFile(resources)) {
        throw StartupError(Notice{"The font {0} is missing. Installing the package fonts-dejavu-core brings it back.",
                                  {font->string()}});
    }
}

std::string StartupFailureText(const StartupError& error, const Localization* strings) {
    if (!error.GetNotice()) return error.what();
    const Notice& notice = *error.GetNotice();
    if (!strings) return Localization::Format("Lumkin Isles cannot start. {0}", {error.what()});
    return strings->Text({"Lumkin Isles cannot start. {0}", {strings->Text(notice)}});
}

Game::~Game() {
    // The board in play is kept at quit, so the player finds it again.
    if (scene) {
        if (auto* board = scene->FindController<PuzzleController>("Puzzle")) board->KeepBoardNow();
    }
    services.preferences.Flush();
    scene.reset();
}

nlohmann::json Game::FocusJson() const {
    const std::string name = uiFocus.FocusedName();
    return name.empty() ? nlohmann::json(nullptr) : nlohmann::json(name);
}

void Game::Start() {
    scene->Start();
}

void Game::Step(float dt) {
    // The keyboard's ring takes its keys first; the arrows are the board's while a puzzle is played.
    const auto* board = scene->FindController<PuzzleController>("Puzzle");
    const auto* dialogs = scene->FindController<DialogStateController>("State");
    const bool boardTakesArrows =
        board && !board->Solved() && !board->Completed() && !(dialogs && dialogs->IsDialogOpen());
    uiFocus.Update(*scene, services.input, services.camera, boardTakesArrows);
    // Buttons see the frame's input before the controllers do, as a click would arrive first.
    uiInput.Route(*scene, services.input, services.camera);
    scene->Frame(dt);
    services.input.EndFrame();
}

}  // namespace lumkin
