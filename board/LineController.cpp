#include "board/LineController.h"

#include "board/PuzzleController.h"

namespace lumkin {

void LineController::Awake() {
    _puzzleController = GetScene().FindController<PuzzleController>("Puzzle");
    if (auto* strand = Owner().FindChild("Line1")) _lineStripView1 = strand->Get<LineStripView>();
    if (auto* strand = Owner().FindChild("Line2")) _lineStripView2 = strand->Get<LineStripView>();
}

}  // namespace lumkin
