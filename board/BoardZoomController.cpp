#include "board/BoardZoomController.h"

#include <algorithm>
#include <cmath>

#include "board/PuzzleController.h"
#include "platform/Services.h"
#include "platform/UiLayout.h"
#include "shell/DialogStateController.h"

namespace lumkin {

namespace {

// A tap is short and stays put; a longer or wider touch is a drag.
constexpr double kTapTime = 0.3;
constexpr float kTapSlop = 20.0f;
// A double tap on a fitted board zooms in this far, at most to the largest zoom.
constexpr float kDoubleTapZoom = 2.0f;

}  // namespace

void BoardZoomController::Start() {
    _puzzleController = Owner().Get<PuzzleController>();
    _dialogStateController = GetScene().FindController<DialogStateController>("State");
}

float BoardZoomController::MaxZoom() const {
    if (!_puzzleController || _puzzleController->PuzzleScale() <= 0.0f) return 1.0f;
    const float smallest = _puzzleController->FitScaleFor(SMALLEST_WIDTH, SMALLEST_HEIGHT);
    return std::max(1.0f, smallest / _puzzleController->PuzzleScale());
}

Vec3 BoardZoomController::screenToWorld(Vec2 screen) const {
    Vec3 world = Svc().camera.ScreenToWorld(screen);
    world.z = 0.0f;
    return world;
}

void BoardZoomController::ResetZoom() {
    _zoom = 1.0f;
    _pinching = _middleDragging = false;
    if (_puzzleController) _position = _puzzleController->FittedPosition();
}

void BoardZoomController::ZoomAround(Vec2 screen, float factor) {
    if (!_puzzleController || !(factor > 0.0f)) return;
    const float zoom = std::clamp(_zoom * factor, 1.0f, MaxZoom());
    const Vec3 c = screenToWorld(screen);
    const float ratio = zoom / _zoom;
    _position = c + (_position - c) * ratio;
    _zoom = zoom;
    apply();
}

void BoardZoomController::PanBy(Vec2 screenDelta) {
    const float unitsPerPixel = 1.0f / Svc().camera.PixelsPerUnit();
    _position = _position + Vec3{screenDelta.x * unitsPerPixel, -screenDelta.y * unitsPerPixel, 0.0f};
    apply();
}

void BoardZoomController::Reveal(Vec2 grid) {
    if (!_puzzleController || _zoom <= 1.0f) return;
    const float scale = _puzzleController->PuzzleScale() * _zoom;
    const float room = EDGE_ROOM * scale;
    const auto area = _puzzleController->BoardArea();
    const Vec2 at{_position.x + grid.x * scale, _position.y + grid.y * scale};
    // The least pan that brings the island and its ring inside the area.
    auto shift = [room](float v, float lo, float hi) {
        if (v < lo + room) return lo + room - v;
        if (v > hi - room) return hi - room - v;
        return 0.0f;
    };
    _position.x += shift(at.x, area.min.x, area.max.x);
    _position.y += shift(at.y, area.min.y, area.max.y);
    apply();
}

void BoardZoomController::apply() {
    const float fit = _puzzleController->PuzzleScale();
    const Vec3 fitted = _puzzleController->FittedPosition();
    if (_zoom <= 1.0f) {
        _zoom = 1.0f;
        _position = fitted;
    } else {
        // Every island can be brought into the area below the bar with room for its ring, and no
        // more: a board larger than the area never shows water beyond that room at its edges; a
        // smaller one stays in the middle, as the fit put it.
        const auto& puzzle = _puzzleController->CurrentPuzzle();
        const float scale = fit * _zoom;
        const Vec2 span{(float(puzzle.width) - 1.0f) * scale, (float(puzzle.height) - 1.0f) * scale};
        const float room = EDGE_ROOM * scale;
        const auto area = _puzzleController->BoardArea();
        auto keep = [room](float position, float length, float lo, float hi) {
            if (length + 2.0f * room <= hi - lo) return (lo + hi - length) * 0.5f;
            return std::clamp(position, hi - room - length, lo + room);
        };
        _position.x = keep(_position.x, span.x, area.min.x, area.max.x);
        _position.y = keep(_position.y, span.y, area.min.y, area.max.y);
        _position.z = fitted.z;
    }
    _puzzleController->PlaceBoard(_position, fit * _zoom);
}

void BoardZoomController::Update() {
    if (!_puzzleController) return;
    if (_puzzleController->FitCount() != _fitCount) {
        // A new puzzle or a new screen: the fit holds again.
        _fitCount = _puzzleController->FitCount();
        ResetZoom();
    }
    if (_puzzleController->Solved()) return;
    if (_dialogStateController && _dialogStateController->IsDialogOpen()) {
        _pinching = _middleDragging = _tapCandidate = false;
        return;
    }
    followPinch();
    followDoubleTap();

    const auto& input = Svc().input;
    if (input.wheel != 0.0f && input.wheelWithCtrl && !IsOverBlockingUi(GetScene(), input.pointerPosition)) {
        ZoomAround(input.pointerPosition, std::pow(WHEEL_STEP, input.wheel));
    }
    if (input.middleHeld) {
        if (_middleDragging) PanBy(input.pointerPosition - _lastMiddle);
        _middleDragging = true;
        _lastMiddle = input.pointerPosition;
    } else {
        _middleDragging = false;
    }
}

void BoardZoomController::followPinch() {
    const auto& touches = Svc().input.touches;
    std::vector<const Touch*> down;
    for (const Touch& t : touches) {
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) down.push_back(&t);
    }
    if (down.size() < 2) {
        _pinching = false;
        return;
    }
    const Touch* a = nullptr;
    const Touch* b = nullptr;
    if (_pinching) {
        for (const Touch* t : down) {
            if (t->id == _fingerA) a = t;
            if (t->id == _fingerB) b = t;
        }
    }
    if (!a || !b) {
        // A new pair of fingers: the gesture starts from where they are now.
        _pinching = true;
        _fingerA = down[0]->id;
        _fingerB = down[1]->id;
        _lastA = down[0]->position;
        _lastB = down[1]->position;
        _tapCandidate = false;
        return;
    }
    const Vec2 lastMiddle = (_lastA + _lastB) * 0.5f;
    const Vec2 middle = (a->position + b->position) * 0.5f;
    const float lastSpread = Distance(_lastA, _lastB);
    const float spread = Distance(a->position, b->position);
    // The board follows the middle of the two fingers, and grows as they spread.
    PanBy(middle - lastMiddle);
    if (lastSpread > 1.0f && spread > 1.0f) ZoomAround(middle, spread / lastSpread);
    _lastA = a->position;
    _lastB = b->position;
}

