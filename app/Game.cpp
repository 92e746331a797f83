#include "app/Game.h"

#include <unistd.h>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/PuzzleController.h"
#include "content/Scene.h"
#include "platform/Errors.h"
#include "platform/ImageInfo.h"
#include "platform/JsonInt.h"
#include "platform/sdl/SdlFontMetrics.h"
#include "platform/sdl/SdlSystem.h"
#include "shell/DialogStateController.h"
#include "shell/ProgressController.h"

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
    services.camera.pixelRatio = options.pixelRatio;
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
        } else if (options.storageMissing) {
            services.preferences.KeepInMemory();
            services.Tell(
                {"This browser keeps nothing for this page (its storage is switched off or missing), so "
                 "your progress lasts only until the page is closed."});
        } else if (auto dir = DefaultDataDir()) {
            services.dataDir = *dir;
        }
        if (services.dataDir.empty() && !options.storageMissing) {
            services.preferences.KeepInMemory();
            services.Tell(
                {"There is no folder to keep your progress in (the home folder is not set or cannot be "
                 "written to), so nothing will be kept after you quit. Starting the game with --data-dir "
                 "FOLDER names one."});
        } else {
            std::error_code ec;
            std::filesystem::create_directories(services.dataDir, ec);
            if (auto notice = services.preferences.Load(services.dataDir / "preferences.json")) services.Tell(*notice);
        }
        services.fonts = MakeFontMetrics(services.resources);

        scene = std::make_unique<Scene>(services);
        scene->afterFrame.push_back([this] {
            std::optional<Notice> failure;
            if (!services.preferences.Flush(&failure) && failure) services.Tell(*failure);
        });
        services.app.onLeave.push_back([this] {
            if (auto* board = scene->FindController<PuzzleController>("Puzzle")) board->KeepBoardNow();
            services.preferences.Flush();
        });
        services.app.onReturn.push_back([this] {
            if (auto* progress = scene->FindController<ProgressController>("State")) progress->MergeStored();
        });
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

namespace {

// A name read from the manifest as the player may see it: a damaged manifest holds any bytes, and only
// printable ones reach the terminal.
std::string printable(const std::string& name) {
    std::string out;
    for (const char c : name) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return out;
}

// Whether a content file is what the game can use: a picture of a size some screen of the game draws
// (the smallest shipped is 32 units, the largest under 1600; one of a few units would be drawn at
// hundreds of times its scale), a string table that reads and holds every table and key the other
// tables hold.
bool usable(const Resources& resources, const std::string& name, const std::vector<std::string>& names) {
    const auto bytes = ReadWholeFile(resources.PathOf(name));
    if (!bytes) return false;
    if (name.ends_with(".svg")) {
        const auto size = ReadImageSize(*bytes);
        constexpr float kMin = 16.0f, kMax = 4096.0f;
        return size && size->x >= kMin && size->y >= kMin && size->x <= kMax && size->y <= kMax;
    }
    if (name.starts_with("Strings/") && name.ends_with(".json")) {
        auto tableOf = [&](const std::string& file) {
            const auto text = file == name ? bytes : ReadWholeFile(resources.PathOf(file));
            return text ? ParseFileJson(*text) : nlohmann::json();
        };
        const auto table = tableOf(name);
        if (!table.is_object()) return false;
        for (const auto& [group, texts] : table.items()) {
            if (!texts.is_object()) return false;
            for (const auto& [key, text] : texts.items()) {
                if (!text.is_string()) return false;
            }
        }
        for (const auto& other : names) {
            if (other == name || !other.starts_with("Strings/") || !other.ends_with(".json")) continue;
            const auto theirs = tableOf(other);
            if (!theirs.is_object()) continue;
            for (const auto& [group, texts] : theirs.items()) {
                if (!texts.is_object()) continue;
                for (const auto& [key, text] : texts.items()) {
                    if (!table.contains(group) || !table[group].contains(key)) return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

void CheckContent(const Resources& resources) {
    // The build lists every file it put in the content folder; an installation that lost one would
    // start with blank pictures or no sound.
    if (auto manifest = ReadWholeFile(resources.PathOf("manifest.txt"), size_t(1) << 20)) {
        std::istringstream lines(*manifest);
        std::vector<std::string> names;
        for (std::string name; std::getline(lines, name);) {
            if (!name.empty()) names.push_back(name);
        }
        for (const auto& name : names) {
            std::error_code ec;
            const auto path = resources.PathOf(name);
            if (!std::filesystem::is_regular_file(path, ec)) {
                throw StartupError(Notice{"The game's file {0} is missing. Reinstalling the game brings it back.",
                                          {(resources.contentDir / printable(name)).string()}});
            }
            if (!usable(resources, name, names)) {
                throw StartupError(Notice{"The game's file {0} is damaged. Reinstalling the game brings it back.",
                                          {(resources.contentDir / printable(name)).string()}});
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
    services.preferences.RetryNow();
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
    const bool typing = services.app.typing && !(dialogs && dialogs->IsDialogOpen());
    uiFocus.Update(*scene, services.input, services.camera, boardTakesArrows, typing);
    // Buttons see the frame's input before the controllers do, as a click would arrive first.
    uiInput.Route(*scene, services.input, services.camera);
    services.app.pointerOverLink = uiInput.PointerOverLink();
    scene->Frame(dt);
    services.input.EndFrame();
}

}  // namespace lumkin
