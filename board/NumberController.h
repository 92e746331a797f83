#pragma once
// One number on the board, made from "Prefabs/Number" as a child of "Puzzle": its grid position, its
// value, its neighbours and the strands that end at it, fixed and tentative, by direction.

#include <array>
#include <cstdint>

#include "board/Direction.h"
#include "platform/Scene.h"
#include "platform/Views.h"

namespace lumkin {

class PuzzleController;

class NumberController : public Controller {
public:
    // Set by the board before the creation step.
    int32_t x = 0;
    int32_t y = 0;
    int32_t n = 0;
    // Nearest number in each direction, null where there is none; fixed for the whole puzzle.
    std::array<NumberController*, kDirectionCount> adjacentNumbers{};

    // How many creatures draw the number; the template may change it.
    float lumkinCount = 20.0f;
    // n equals the number's total of strands, fixed and tentative.
    bool isSatisfied = false;
    // The number belongs to a complete group cut off from the rest.
    bool Error = false;

    void Awake() override;

    // All strands that end here, fixed and tentative.
    int AdjacentLineCount() const;
    // Fixed plus tentative strands towards one neighbour.
    int GetAdjacentLineCount(Direction direction) const;
    int GetAdjacentFixedLineCount(Direction direction) const { return _adjacentLines[Index(direction)]; }
    int GetAdjacentTryLineCount(Direction direction) const { return _adjacentTryLines[Index(direction)]; }
    void SetAdjacentLineCount(Direction direction, int count);
    void SetAdjacentTryLineCount(Direction direction, int count);
    // Drops every tentative strand.
    void ClearTryLines();
    // Keeps every tentative strand as a fixed one; the total stays, so satisfaction is not recomputed.
    void FixTryLines();

private:
    void _checkSatisfied();

    std::array<int32_t, kDirectionCount> _adjacentLines{};
    std::array<int32_t, kDirectionCount> _adjacentTryLines{};
    bool _wasError = false;
    PuzzleController* _puzzleController = nullptr;
    SpriteView* _digitSpriteView = nullptr;
    SpriteView* _satisfiedSpriteView = nullptr;
};

}  // namespace lumkin
