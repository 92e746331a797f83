#pragma once
// The puzzle records read from the archives, and their JSON form.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumkin {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    int32_t n = 0;
};

// No side of a puzzle's grid is larger.
inline constexpr int32_t kMaxGridSide = 100;
// No side of a puzzle the game plays is larger: twice the largest it ships (16), well inside what a
// hint answers at once. The tools read larger ones.
inline constexpr int32_t kMaxPlayedGridSide = 32;

struct Puzzle {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Point> points;
    double difficulty = 0.0;
};

// Reads one puzzle record. Member order does not matter, unknown members are ignored and missing
// members stay zero. Returns nothing and sets error when the text is not a JSON object or a member has
// the wrong type.
std::optional<Puzzle> ParsePuzzleJson(std::string_view text, std::string* error);

// The checks every shipped puzzle must pass: positive width and height, points inside the grid,
// numbers 1 to 8, no two points on one spot, every island with another in its row or column.
// Returns an empty string when the puzzle is sound.
std::string ValidatePuzzle(const Puzzle& puzzle);

// Parse and validate in one step; error names what is wrong.
std::optional<Puzzle> ReadValidPuzzle(std::string_view text, std::string* error);

// The JSON form with the members in field order: {"width":..,"height":..,"points":[..],"difficulty":..}.
std::string WritePuzzleJson(const Puzzle& puzzle);

}  // namespace lumkin
