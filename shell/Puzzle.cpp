/*
 * Turns JSON text into puzzle records and back, and decides whether a record is sound. Parsing
 * checks only shape and types, so a parsed record may still be unusable; validation then looks at
 * the values and at how the islands lie. ReadValidPuzzle chains the two and returns a record only
 * when both pass. The functions share no state and report bad input as text, keeping the first
 * problem found.
 */
#include "shell/Puzzle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <utility>

#include "platform/JsonInt.h"

namespace lumkin {
namespace {

// A member that must fit a signed 32-bit field; absent leaves zero.
bool readInt(const nlohmann::json& object, const char* name, int32_t& out, std::string* error) {
    auto it = object.find(name);
    if (it == object.end()) {
        return true;
    }
    // The JSON type decides, not the value: 7 is accepted, but 7.0 is held as a floating-point
    // number and refused.
    if (!it->is_number_integer()) {
        if (error) *error = std::string("member \"") + name + "\" is not an integer";
        return false;
    }
    const auto value = JsonInt32(*it);
    if (!value) {
        if (error) *error = std::string("member \"") + name + "\" is out of range";
        return false;
    }
    out = *value;
    return true;
}

}  // namespace

std::optional<Puzzle> ParsePuzzleJson(std::string_view text, std::string* error) {
    const auto json = ParseFileJson(text);
    if (json.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    Puzzle puzzle;
    // An absent width or height passes here as 0; ValidatePuzzle is what refuses it.
    if (!readInt(json, "width", puzzle.width, error) || !readInt(json, "height", puzzle.height, error)) {
        return std::nullopt;
    }
    if (auto it = json.find("difficulty"); it != json.end()) {
        // Unlike the other members, this one may be whole or fractional: 3 is read as 3.0.
        if (!it->is_number()) {
            if (error) *error = "member \"difficulty\" is not a number";
            return std::nullopt;
        }
        puzzle.difficulty = it->get<double>();
    }
    if (auto it = json.find("points"); it != json.end()) {
        if (!it->is_array()) {
            if (error) *error = "member \"points\" is not an array";
            return std::nullopt;
        }
        puzzle.points.reserve(it->size());
        for (const auto& item : *it) {
            if (!item.is_object()) {
                if (error) *error = "a point is not a JSON object";
                return std::nullopt;
            }
            Point point;
            if (!readInt(item, "x", point.x, error) || !readInt(item, "y", point.y, error) ||
                !readInt(item, "n", point.n, error)) {
                return std::nullopt;
            }
            puzzle.points.push_back(point);
        }
    }
    return puzzle;
}

std::string ValidatePuzzle(const Puzzle& puzzle) {
    if (puzzle.width <= 0 || puzzle.height <= 0) {
        return "width and height must be positive";
    }
    // The largest shipped board is 12 x 20; a grid of millions of columns would take the board
    // seconds to set up.
    if (puzzle.width > kMaxGridSide || puzzle.height > kMaxGridSide) {
        return "width and height must be at most " + std::to_string(kMaxGridSide);
    }
    // A board without islands can never be solved, and the hint solver has nothing to start from.
    if (puzzle.points.empty()) {
        return "has no islands";
    }
    std::set<std::pair<int32_t, int32_t>> seen;
    for (const auto& p : puzzle.points) {
        const std::string where = "point (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
        if (p.x < 0 || p.x >= puzzle.width || p.y < 0 || p.y >= puzzle.height) {
            return where + " lies outside the grid";
        }
        if (p.n < 1 || p.n > 8) {
            return where + " has the number " + std::to_string(p.n) + ", not 1 to 8";
        }
        // The pair is the key, so (2,3) and (3,2) are two points; second is false only when the
        // same pair is already in the set.
        if (!seen.emplace(p.x, p.y).second) {
            return where + " appears twice";
        }
    }
    // An island alone in its row and its column can take no line: the puzzle has no solution and
    // the hint solver refuses it.
    for (const auto& p : puzzle.points) {
        // Exactly one coordinate must match. For (2,3), the point (2,7) gives true != false and
        // counts, while (4,5) gives false != false and does not. The point itself matches in both,
        // so it is never its own neighbour and needs no special case.
        const bool joinable = std::any_of(puzzle.points.begin(), puzzle.points.end(),
                                          [&](const Point& q) { return (q.x == p.x) != (q.y == p.y); });
        if (!joinable) return "point (" + std::to_string(p.x) + "," + std::to_string(p.y) + ") has no neighbour";
    }
    return {};
}

std::optional<Puzzle> ReadValidPuzzle(std::string_view text, std::string* error) {
    auto puzzle = ParsePuzzleJson(text, error);
    if (!puzzle) {
        return std::nullopt;
    }
    if (auto problem = ValidatePuzzle(*puzzle); !problem.empty()) {
        if (error) *error = std::move(problem);
        return std::nullopt;
    }
    return puzzle;
}

std::string WritePuzzleJson(const Puzzle& puzzle) {
    // ordered_json keeps members in the order they are added; the plain json type would sort them
    // by name and put difficulty first.
    nlohmann::ordered_json json;
    json["width"] = puzzle.width;
    json["height"] = puzzle.height;
    // Made as an array from the start, so a puzzle without points writes [] rather than null.
    auto points = nlohmann::ordered_json::array();
    for (const auto& p : puzzle.points) {
        points.push_back({{"x", p.x}, {"y", p.y}, {"n", p.n}});
    }
    json["points"] = std::move(points);
    json["difficulty"] = puzzle.difficulty;
    return json.dump();
}

}  // namespace lumkin
