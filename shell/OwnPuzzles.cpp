/*
 * Loading takes only files whose names have the form that saving gives them, and passes each
 * through size, version, grid and validity checks; a file that fails goes to SetFileAside, whose
 * result decides between setAside and stuck. Saving checks the puzzle first, then looks for a free
 * name built from the creation time. The id is the file's stem throughout, so one from
 * LoadOwnPuzzles or SaveOwnPuzzle can be handed to DeleteOwnPuzzle.
 */
#include "shell/OwnPuzzles.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/JsonInt.h"
#include "platform/Services.h"

namespace lumkin {
namespace {

constexpr int kVersion = 1;
// An own puzzle of 25x25 is well under this; anything larger is not one.
constexpr size_t kMaxFileBytes = 64 * 1024;

// Digits and dashes only: without a slash or a dot, an id joined to the folder cannot lead out of
// it.
bool isId(const std::string& id) {
    return !id.empty() && id.size() <= 40 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

// The number after the second of a puzzle saved in the same second as others ("1700-12": 12), else 1.
long long sameSecondNumber(const std::string& id) {
    const auto dash = id.rfind('-');
    // The limit of 10 counts the dash, so at most nine digits reach stoll and it cannot overflow.
    // "1700" has no dash and ranks as 1, below "1700-2".
    if (dash == std::string::npos || dash + 1 >= id.size() || id.size() - dash > 10) return 1;
    return std::stoll(id.substr(dash + 1));
}

std::optional<OwnPuzzle> readOne(const std::filesystem::path& path) {
    const auto bytes = ReadWholeFile(path, kMaxFileBytes);
    if (!bytes) return std::nullopt;
    // With exceptions off, broken text gives a discarded value, which the object test below turns
    // away.
    const auto json = nlohmann::json::parse(*bytes, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto version = json.find("version");
    const auto created = json.find("created");
    const auto puzzle = json.find("puzzle");
    if (version == json.end() || JsonInt32(*version) != kVersion || created == json.end() ||
        !created->is_number_integer() || puzzle == json.end() || !puzzle->is_object()) {
        return std::nullopt;
    }
    auto read = ReadValidPuzzle(puzzle->dump(), nullptr);
    if (!read || read->width < kOwnPuzzleMinSide || read->width > kOwnPuzzleMaxSide ||
        read->height < kOwnPuzzleMinSide || read->height > kOwnPuzzleMaxSide) {
        return std::nullopt;
    }
    // The id comes from the file name but the time from the JSON, so a renamed file keeps its
    // place by time.
    return OwnPuzzle{path.stem().string(), created->get<int64_t>(), std::move(*read)};
}

}  // namespace

OwnPuzzleList LoadOwnPuzzles(const std::filesystem::path& folder) {
    OwnPuzzleList list;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return list;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto& path = entry.path();
        // Temporary files of a write cut short and files set aside are not puzzles.
        if (path.extension() != ".json" || !isId(path.stem().string())) continue;
        files.push_back(path);
    }
    // Directory order is unspecified; sorting gives setAside and stuck the same order on each
    // load.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        if (auto puzzle = readOne(path)) {
            list.puzzles.push_back(std::move(*puzzle));
        } else if (SetFileAside(path)) {
            list.setAside.push_back(path.filename().string());
        } else {
            list.stuck.push_back(path.filename().string());
        }
    }
    std::stable_sort(list.puzzles.begin(), list.puzzles.end(), [](const OwnPuzzle& a, const OwnPuzzle& b) {
        // By number, not by text: the tenth puzzle of a second is newer than the ninth.
        if (a.created != b.created) return a.created > b.created;
        return sameSecondNumber(a.id) > sameSecondNumber(b.id);
    });
    return list;
}

std::optional<std::string> SaveOwnPuzzle(const std::filesystem::path& folder, const Puzzle& puzzle, int64_t created,
                                         std::string* error) {
    auto fail = [&](std::string message) -> std::optional<std::string> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    if (puzzle.width < kOwnPuzzleMinSide || puzzle.width > kOwnPuzzleMaxSide || puzzle.height < kOwnPuzzleMinSide ||
        puzzle.height > kOwnPuzzleMaxSide) {
        return fail("the grid is not 5 to 25 a side");
    }
    if (std::string why = ValidatePuzzle(puzzle); !why.empty()) return fail(why);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The creation time names the file; a second puzzle in the same second gets a number after it.
    std::string id = std::to_string(created);
    // With "1700.json" taken, "1700-2" is tried, then "1700-3". An error in the check also ends
    // the loop, since exists then returns false.
    for (int n = 2; std::filesystem::exists(folder / (id + ".json"), ec); ++n) {
        id = std::to_string(created) + "-" + std::to_string(n);
    }
    nlohmann::ordered_json json;
    json["version"] = kVersion;
    json["created"] = created;
    // Parsed back so that the puzzle nests as an object, which readOne requires, and not as quoted
    // text.
    json["puzzle"] = nlohmann::ordered_json::parse(WritePuzzleJson(puzzle));
    if (!WriteFileAtomically(folder / (id + ".json"), json.dump() + "\n", error)) return std::nullopt;
    return id;
}

bool DeleteOwnPuzzle(const std::filesystem::path& folder, const std::string& id) {
    // Tested before the path is built, so an id such as "../x" never reaches remove.
    if (!isId(id)) return false;
    std::error_code ec;
    return std::filesystem::remove(folder / (id + ".json"), ec) && !ec;
}

}  // namespace lumkin
