#pragma once
// Options for a whole game over the build's own content, for the tests that start one in process.

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/GameCommands.h"
#include "app/ScriptRunner.h"
#include "tests/TestSupport.h"

namespace lumkin::testing {

// Headless and seeded, so that a run repeats; progress and preferences go to dataDir.
inline GameOptions ContentGameOptions(const std::filesystem::path& dataDir) {
    GameOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    options.contentDir = LUMKIN_CONTENT_DIR;
    options.seed = 1;
    return options;
}

// The same on a screen of the given size.
inline GameOptions ContentGameOptions(const std::filesystem::path& dataDir, int width, int height,
                                      float pixelRatio = 1.0f) {
    GameOptions options = ContentGameOptions(dataDir);
    options.width = width;
    options.height = height;
    options.pixelRatio = pixelRatio;
    return options;
}

// LANGUAGE and LANG as a desktop set to a language gives them, while it lives, so that a game made
// meanwhile speaks it; unset again when it goes.
struct DesktopLanguage {
    explicit DesktopLanguage(const std::string& language) {
        ::setenv("LANGUAGE", language.c_str(), 1);
        ::setenv("LANG", language == "de" ? "de_DE.UTF-8" : "en_US.UTF-8", 1);
    }
    ~DesktopLanguage() {
        ::unsetenv("LANGUAGE");
        ::unsetenv("LANG");
    }
    DesktopLanguage(const DesktopLanguage&) = delete;
    DesktopLanguage& operator=(const DesktopLanguage&) = delete;
};

// A started game over the shipped content with a script runner that knows the game's commands; its
// data folder goes with it.
struct ScriptedGame {
    explicit ScriptedGame(const std::string& tag, int width = 540, int height = 960)
        : data(tag), game(ContentGameOptions(data.path(), width, height)), runner(game, out, err) {
        AddGameCommands(runner);
        game.Start();
    }

    TempDir data;  // declared first, so that it goes only after the game
    Game game;
    std::ostringstream out, err;
    ScriptRunner runner;
};

}  // namespace lumkin::testing
