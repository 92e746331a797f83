#pragma once
// The player's own puzzles: one small JSON file each in the folder "puzzles" of the data folder,
// {"version": 1, "created": SECONDS, "puzzle": {...}}, written atomically. A file that does not read
// as a sound puzzle is set aside (".damaged") and named, never loaded half; the others still load.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/Puzzle.h"

namespace lumkin {

struct OwnPuzzle {
    std::string id;       // the file's name without ".json"
    int64_t created = 0;  // seconds since 1970
    Puzzle puzzle;
};

struct OwnPuzzleList {
    std::vector<OwnPuzzle> puzzles;     // newest first
    std::vector<std::string> setAside;  // files that were damaged and moved aside
    std::vector<std::string> stuck;     // damaged files that could not be moved aside (left untouched)
};

// The side of an own puzzle's grid.
inline constexpr int32_t kOwnPuzzleMinSide = 5;
inline constexpr int32_t kOwnPuzzleMaxSide = 25;

OwnPuzzleList LoadOwnPuzzles(const std::filesystem::path& folder);
// Saves a new puzzle; its id, or nothing with error set (a grid outside 5 to 25 or an unsound puzzle
// is refused before anything is written).
std::optional<std::string> SaveOwnPuzzle(const std::filesystem::path& folder, const Puzzle& puzzle, int64_t created,
                                         std::string* error);
// Deletes one; false when there was no such puzzle or it could not be removed.
bool DeleteOwnPuzzle(const std::filesystem::path& folder, const std::string& id);

}  // namespace lumkin
