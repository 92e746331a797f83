#include "board/TouchController.h"

#include "platform/Assert.h"
#include "platform/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "board/NumberController.h"
#include "board/PuzzleController.h"
#include "platform/Services.h"
#include "platform/Views.h"
#include "shell/DialogStateController.h"

namespace lumkin {

namespace {

bool contains(const std::vector<Direction>& list, Direction d) {
    return std::find(list.begin(), list.end(), d) != list.end();
}

}  // namespace

bool TouchController::ChooseDirection(float dx, float dy, float deadZone, const std::vector<Direction>& possible,
                                      Direction& chosen) {
    if (std::abs(dx) < deadZone && std::abs(dy) < deadZone) return false;
    // The axis needs a clear winner; a diagonal (|dx| = |dy|) picks nothing.
    if (std::abs(dx) < -dy && contains(possible, Direction::Bottom)) {
        chosen = Direction::Bottom;
    } else if (dy > std::abs(dx) && contains(possible, Direction::Top)) {
        chosen = Direction::Top;
    } else if (dx > std::abs(dy) && contains(possible, Direction::Right)) {
        chosen = Direction::Right;
    } else if (std::abs(dy) < -dx && contains(possible, Direction::Left)) {
        chosen = Direction::Left;
    } else {
        return false;
    }
    return true;
}

void TouchController::Start() {
    _puzzleController = Owner().Get<PuzzleController>();
    _dialogStateController = GetScene().FindController<DialogStateController>("State");
    LUMKIN_ASSERT(_dialogStateController, "the dialog guard is on \"State\"");
    if (auto* source = GetScene().Find("SourceHighlight")) _sourceHighlight = source->Get<Light2D>();
    if (auto* target = GetScene().Find("TargetHighlight")) _targetHighlight = target->Get<Light2D>();
    _lineHighlightTemplate = GetScene().LoadTemplate("Prefabs/LineHighlight");
}

void TouchController::Update() {
    if (!_puzzleController || _puzzleController->Solved()) return;
    if (_dialogStateController->IsDialogOpen()) return;

    // A drag whose start number has gone since (the puzzle was closed and another loaded while the
    // finger stayed down) cannot go on.
    if (_isDragging && _startNumberLife.expired()) cancelDrag();
    if (_isDragging) followStartNumber();

    // The drag in progress hears its own device first, so that a release and another device's
    // touch-down in one frame end the one drag and then start the next.
    bool seen = _isDragging && followGesture();
    if (!_isDragging) seen = startGesture() || seen;
    if (seen) LastInputTime = float(Svc().time.UnscaledTime());
}

bool TouchController::followGesture() {
    const auto& input = Svc().input;
    const auto& touches = input.touches;
    const bool newTouch = touches.size() == 1 && touches.front().phase == TouchPhase::Began;
    if (_device == Device::Pointer && !input.pointerHeld) {
        // The button's state, not its release edge: a release missed while input was frozen still
        // ends the drag, and a release in the frame a finger goes down ends it before the finger's.
        ended();
        return true;
    }
    if (newTouch) {
        // A new touch-down replaces the drag: with a lift that was never seen, or a finger put down
        // during a mouse drag, the old drag was not released and lays nothing.
        cancelDrag();
        return false;
    }
    if (_device == Device::Pointer) {
        moved(input.pointerPosition);
        return true;
    }
    const auto own = std::find_if(touches.begin(), touches.end(), [this](const Touch& t) { return t.id == _touchId; });
    if (own != touches.end() && own->phase == TouchPhase::Cancelled) {
        // The system took the finger away (the window lost focus): that completes no drag.
        cancelDrag();
        return true;
    }
    if (touches.size() > 1) {
        // A second finger came: the two are a pinch or a pan of the board, and the drag is dropped.
        cancelDrag();
        return true;
    }
    if (own == touches.end()) {
        // Its lift was missed while input was frozen: the drag ends as if it had been lifted.
        ended();
        return true;
    }
    switch (own->phase) {
        case TouchPhase::Moved:
            moved(own->position);
            return true;
        case TouchPhase::Ended:
            ended();
            return true;
        case TouchPhase::Began:
        case TouchPhase::Stationary:
        case TouchPhase::Cancelled:
            break;
    }
    return false;
}

bool TouchController::startGesture() {
    const auto& input = Svc().input;
    if (input.touches.size() == 1) {
        const Touch& touch = input.touches.front();
        if (touch.phase == TouchPhase::Began) return began(touch.position, Device::Touch, touch.id);
        // A finger's move or lift with no drag of its own is still input on the board.
        return touch.phase != TouchPhase::Stationary;
    }
    // With no finger (or several), every frame the button is held without a drag is a began, so
    // pressing on empty water and sliding onto a number starts the drag there.
    if (!input.pointerHeld) return false;
    began(input.pointerPosition, Device::Pointer, 0);
    return true;
}

Vec3 TouchController::pointerWorld(Vec2 screen) const {
    Vec3 world = Svc().camera.ScreenToWorld(screen);
    world.z = 0.0f;
    return world;
}

bool TouchController::began(Vec2 screen, Device device, int64_t touchId) {
    cancelDrag();
    // A touch on a widget that keeps input from the board (a bar, a panel) is the widget's.
    if (IsOverBlockingUi(GetScene(), screen)) return true;
    _touchStart = pointerWorld(screen);
    const Vec3 grid = Owner().transform.InverseTransformPoint(_touchStart);
    NumberController* touched = _puzzleController->GetNumberAt(grid.x, grid.y);
    if (!touched) return true;
    NumberController* start = _puzzleController->GetNumberAt(float(touched->x), float(touched->y));
    if (!start) return true;
    possibleDirections.clear();
    for (int d = 0; d < kDirectionCount; ++d) {
        if (start->adjacentNumbers[d]) possibleDirections.push_back(Direction(d));
    }
    if (possibleDirections.empty()) return true;

    _touchStartTime = float(Svc().time.GameTime());
    _touchStartNumber = Owner().transform.TransformPoint({float(touched->x), float(touched->y), 0.0f});
    _startNumberController = start;
    _startNumberLife = start->LifeToken();
    _isDragging = true;
    _device = device;
    _touchId = touchId;
    ShowTouchSource(start->Owner().transform.Position());
    return true;
}

void TouchController::followStartNumber() {
    // The board is fitted again when the screen changes; the drag's reference points move with it.
    const Vec3 now = _startNumberController->Owner().transform.Position();
    const Vec3 shift{now.x - _touchStartNumber.x, now.y - _touchStartNumber.y, 0.0f};
    if (shift.x == 0.0f && shift.y == 0.0f) return;
    _touchStartNumber = _touchStartNumber + shift;
    _touchStart = _touchStart + shift;
    ShowTouchSource(now);
}

void TouchController::moved(Vec2 screen) {
    const Vec3 q = pointerWorld(screen);
    const bool flick = float(Svc().time.GameTime()) - _touchStartTime < FLICK_TIME;
    const Vec3 origin = flick ? _touchStart : _touchStartNumber;
    Direction direction = Direction::Top;
    if (ChooseDirection(q.x - origin.x, q.y - origin.y, flick ? FLICK_DEAD_ZONE : DRAG_DEAD_ZONE, possibleDirections,
                        direction)) {
        _endNumberController = _startNumberController->adjacentNumbers[Index(direction)];
        ShowTouchTarget(_startNumberController->Owner().transform.Position(),
                        _endNumberController->Owner().transform.Position());
        return;
    }
    _endNumberController = nullptr;
    if (_targetHighlight) _targetHighlight->enabled = false;
    DestroyLineHighlight();
}

void TouchController::ended() {
    // Only the two neighbouring numbers of this one drag make a line; anything else lays nothing.
    const bool neighbours = _endNumberController && _startNumberController && !_startNumberLife.expired() &&
                            std::find(std::begin(_startNumberController->adjacentNumbers),
                                      std::end(_startNumberController->adjacentNumbers),
                                      _endNumberController) != std::end(_startNumberController->adjacentNumbers);
    if (neighbours) {
        const auto& board = Owner().transform;
        const Vec3 from = board.InverseTransformPoint(_startNumberController->Owner().transform.Position());
        const Vec3 to = board.InverseTransformPoint(_endNumberController->Owner().transform.Position());
        _endNumberController = nullptr;
        _puzzleController->AddLine(from.XY(), to.XY());
    }
    cancelDrag();
}

void TouchController::cancelDrag() {
    _endNumberController = nullptr;
    if (_sourceHighlight) _sourceHighlight->enabled = false;
    if (_targetHighlight) _targetHighlight->enabled = false;
    DestroyLineHighlight();
    _isDragging = false;
    _device = Device::None;
}

void TouchController::ShowTouchSource(Vec3 position) {
    if (!_sourceHighlight) return;
    _sourceHighlight->enabled = true;
    _sourceHighlight->Owner().transform.SetPosition(position);
}

void TouchController::ShowTouchTarget(Vec3 from, Vec3 to) {
    if (_targetHighlight) {
        _targetHighlight->enabled = true;
        _targetHighlight->Owner().transform.SetPosition(to);
    }
    DestroyLineHighlight();
    if (!_lineHighlightTemplate) return;
    _lineHighlight = &GetScene().Instantiate(*_lineHighlightTemplate);
    auto* light = _lineHighlight->GetInChildren<Light2D>();
    if (!light) return;
    const bool toIsUpper = to.y > from.y || to.x > from.x;
    const Vec3 u = toIsUpper ? to : from;
    const Vec3 d = toIsUpper ? from : to;
    light->shapePath.resize(4);
    auto set = [&](size_t i, float x, float y) {
        light->shapePath[i].x = x;
        light->shapePath[i].y = y;
    };
    if (u.x == d.x) {
        set(0, u.x + 0.1f, u.y);
        set(1, u.x - 0.1f, u.y);
        set(2, d.x - 0.1f, d.y);
        set(3, d.x + 0.1f, d.y);
    } else {
        set(0, u.x, u.y - 0.1f);
        set(1, u.x, u.y + 0.1f);
        set(2, d.x, d.y + 0.1f);
        set(3, d.x, d.y - 0.1f);
    }
}

void TouchController::DestroyLineHighlight() {
    if (!_lineHighlight) return;
    GetScene().Destroy(*_lineHighlight);
    _lineHighlight = nullptr;
}

}  // namespace lumkin
