#include "assist/IntersectingLineHintController.h"

#include <algorithm>
#include <cmath>

#include "board/LineController.h"
#include "platform/Services.h"
#include "platform/Views.h"

namespace lumkin {

bool IntersectingLineHintController::crossedLineIsThere() const {
    // The warning starts a frame after the refusal; should the crossed line have been removed in
    // between, its object is gone and must not be read. Compare addresses only.
    if (!IntersectingLine || !Owner().Parent()) return false;
    for (const auto& sibling : Owner().Parent()->Children()) {
        if (!sibling->IsDestroyed() && sibling->Get<LineController>() == IntersectingLine) return true;
    }
    return false;
}

void IntersectingLineHintController::Start() {
    if (auto* line = Owner().FindChild("Line")) _lineStripView = line->Get<LineStripView>();
    if (auto* icon = Owner().FindChild("Icon")) _spriteView = icon->Get<SpriteView>();

    // Stop short of the two numbers, as the strands do.
    StopShortOfNumbers(From, To);
    if (_lineStripView) {
        _lineStripView->points.resize(2);
        _lineStripView->points[0] = {From.x, From.y, 0.0f};
        _lineStripView->points[1] = {To.x, To.y, 0.0f};
    }
    if (_spriteView) {
        if (crossedLineIsThere()) {
            const bool vertical = From.x == To.x;
            _spriteView->Owner().transform.localPosition =
                vertical ? Vec3{From.x, IntersectingLine->From.y, 0.0f} : Vec3{IntersectingLine->From.x, From.y, 0.0f};
        } else {
            // Nothing left to cross: only the attempt is shown.
            _spriteView->enabled = false;
        }
    }
    _alpha = 1.0f;
}

void IntersectingLineHintController::Update() {
    _alpha = std::max(0.0f, _alpha - Svc().time.FrameTime());
    if (_alpha == 0.0f) {
        GetScene().Destroy(Owner());
        return;
    }
    if (_lineStripView) {
        const Color c = _lineStripView->startColor.WithAlpha(std::pow(_alpha, 5.0f));
        _lineStripView->startColor = c;
        _lineStripView->endColor = c;
    }
    if (_spriteView) _spriteView->color = _spriteView->color.WithAlpha(_alpha);
}

}  // namespace lumkin
