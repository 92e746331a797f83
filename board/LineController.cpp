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
        }
        _wasError = Error;
    }
    if ((From - _calculatedState.from).SqrLength() < 1e-10f && (To - _calculatedState.to).SqrLength() < 1e-10f &&
        Count == _calculatedState.count && TryCount == _calculatedState.tryCount) {
        return;
    }
    layOut();
    _calculatedState = {From, To, Count, TryCount};
}

void LineController::layOut() {
    // Both ends stop 0.4 grid units short of the numbers; a second strand sits 0.1 to either side.
    Vec2 f = From;
    Vec2 t = To;
    Vec2 o;
    if (f.x < t.x) {
        f.x += 0.4f;
        t.x -= 0.4f;
        o = {0.0f, 0.1f};
    } else if (f.x > t.x) {
        f.x -= 0.4f;
        t.x += 0.4f;
        o = {0.0f, 0.1f};
    } else if (f.y < t.y) {
        f.y += 0.4f;
        t.y -= 0.4f;
        o = {-0.1f, 0.0f};
    } else if (f.y > t.y) {
        f.y -= 0.4f;
        t.y += 0.4f;
        o = {-0.1f, 0.0f};
    }
    auto place = [](LineStripView* strand, Vec2 a, Vec2 b) {
        if (!strand) return;
        strand->points.resize(2);
        strand->points[0] = {a.x, a.y, 0.0f};
        strand->points[1] = {b.x, b.y, 0.0f};
    };
    if (Count + TryCount == 2) {
        place(_lineStripView1, f + o, t + o);
        place(_lineStripView2, f - o, t - o);
        if (_lineStripView2) _lineStripView2->enabled = true;
    } else {
        place(_lineStripView1, f, t);
        if (_lineStripView2) _lineStripView2->enabled = false;
    }
    const Vec4 tentative = From.x != To.x ? Vec4{4.0f, 0.0f, 0.0f, 0.0f} : Vec4{0.0f, 4.0f, 0.0f, 0.0f};
    if (_lineStripView1) _lineStripView1->SetVector("_Frequency", TryCount >= 1 ? tentative : Vec4{});
    if (_lineStripView2) _lineStripView2->SetVector("_Frequency", TryCount == 2 ? tentative : Vec4{});
}

}  // namespace lumkin
