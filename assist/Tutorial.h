#pragma once
// What the tutorial shows for each puzzle of The Meadow: a dialog at its start and the lines a line
// hint points at while the player is idle.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace lumkin {

struct PossibleLineHint {
    Vec2 From;
    Vec2 To;
    // The strands this line must end up with: 1 or 2.
    int32_t RequiredLines = 1;
};

struct Tutorial {
    std::optional<std::string> Dialog;
    std::vector<PossibleLineHint> PossibleLineHints;
    float LineHintDelayAfterInput = 0.0f;
    float LineHintDelayAfterHint = 0.0f;

    // One entry for each puzzle of the tutorial world, puzzle k at index k.
    static const std::array<Tutorial, 10>& TUTORIALS();
    // The entry of a puzzle, or none for a puzzle number the table does not cover.
    static const Tutorial* ForPuzzle(int puzzle);
};

}  // namespace lumkin
