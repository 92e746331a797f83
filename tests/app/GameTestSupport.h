#pragma once
// Options for a whole game over the build's own content, for the tests that start one in process.

#include <filesystem>

#include "app/Game.h"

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

}  // namespace lumkin::testing
