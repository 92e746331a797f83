/*
 * Holds the fixed tutorial data by puzzle index and looks entries up with a range check.
 */
#include "assist/Tutorial.h"

namespace lumkin {

const std::array<Tutorial, 10>& Tutorial::TUTORIALS() {
    // Built on the first call and kept until the program ends, so pointers from ForPuzzle stay
    // valid.
    static const std::array<Tutorial, 10> table{{
        {"Prefabs/Tutorial 1", {{{2, 5}, {2, 1}, 1}}, 2, 3},
        {"Prefabs/Tutorial 2", {{{2, 5}, {2, 1}, 2}}, 2, 3},
        {"Prefabs/Tutorial 3", {{{2, 5}, {2, 3}, 1}, {{2, 3}, {2, 1}, 1}}, 2, 3},
        {std::nullopt, {{{1, 2}, {3, 2}, 2}, {{3, 2}, {3, 4}, 2}}, 3, 4},
        {std::nullopt, {{{1, 5}, {1, 3}, 2}, {{1, 3}, {1, 1}, 2}, {{1, 3}, {3, 3}, 2}}, 3, 4},
        {std::nullopt, {{{0, 3}, {2, 3}, 1}, {{2, 3}, {2, 1}, 1}, {{2, 3}, {4, 3}, 1}, {{2, 5}, {2, 3}, 1}}, 3, 4},
        {"Prefabs/Tutorial 4", {}, 0, 0},
        {"Prefabs/Tutorial 5", {}, 0, 0},
        {std::nullopt, {}, 0, 0},
        {std::nullopt, {}, 0, 0},
    }};
    return table;
}

const Tutorial* Tutorial::ForPuzzle(int puzzle) {
    const auto& table = TUTORIALS();
    // Puzzles 0 to 9 have an entry; -1 and 10 give null. Entries 8 and 9 exist but hold neither
    // dialog nor hints.
    if (puzzle < 0 || size_t(puzzle) >= table.size()) return nullptr;
    return &table[size_t(puzzle)];
}

}  // namespace lumkin
