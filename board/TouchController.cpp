#include "board/TouchController.h"

#include "platform/UiLayout.h"

#include <algorithm>
#include <cmath>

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
    if (auto* source = GetScene().Find("SourceHighlight")) _sourceHighlight = source->Get<Light2D>();
    if (auto* target = GetScene().Find("TargetHighlight")) _targetHighlight = target->Get<Light2D>();
    _lineHighlightTemplate = GetScene().LoadTemplate("Prefabs/LineHighlight");
}

void TouchController::Update() {
    if (!_puzzleController || _puzzleController->Solved()) return;
    if (_dialogStateController && _dialogStateController->IsDialogOpen()) return;

    // A drag whose start number has gone since (the puzzle was closed and another loaded while the
    // finger stayed down) cannot go on.
    if (_isDragging && _startNumberLife.expired()) cancelDrag();
    if (_isDragging) followStartNumber();

    Vec2 screen;
    const Event event = readEvent(screen);
    if (event == Event::None) return;
    LastInputTime = float(Svc().time.UnscaledTime());
    switch (event) {
        case Event::Began:
            began(screen);
            break;
        case Event::Moved:
            if (_isDragging) moved(screen);
            break;
        case Event::Ended:
            ended();
            break;
        case Event::None:
            break;
    }
}

TouchController::Event TouchController::readEvent(Vec2& screen) const {
    const auto& input = Svc().input;
    if (input.touches.size() == 1) {
        const Touch& touch = input.touches.front();
        screen = touch.position;
        switch (touch.phase) {
            case TouchPhase::Began:
                return Event::Began;
            case TouchPhase::Moved:
                return Event::Moved;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                return Event::Ended;
            case TouchPhase::Stationary:
                return Event::None;
        }
        return Event::None;
    }
    screen = input.pointerPosition;
    if (input.pointerHeld) return _isDragging ? Event::Moved : Event::Began;
    // The button's state, not its release edge: a release missed while input was frozen, or a second
    // finger on a touch screen, still ends the drag.
    return _isDragging ? Event::Ended : Event::None;
}

Vec3 TouchController::pointerWorld(Vec2 screen) const {
    Vec3 world = Svc().camera.ScreenToWorld(screen);
    world.z = 0.0f;
    return world;
}

void TouchController::began(Vec2 screen) {
    _isDragging = false;
    // A touch on a widget that keeps input from the board (a bar, a panel) is the widget's.
    if (IsOverBlockingUi(GetScene(), screen)) return;
    _touchStart = pointerWorld(screen);
    const Vec3 grid = Owner().transform.InverseTransformPoint(_touchStart);
    NumberController* touched = _puzzleController->GetNumberAt(grid.x, grid.y);
    if (!touched) return;
    NumberController* start = _puzzleController->GetNumberAt(float(touched->x), float(touched->y));
    if (!start) return;
    possibleDirections.clear();
    for (int d = 0; d < kDirectionCount; ++d) {
        if (start->adjacentNumbers[d]) possibleDirections.push_back(Direction(d));
    }
    if (possibleDirections.empty()) return;

    _touchStartTime = float(Svc().time.GameTime());
    _touchStartNumber = Owner().transform.TransformPoint({float(touched->x), float(touched->y), 0.0f});
    _startNumberController = start;
    _startNumberLife = start->LifeToken();
    _isDragging = true;
    ShowTouchSource(start->Owner().transform.Position());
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
    if (ChooseDirection(q.x - origin.x, q.y - origin.y, flick ? FLICK_DEAD_ZONE : DRAG_DEAD_ZONE,
                        possibleDirections, direction)) {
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
    if (_endNumberController && _startNumberController) {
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
