/*
 * Turns a line's end points and strand counts into what its two strip views draw. Update compares
 * the fields with the values last drawn and calls layOut when they differ, so whoever changes a
 * line just writes its fields. The error look is tracked by a flag of its own, since it can change
 * without the layout.
 */
#include "board/LineController.h"

#include "board/PuzzleController.h"

namespace lumkin {

void LineController::Awake() {
    _puzzleController = GetScene().FindController<PuzzleController>("Puzzle");
    if (auto* strand = Owner().FindChild("Line1")) _lineStripView1 = strand->Get<LineStripView>();
    if (auto* strand = Owner().FindChild("Line2")) _lineStripView2 = strand->Get<LineStripView>();
}

void LineController::Start() {
    if (_lineStripView2) _lineStripView2->enabled = false;
    // Drawn in its first frame.
    Update();
}

void LineController::Update() {
    if (Error != _wasError) {
        const Color color = Error ? ERROR_COLOR : COLOR;
        for (LineStripView* strand : {_lineStripView1, _lineStripView2}) {
            if (!strand) continue;
            strand->startColor = color;
            strand->endColor = color;
            // Wavy as well as red, so that the mark reads without its colour.
            strand->SetVector("_Wave", Error ? ERROR_WAVE : Vec4{});
        }
        _wasError = Error;
    }
    // The ends count as unchanged within 0.00001 grid units, as the lengths compared are squared.
    if ((From - _calculatedState.from).SqrLength() < 1e-10f && (To - _calculatedState.to).SqrLength() < 1e-10f &&
        Count == _calculatedState.count && TryCount == _calculatedState.tryCount) {
        return;
    }
    layOut();
    _calculatedState = {From, To, Count, TryCount};
}

// A line from (1, 2) to (4, 2) becomes (1.4, 2) to (3.6, 2). The x axis is tested first, and equal
// ends stay as they are.
void StopShortOfNumbers(Vec2& from, Vec2& to) {
    if (from.x < to.x) {
        from.x += 0.4f;
        to.x -= 0.4f;
    } else if (from.x > to.x) {
        from.x -= 0.4f;
        to.x += 0.4f;
    } else if (from.y < to.y) {
        from.y += 0.4f;
        to.y -= 0.4f;
    } else if (from.y > to.y) {
        from.y -= 0.4f;
        to.y += 0.4f;
    }
}

void LineController::layOut() {
    // A second strand sits 0.1 to either side, across the line's axis.
    Vec2 f = From;
    Vec2 t = To;
    StopShortOfNumbers(f, t);
    const Vec2 o = From.x != To.x ? Vec2{0.0f, 0.1f} : From.y != To.y ? Vec2{-0.1f, 0.0f} : Vec2{};
    auto place = [](LineStripView* strand, Vec2 a, Vec2 b) {
        if (!strand) return;
        strand->points.resize(2);
        strand->points[0] = {a.x, a.y, 0.0f};
        strand->points[1] = {b.x, b.y, 0.0f};
    };
    // Fixed and tentative strands count alike here, so one of each is drawn as a pair, 0.2 apart.
    if (Count + TryCount == 2) {
        place(_lineStripView1, f + o, t + o);
        place(_lineStripView2, f - o, t - o);
        if (_lineStripView2) _lineStripView2->enabled = true;
    } else {
        place(_lineStripView1, f, t);
        if (_lineStripView2) _lineStripView2->enabled = false;
    }
    const Vec4 tentative = From.x != To.x ? Vec4{4.0f, 0.0f, 0.0f, 0.0f} : Vec4{0.0f, 4.0f, 0.0f, 0.0f};
    // The first strand is the tentative one when one of a pair is; the second joins it when both
    // are.
    if (_lineStripView1) _lineStripView1->SetVector("_Frequency", TryCount >= 1 ? tentative : Vec4{});
    if (_lineStripView2) _lineStripView2->SetVector("_Frequency", TryCount == 2 ? tentative : Vec4{});
}

}  // namespace lumkin