void BoardZoomController::followDoubleTap() {
    const auto& touches = Svc().input.touches;
    const double now = Svc().time.UnscaledTime();
    if (touches.size() != 1) {
        if (touches.size() > 1) _tapCandidate = false;
        return;
    }
    const Touch& t = touches.front();
    if (t.phase == TouchPhase::Began) {
        const Vec3 grid = Owner().transform.InverseTransformPoint(screenToWorld(t.position));
        // Only on water: a tap on or beside a number belongs to the drags.
        _tapCandidate = !_puzzleController->GetNumberAt(grid.x, grid.y) && !IsOverBlockingUi(GetScene(), t.position);
        _tapStartTime = now;
        _tapStart = t.position;
        return;
    }
    if (!_tapCandidate) return;
    if (Distance(t.position, _tapStart) > kTapSlop || now - _tapStartTime > kTapTime) {
        _tapCandidate = false;
        return;
    }
    if (t.phase != TouchPhase::Ended) return;
    _tapCandidate = false;
    if (now - _lastTapTime <= DOUBLE_TAP_TIME && Distance(t.position, _lastTapAt) <= DOUBLE_TAP_DISTANCE) {
        _lastTapTime = -1e9;
        if (_zoom > 1.0f) {
            ResetZoom();
            apply();
        } else {
            ZoomAround(t.position, std::min(kDoubleTapZoom, MaxZoom()));
        }
        return;
    }
    _lastTapTime = now;
    _lastTapAt = t.position;
}

}  // namespace lumkin
