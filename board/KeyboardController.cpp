/*
 * Turns key presses into moves of a cursor over the board's numbers and into lines laid from it.
 * Each frame first drops a cursor whose number is gone or whose puzzle is over, then works through
 * the key presses in order, and last draws the ring to match. The cursor is a raw pointer paired
 * with a life token, so the two are set and cleared together and Cursor() is asked before the
 * pointer is used. Space or Enter arms the next arrow, which then lays a line instead of moving.
 */
#include "board/KeyboardController.h"
#include "platform/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <tuple>

#include "board/BoardZoomController.h"
#include "board/LineController.h"
#include "board/NumberController.h"
#include "board/PuzzleController.h"
#include "board/TouchController.h"
#include "platform/Services.h"
#include "platform/Views.h"
#include "shell/DialogStateController.h"

namespace lumkin {

namespace {

constexpr int kRingSegments = 32;

// Steps along a direction and across it, for a grid where y grows upwards.
std::pair<int, int> along(Direction d, KeyboardController::Point from, KeyboardController::Point to) {
    // Going Bottom from (2, 5) to (3, 1) gives dx 1 and dy -4, so the result is {4, 1}: four steps
    // ahead, one across. The sign of the second value has no fixed sense, and the caller takes its
    // absolute value.
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    switch (d) {
        case Direction::Top:
            return {dy, dx};
        case Direction::Bottom:
            return {-dy, dx};
        case Direction::Right:
            return {dx, dy};
        case Direction::Left:
            return {-dx, dy};
    }
    return {0, 0};
}

// Empty for keys that are not arrows, which lets Update skip them without counting them as input.
std::optional<Direction> arrowDirection(Key key) {
    switch (key) {
        case Key::Up:
            return Direction::Top;
        case Key::Right:
            return Direction::Right;
        case Key::Down:
            return Direction::Bottom;
        case Key::Left:
            return Direction::Left;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<KeyboardController::Point> KeyboardController::NextNumber(const std::vector<Point>& points, Point from,
                                                                        Direction direction) {
    std::optional<Point> best;
    // (outside the 45-degree cone, score, sideways offset, x, y): the smallest wins, so a tie always
    // goes the same way.
    std::tuple<bool, int, int, int, int> bestKey{};
    for (const Point& p : points) {
        const auto [ahead, side] = along(direction, from, p);
        // Skips what lies behind or level, and with it the starting number itself, whose distance
        // ahead is 0.
        if (ahead <= 0) continue;
        // Going Right from (0, 0), (3, 0) scores 3 and (2, 1) scores 2 + 2 = 4, so the same row
        // wins though it is further ahead. (1, 2) lies outside the cone and loses even to (9, 0),
        // because false sorts before true ahead of the score.
        const std::tuple<bool, int, int, int, int> key{std::abs(side) > ahead, ahead + 2 * std::abs(side),
                                                       std::abs(side), p.x, p.y};
        if (!best || key < bestKey) {
            best = p;
            bestKey = key;
        }
    }
    return best;
}

std::optional<KeyboardController::Point> KeyboardController::FirstNumber(const std::vector<Point>& points) {
    std::optional<Point> first;
    for (const Point& p : points) {
        // The larger y is the higher row, and within one row the smaller x wins, so the order of
        // the points does not matter.
        if (!first || p.y > first->y || (p.y == first->y && p.x < first->x)) first = p;
    }
    return first;
}

void KeyboardController::Start() {
    _puzzleController = Owner().Get<PuzzleController>();
    _touchController = Owner().Get<TouchController>();
    _dialogStateController = GetScene().FindController<DialogStateController>("State");
    // In the board's grid space, so that the ring sits on a number at its grid position.
    _ring = &GetScene().Create("Keyboard Cursor", &Owner());
    _ringView = &_ring->Add<LineStripView>();
    _ringView->useWorldSpace = false;
    _ringView->width = RING_WIDTH;
    _ringView->haloColor = LineController::HALO_COLOR;
    _ringView->haloWidth = LineController::HALO_WIDTH;
    _ringView->startColor = _ringView->endColor = RING_COLOR;
    _ringView->sorting = {SortingLayer::Effects, 0};
    // Runs to kRingSegments inclusive: the 33rd point falls on the first and closes the ring.
    for (int i = 0; i <= kRingSegments; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * float(i) / float(kRingSegments);
        _ringView->points.push_back({RING_RADIUS * std::cos(a), RING_RADIUS * std::sin(a), 0.0f});
    }
    _ring->SetActive(false);
}

std::optional<KeyboardController::Point> KeyboardController::Cursor() const {
    // _number keeps its old address after the number is destroyed, so the token has to be tested
    // as well as the pointer.
    if (!_number || _numberLife.expired()) return std::nullopt;
    return Point{_number->x, _number->y};
}

void KeyboardController::Update() {
    if (_number && _numberLife.expired()) hide();
    if (!_puzzleController || _puzzleController->Solved() || _puzzleController->Completed()) {
        hide();
        return;
    }
    const auto& input = Svc().input;
    // A touch or a click hands the board back to the pointer.
    const bool touched =
        input.pointerPressed || std::any_of(input.touches.begin(), input.touches.end(),
                                            [](const Touch& t) { return t.phase == TouchPhase::Began; });
    // Comes before the dialog check, so a touch hides the cursor while a dialog is open too.
    if (touched) hide();
    // Leaves before the keys are read and before placeRing, so an open dialog keeps the ring and
    // the armed state as they are.
    if (_dialogStateController && _dialogStateController->IsDialogOpen()) return;

    bool seen = false;
    for (const KeyPress& press : input.keys) {
        if (press.key == Key::Space || press.key == Key::Enter) {
            seen = true;
            // Asked anew for each press, so several keys in one frame act in order: with the
            // cursor hidden, Space, Space, arrow shows it, arms it and lays a line.
            if (!Cursor()) {
                show(nullptr);
            } else {
                _armed = !_armed;
            }
            continue;
        }
        const auto direction = arrowDirection(press.key);
        if (!direction) continue;
        seen = true;
        if (!Cursor()) {
            // The first key shows where the cursor is; it neither moves it nor lays a line.
            show(nullptr);
        } else if (press.shift || _armed) {
            layLine(*direction);
        } else {
            move(*direction);
        }
    }
    if (seen && _touchController) _touchController->LastInputTime = float(Svc().time.UnscaledTime());
    // On a zoomed board the view follows the cursor.
    if (const auto cursor = Cursor(); seen && cursor) {
        if (auto* zoom = Owner().Get<BoardZoomController>()) zoom->Reveal({float(cursor->x), float(cursor->y)});
    }
    placeRing();
}

std::vector<KeyboardController::Point> KeyboardController::numberPoints() const {
    std::vector<Point> points;
    for (const NumberController* number : _puzzleController->Numbers()) points.push_back({number->x, number->y});
    return points;
}

// Null stands for the first number. The token is taken together with the pointer, and the arming
// is dropped because it belonged to the previous position. On an empty board nothing changes and
// the cursor stays hidden.
void KeyboardController::show(NumberController* number) {
    if (!number) {
        const auto first = FirstNumber(numberPoints());
        if (!first) return;
        number = _puzzleController->GetNumberAt(float(first->x), float(first->y));
        if (!number) return;
    }
    _number = number;
    _numberLife = number->LifeToken();
    _armed = false;
}

void KeyboardController::hide() {
    _number = nullptr;
    _numberLife.reset();
    _armed = false;
    if (_ring) _ring->SetActive(false);
}

// Needs a live cursor, which Update has checked. With no number ahead the cursor stays where it
// is.
void KeyboardController::move(Direction direction) {
    const auto next = NextNumber(numberPoints(), {_number->x, _number->y}, direction);
    if (!next) return;
    if (NumberController* number = _puzzleController->GetNumberAt(float(next->x), float(next->y))) show(number);
}

void KeyboardController::layLine(Direction direction) {
    // Cleared before the neighbour is looked up, so an arrow towards a side without a neighbour
    // uses up the arming too.
    _armed = false;
    // Takes the number's own neighbour slot, not NextNumber, whose answer may lie diagonally and
    // could not be joined by a straight line.
    const NumberController* neighbour = _number->adjacentNumbers[Index(direction)];
    if (!neighbour) return;
    // The same call a drag's release makes: the same cycle, rules, sounds, crossing warning and undo.
    _puzzleController->AddLine({float(_number->x), float(_number->y)}, {float(neighbour->x), float(neighbour->y)});
}

void KeyboardController::placeRing() {
    if (!_ring) return;
    const auto cursor = Cursor();
    _ring->SetActive(cursor.has_value());
    if (!cursor) return;
    _ring->transform.localPosition = {float(cursor->x), float(cursor->y), 0.0f};
    _ringView->startColor = _ringView->endColor = _armed ? ARMED_RING_COLOR : RING_COLOR;
    // Armed, the stroke grows from 0.05 to 0.08 grid units.
    _ringView->width = _armed ? RING_WIDTH * 1.6f : RING_WIDTH;
}

}  // namespace lumkin
