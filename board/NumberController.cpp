#include "board/NumberController.h"

#include "board/PuzzleController.h"

namespace lumkin {

void NumberController::Awake() {
    // Found here rather than at the creation step: a strand may reach the number before its first frame.
    if (auto* digit = Owner().FindChild("Digit")) _digitSpriteView = digit->Get<SpriteView>();
    if (auto* satisfied = Owner().FindChild("Satisfied")) _satisfiedSpriteView = satisfied->Get<SpriteView>();
    _puzzleController = GetScene().FindController<PuzzleController>("Puzzle");
}

int NumberController::AdjacentLineCount() const {
    int total = 0;
    for (int d = 0; d < kDirectionCount; ++d) total += _adjacentLines[d] + _adjacentTryLines[d];
    return total;
}

int NumberController::GetAdjacentLineCount(Direction direction) const {
    return _adjacentLines[Index(direction)] + _adjacentTryLines[Index(direction)];
}

void NumberController::SetAdjacentLineCount(Direction direction, int count) {
    _adjacentLines[Index(direction)] = count;
    _checkSatisfied();
}

void NumberController::SetAdjacentTryLineCount(Direction direction, int count) {
    _adjacentTryLines[Index(direction)] = count;
    _checkSatisfied();
}

void NumberController::ClearTryLines() {
    _adjacentTryLines.fill(0);
    _checkSatisfied();
}

void NumberController::FixTryLines() {
    for (int d = 0; d < kDirectionCount; ++d) {
        _adjacentLines[d] += _adjacentTryLines[d];
        _adjacentTryLines[d] = 0;
    }
}

void NumberController::_checkSatisfied() {
    const bool was = isSatisfied;
    isSatisfied = n == AdjacentLineCount();
    // The view cross-fades the two sprites and disables the hidden one; it only needs the incoming
    // one switched on.
    if (isSatisfied && !was && _satisfiedSpriteView) _satisfiedSpriteView->enabled = true;
    if (!isSatisfied && was && _digitSpriteView) _digitSpriteView->enabled = true;
}

}  // namespace lumkin
