#include "fuzz/Targets.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/Errors.h"
#include "platform/Services.h"
#include "shell/Puzzle.h"
#include "shell/PuzzleArchive.h"

namespace lumkin::fuzz {
namespace {

std::string bytes(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Fuzzed files live in a folder of their own, per process, emptied for every input.
std::filesystem::path scratchDir() {
    static const auto dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("lumkin-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

int PuzzleJson(const uint8_t* data, size_t size) {
    std::string error;
    if (auto puzzle = ReadValidPuzzle(bytes(data, size), &error)) {
        // Whatever is accepted round-trips unchanged.
        auto again = ReadValidPuzzle(WritePuzzleJson(*puzzle), &error);
        if (!again || again->points.size() != puzzle->points.size()) __builtin_trap();
    }
    return 0;
}

int PuzzleArchive(const uint8_t* data, size_t size) {
    try {
        auto archive = PuzzleArchive::Open("fuzz.zip", bytes(data, size));
        for (int i = 0; i < archive->Count(); ++i) {
            const Puzzle puzzle = archive->Read(i);
            if (!ValidatePuzzle(puzzle).empty()) __builtin_trap();  // accepted means sound
        }
    } catch (const StartupError&) {
    }
    return 0;
}

int Preferences(const uint8_t* data, size_t size) {
    const auto dir = scratchDir();
    const auto file = dir / "preferences.json";
    std::filesystem::remove(file.string() + ".damaged");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    lumkin::Preferences prefs;
    prefs.Load(file);
    prefs.GetInt("CustomAmbientSound");
    prefs.GetFloat("AmbientSound0Level", 1.0f);
    prefs.SetInt("CustomAmbientSound", 1);
    prefs.Flush();
    return 0;
}

}  // namespace lumkin::fuzz

#include "platform/Scene.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"

namespace lumkin::fuzz {

int Progress(const uint8_t* data, size_t size) {
    // The shipped worlds, opened once: a progress record is checked against their puzzle counts.
    struct Worlds {
        Services services;
        Scene scene{services};
        PuzzleCollectionController* collection = nullptr;
        Worlds() {
            services.resources.contentDir = LUMKIN_CONTENT_DIR;
            collection = &scene.Create("Puzzle").Add<PuzzleCollectionController>();
            scene.Start();
        }
    };
    static Worlds worlds;
    std::string error;
    if (auto progress = ProgressController::ReadProgressJson(bytes(data, size), *worlds.collection, &error)) {
        const std::string written = ProgressController::WriteProgressJson(*progress);
        if (!ProgressController::ReadProgressJson(written, *worlds.collection, &error)) __builtin_trap();
    }
    return 0;
}

}  // namespace lumkin::fuzz
