#pragma once
// A shipped puzzle and its solution from lumkin-solve, for the tests that play one through the game.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/PuzzleArchive.h"
#include "shell/PuzzleCollectionController.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumkin::testing {

struct ShippedSolution {
    Puzzle puzzle;
    nlohmann::json solution;  // lines as lumkin-solve gives them: x1, y1, x2, y2, count
};

// Nothing while the archives are not built; a failure when lumkin-solve does not answer.
inline std::optional<ShippedSolution> SolveShipped(const std::string& world, int index,
                                                   const std::filesystem::path& work) {
    namespace fs = std::filesystem;
    const fs::path archivePath =
        fs::path(LUMKIN_CONTENT_DIR) / std::string(PuzzleCollectionController::ArchiveOf(world));
    if (!fs::exists(archivePath)) return std::nullopt;
    const auto archive = PuzzleArchive::Open(archivePath.filename().string(), ReadBytes(archivePath));
    ShippedSolution shipped{archive->Read(index), {}};
    WriteBytes(work / "puzzle.json", WritePuzzleJson(shipped.puzzle));
    const std::string command = std::string(LUMKIN_BINARY_DIR) + "/lumkin-solve '" + (work / "puzzle.json").string() +
                                "' >'" + (work / "solution.json").string() + "'";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
    const auto answer = nlohmann::json::parse(ReadBytes(work / "solution.json"), nullptr, false);
    EXPECT_TRUE(answer.is_object() && answer["err"] == false) << world << " " << index;
    if (answer.is_object()) shipped.solution = answer["solution"];
    EXPECT_FALSE(shipped.solution.empty()) << world << " " << index;
    return shipped;
}

}  // namespace lumkin::testing
