/*
 * Runs one puzzle at a time: fits the board to the screen, makes the number objects, hands each
 * move to the rules in _board and shows the outcome as line objects, error marks, sounds and
 * hints. _board is the authority on lines. After its lines change, syncBoard copies them into
 * _lineObjects, _lineMap and the numbers' counts, and _checkSolution comes after that because it
 * marks those objects. A number's place in _numbers is also its index in _board, so both have to
 * come from the same list of points. Start must run before LoadPuzzle, and CloseSolvedPuzzle or
 * DestroyPuzzle lets go of the objects and the board together.
 */
#include "board/PuzzleController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/BoardZoomController.h"
#include "board/Creatures.h"
#include "board/HintCaption.h"
#include "board/HintRequest.h"
#include "board/KeyboardController.h"
#include "board/LineController.h"
#include "board/NumberController.h"
#include "platform/Assert.h"
#include "platform/UiLayout.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"
#include "sound/SoundEffectController.h"

namespace lumkin {

namespace {

// Two points count as one when they are less than 0.00001 apart, since the squared distance is
// compared. Its main use is to tell whether a _lineMap key is a line's From end, so that a line
// listed under both ends is handled once.
bool samePosition(Vec2 a, Vec2 b) {
    return (a - b).SqrLength() < 1e-10f;
}

// Rounds before the cast, because a cast alone cuts towards zero: 2.9999998 would become 2 instead
// of 3.
int32_t whole(float value) {
    return static_cast<int32_t>(PuzzleController::RoundHalfEven(value));
}

}  // namespace

// Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2.
float PuzzleController::RoundHalfEven(float value) {
    // nearbyint follows the default rounding mode, which rounds halves to even.
    return std::nearbyint(value);
}

void PuzzleController::Start() {
    // No puzzle is loaded yet, and _solved stands for that as well: saving, hints, undo and redo
    // all do nothing until LoadPuzzle sets it to false.
    _solved = true;
    _camera = &Svc().camera;
    _soundEffectController = GetScene().FindController<SoundEffectController>("Audio");
    _mediationController = GetScene().FindController<MediationController>("State");
    // Not asserted like the two controllers below: the board can run without progress, so code
    // that uses this pointer tests it first or is reached only after such a test.
    _progressController = GetScene().FindController<ProgressController>("State");
    LUMKIN_ASSERT(_soundEffectController, "the board needs the sound effects on \"Audio\"");
    LUMKIN_ASSERT(_mediationController, "the board needs the bus on \"State\"");

    _numberTemplate = GetScene().LoadTemplate("Prefabs/Number");
    _lineTemplate = GetScene().LoadTemplate("Prefabs/Line");
    _hintLumkinTemplate = GetScene().LoadTemplate("Prefabs/HintLumkin");
    _intersectingLineHintTemplate = GetScene().LoadTemplate("Prefabs/IntersectingLineHint");
    _hintCaption = GetScene().FindController<HintCaptionDisplay>("Hint Caption");

    _mediationController->Subscribe(MediationController::TOPIC_HINT_FINISHED, *this, [this] { _hintFinished(); });

    GetScene().SetDumpSection("board", *this, [this] {
        // The numbers on screen, in creation order: after a finished puzzle the board has let go of
        // them, but they stay until their lumkins have flown off.
        nlohmann::json numbers = nlohmann::json::array();
        // Indexed by the value of NumberStage, so the names have to stay in the order of that
        // enum.
        static constexpr const char* kStageNames[] = {"enter", "fadeIn", "idle", "exit"};
        for (const auto& child : Owner().Children()) {
            const NumberController* number = child->Get<NumberController>();
            if (!number || child->IsDestroyed()) continue;
            numbers.push_back({{"x", number->x},
                               {"y", number->y},
                               {"n", number->n},
                               {"satisfied", number->isSatisfied},
                               {"error", number->Error},
                               {"stage", kStageNames[int(number->Stage())]},
                               {"lumkins", number->LumkinCount()}});
        }
        nlohmann::json lines = nlohmann::json::array();
        for (const auto& [x, column] : _lineMap) {
            for (const auto& [y, list] : column) {
                for (const LineController* line : list) {
                    // Each line is listed under both ends; show it once, under its From end.
                    if (!samePosition(line->From, Vec2(float(x), float(y)))) continue;
                    lines.push_back({{"from", {line->From.x, line->From.y}},
                                     {"to", {line->To.x, line->To.y}},
                                     {"count", line->Count},
                                     {"tryCount", line->TryCount},
                                     {"error", line->Error}});
                }
            }
        }
        nlohmann::json hint{{"reason", nullptr}, {"text", _lastHint.Text}, {"x", _lastHint.X}, {"y", _lastHint.Y}};
        // The reason stays null in the dump until a hint with a real reason has been shown.
        if (_lastHint.Reason != HintReason::None) hint["reason"] = std::string(HintReasonName(_lastHint.Reason));
        return nlohmann::json{
            {"solved", _solved},           {"tryMode", _tryMode},
            {"showingHint", _showingHint}, {"width", _puzzle.width},
            {"height", _puzzle.height},    {"numbers", std::move(numbers)},
            {"lines", std::move(lines)},   {"history", {{"undo", _board.UndoCount()}, {"redo", _board.RedoCount()}}},
            {"hint", std::move(hint)},     {"cursor", cursorJson()},
            {"zoom", zoomJson()},          {"solutionKnown", !KnownSolution().empty()}};
    });
}

// Gives [x, y], or null both when there is no keyboard controller on the board and when that
// controller has no cursor at the moment.
nlohmann::json PuzzleController::cursorJson() const {
    const auto* keyboard = Owner().Get<KeyboardController>();
    const auto cursor = keyboard ? keyboard->Cursor() : std::nullopt;
    return cursor ? nlohmann::json::array({cursor->x, cursor->y}) : nlohmann::json(nullptr);
}

// Without a zoom controller the board counts as unzoomed, which is 1.
nlohmann::json PuzzleController::zoomJson() const {
    const auto* zoom = Owner().Get<BoardZoomController>();
    return zoom ? zoom->Zoom() : 1.0f;
}

// SelectedPuzzle counts from 0 and the name from 1, so puzzle 0 of a world ends in "-1". Reads
// _progressController without a test; the callers have made sure it is there.
std::string PuzzleController::levelName() const {
    if (_progressController->OutsideWorlds()) return _progressController->OutsideLevelName();
    return Localization::Format(
        "{0}-{1}", {_progressController->SelectedWorld(), std::to_string(_progressController->SelectedPuzzle() + 1)});
}

// The order matters. The fit reads the size from _puzzle, the neighbours need all the numbers to
// exist, and restoreBoard comes after both because it writes strand counts into the numbers.
// Clearing _lineObjects here, and _numbers in AddNumbers, only forgets the pointers; the objects
// of an earlier puzzle are let go by CloseSolvedPuzzle or DestroyPuzzle.
void PuzzleController::LoadPuzzle(Puzzle puzzle) {
    if (_progressController) {
        // A puzzle of the day, of the player's own or from a code is no step of the selected world.
        const bool tutorial = _progressController->SelectedWorld() == PuzzleCollectionController::WORLD_MEADOW &&
                              !_progressController->OutsideWorlds();
        if (!tutorial) {
            Svc().analytics.Send("level_start", {{"level", levelName()}});
        } else if (_progressController->SelectedPuzzle() == 0) {
            Svc().analytics.Send("tutorial_start");
        }
    }

    _puzzle = std::move(puzzle);
    _tryMode = false;
    _solved = false;
    _completed = false;
    _lineMap = LineMap{};
    _lineObjects.clear();
    _board = lumkin::Board(_puzzle);
    _lastHint = ShownHint{};
    // Only begins the search for the solution; Update carries it on with one Step a frame, so
    // loading does not wait for it.
    _solutionFinder.Start(_puzzle.points);

    _mediationController->Broadcast(MediationController::TOPIC_PUZZLE_STARTED);

    fitToScreen();
    AddNumbers();
    CalculateAdjacentNumbers();
    _boardDirty = false;
    restoreBoard();

    _soundEffectController->PlayLevelStart();
}

void PuzzleController::Update() {
    // At most one save a second while the player draws.
    if (_boardDirty && !_solved && Svc().time.UnscaledTime() - _boardKeptAt >= 1.0) keepBoard();
    _solutionFinder.Step();
    // Still looking: the next frame comes at once even on a board that has come to rest.
    if (!_solutionFinder.Done()) Svc().time.WakeIn(0);
    if (_numbers.empty()) return;
    // Compares with the values fitToScreen recorded last time, so the board is fitted again only
    // in a frame where the screen size, safe area or pixel ratio has changed.
    if (_camera->screenWidth == _fittedWidth && _camera->screenHeight == _fittedHeight &&
        _camera->safeArea == _fittedSafeArea && _camera->pixelRatio == _fittedPixelRatio) {
        return;
    }
    const Transform& board = Owner().transform;
    // Position and scale are copied before the fit, because board is a reference and would show
    // the new values afterwards. remapCreatures needs both states.
    const Vec3 oldPosition = board.Position();
    const float oldScale = board.localScale.x;
    fitToScreen();
    remapCreatures(oldPosition, oldScale);
}

// Carries world points from the old placing of the board to the new one: the offset from the old
// origin is scaled by the ratio and added to the new origin. With the origin going from x = 0 to x
// = 2 and the scale from 1 to 0.5, a point at x = 6 lands at 2 + 6 * 0.5 = 5. Depth is kept. An
// old scale of zero gives no ratio, so nothing is moved.
void PuzzleController::remapCreatures(Vec3 oldPosition, float oldScale) {
    if (oldScale <= 0.0f) return;
    const Transform& board = Owner().transform;
    const Vec3 newPosition = board.Position();
    const float ratio = board.localScale.x / oldScale;
    auto remap = [&](Vec3 world) {
        const Vec3 moved = newPosition + (world - oldPosition) * ratio;
        return Vec3{moved.x, moved.y, world.z};
    };
    for (NumberController* number : _numbers) number->BoardRefitted(remap);
}

// Moves the board without touching _fittedPosition and _puzzleScale, so KeepClearOf can still find
// its way back to the plain fit.
void PuzzleController::PlaceBoard(Vec3 position, float scale) {
    Transform& board = Owner().transform;
    const Vec3 oldPosition = board.Position();
    const float oldScale = board.localScale.x;
    board.SetPosition(position);
    board.localScale = {scale, scale, 0.0f};
    remapCreatures(oldPosition, oldScale);
}

// Moves the board part of the way, on each call, towards a place where the given world rectangle
// does not cover it, or back to the fit when the rectangle is out of the way. The overlap is
// tested against the fitted place and not the current one; otherwise the board would count as free
// once it had moved aside, and would swing back and forth.
void PuzzleController::KeepClearOf(Vec2 areaMin, Vec2 areaMax, float deltaTime) {
    if (_numbers.empty() || _puzzleScale <= 0.0f) return;
    const float W = float(_puzzle.width);
    const float G = float(_puzzle.height);
    // The islands' extent, half a cell around the outer grid points.
    const Vec2 lo{_fittedPosition.x - 0.5f * _puzzleScale, _fittedPosition.y - 0.5f * _puzzleScale};
    // The origin is the centre of grid point 0, so the last column is at W - 1 and the edge half a
    // cell further on. With W = 7 the points run from 0 to 6 and the edge is at 6.5 cells.
    const Vec2 hi{_fittedPosition.x + (W - 0.5f) * _puzzleScale, _fittedPosition.y + (G - 0.5f) * _puzzleScale};
    Vec3 target = _fittedPosition;
    float targetScale = _puzzleScale;
    // The comparisons are strict: a rectangle that only touches the board's edge does not cover
    // it.
    const bool covered = lo.x < areaMax.x && hi.x > areaMin.x && lo.y < areaMax.y && hi.y > areaMin.y;
    if (covered) {
        // The room the fit used: below the bar, inside the safe area's height, the screen's width.
        const float h = _camera->orthographicSize;
        const float H = float(_camera->screenHeight);
        const float halfWidth = h * _camera->Aspect();
        const float M = menuBarReserve();
        const float top = h - 2.0f * h * (H - _camera->safeArea.height - _camera->safeArea.y) / H - M;
        const float bottom = -h + 2.0f * h * _camera->safeArea.y / H;
        // The free rooms above, to the left and to the right of the rectangle, each cut to the
        // usable part of the screen. A rectangle that reaches past an edge gives a room of zero or
        // negative size, which the loop skips.
        const Vec2 rooms[3][2] = {{{-halfWidth, std::max(bottom, areaMax.y)}, {halfWidth, top}},
                                  {{-halfWidth, bottom}, {std::min(halfWidth, areaMin.x), top}},
                                  {{std::max(-halfWidth, areaMax.x), bottom}, {halfWidth, top}}};
        float best = 0.0f;
        for (const auto& room : rooms) {
            const Vec2 size = room[1] - room[0];
            if (size.x <= 0.0f || size.y <= 0.0f) continue;
            // The largest scale that fits this room, but never above the normal fit. A board 7
            // wide and 8 high in a room of 6 by 4 gets the smaller of 6 / 7.5 = 0.8 and 4 / 8 =
            // 0.5, so 0.5.
            const float s = std::min({size.x / (W + 0.5f), size.y / G, _puzzleScale});
            // On a tie the earlier room stays, so the one above is preferred to the sides and the
            // left to the right. If no room is usable, the target remains the normal fit.
            if (s <= best) continue;
            best = s;
            const Vec2 middle = (room[0] + room[1]) * 0.5f;
            // Turns the room's middle into the position of grid point (0, 0). For W = 7 the
            // board's middle is 3 cells from that point, so at scale 0.5 the origin goes 1.5 to
            // the left of the room's middle.
            target = {middle.x - s * (W * 0.5f - 0.5f), middle.y - s * (G * 0.5f - 0.5f), 0.0f};
            targetScale = s;
        }
    }
    const Transform& board = Owner().transform;
    const Vec3 position = board.Position();
    const float scale = board.localScale.x;
    // Already there: returning early saves placing the board and remapping the creatures' points
    // in every call while nothing moves.
    if ((target - position).SqrLength() < 1e-8f && std::abs(targetScale - scale) < 1e-5f) return;
    // Most of the way in a fifth of a second, landing exactly once close.
    const float k = 1.0f - std::exp(-deltaTime * 14.0f);
    // The approach above is exponential and would only ever get closer, so within 0.001 units and
    // 0.0001 of scale the target is taken exactly. The exponential also makes the speed
    // independent of the frame rate: two steps of 0.1 s cover the same 94 percent as one of 0.2 s.
    const bool land = (target - position).SqrLength() < 1e-6f && std::abs(targetScale - scale) < 1e-4f;
    PlaceBoard(land ? target : position + (target - position) * k,
               land ? targetScale : scale + (targetScale - scale) * k);
}

// World height to keep free for the menu bar, or 0 without a menu. The fit, BoardArea and
// KeepClearOf all take it from here, so they agree on where the board's room ends at the top.
float PuzzleController::menuBarReserve() const {
    const SceneObject* menu = GetScene().Find("PuzzleMenu");
    if (!menu) return 0.0f;
    const float reserve = MENU_BAR_RESERVE * menu->transform.localScale.y;
    // Where the bar's canvas is drawn larger than its fitted size so that its text stays readable (a
    // phone on its side), the bar is that much taller and the board keeps that much more room.
    const Canvas* canvas = menu->Get<Canvas>();
    if (!canvas || !_camera) return reserve;
    // The factor is held at 1 or more, so a canvas drawn smaller than its fitted size does not
    // reduce the reserve.
    return reserve * std::max(1.0f, CanvasScale(*canvas, *_camera) / CanvasFitScale(*canvas, *_camera));
}

// Records the camera values that Update compares, then sets scale and position anew, dropping any
// shift made by KeepClearOf.
void PuzzleController::fitToScreen() {
    _fittedWidth = _camera->screenWidth;
    _fittedHeight = _camera->screenHeight;
    _fittedSafeArea = _camera->safeArea;
    _fittedPixelRatio = _camera->pixelRatio;
    const float h = _camera->orthographicSize;
    const float H = float(_camera->screenHeight);
    const float Sh = _camera->safeArea.height;
    const float Sy = _camera->safeArea.y;
    // The world height kept free at the top of the safe area for the in-puzzle menu bar.
    const float M = menuBarReserve();
    const float W = float(_puzzle.width);
    const float G = float(_puzzle.height);
    _puzzleScale = FitScaleFor(_puzzle.width, _puzzle.height);

    const float s = _puzzleScale;
    Transform& board = Owner().transform;
    // Centred across the screen, and in height centred between the safe area's bottom and the menu
    // bar. With a half height h of 5, a screen of 1000, a safe area from 0 to 900 and a reserve of
    // 1, the room runs from -5 to 3 and its middle is -1. The last term steps back from the middle
    // to grid point (0, 0).
    board.SetPosition({-s * (W * 0.5f - 0.5f),
                       (2.0f * h * Sy / H - M - 2.0f * h * (H - Sh - Sy) / H) * 0.5f - s * (G * 0.5f - 0.5f), 0.0f});
    board.localScale = {s, s, 0.0f};
    _fittedPosition = board.Position();
    ++_fitCount;
}

// The same room the fit uses, in world units: the full width of the screen, and the safe area's
// height less the menu bar. Gives a default-made area before the camera is known or while the
// screen has no height, which would otherwise be divided by.
PuzzleController::Area PuzzleController::BoardArea() const {
    if (!_camera) return {};
    const float h = _camera->orthographicSize;
    const float a = _camera->Aspect();
    const float H = float(_camera->screenHeight);
    if (H <= 0.0f) return {};
    const float Sh = _camera->safeArea.height;
    const float Sy = _camera->safeArea.y;
    const float M = menuBarReserve();
    return {{-h * a, -h + 2.0f * h * Sy / H}, {h * a, -h + 2.0f * h * (Sy + Sh) / H - M}};
}

// Takes the scale from whichever side is tighter. The width counts half a cell extra, a quarter on
// each side. With 5 by 8 units free, a 7 by 14 board has 7.5 / 14 = 0.54 below 5 / 8 = 0.63, so
// the height decides and gives 8 / 14 = 0.57; a 7 by 7 board is bound by the width and gets 5 /
// 7.5 = 0.67.
float PuzzleController::FitScaleFor(int width, int height) const {
    const float h = _camera->orthographicSize;
    const float a = _camera->Aspect();
    const float H = float(_camera->screenHeight);
    const float Sh = _camera->safeArea.height;
    const float M = menuBarReserve();
    const float W = float(width);
    const float G = float(height);
    const float A = 2.0f * h * Sh / H - M;
    if ((W + 0.5f) / G < (2.0f * h * a) / A) return A / G;
    return 2.0f * h / (W + 0.5f) * a;
}

// Makes one number object per point, in the order of the points. That order must stay, since
// _numbers is read with the board's indices. Positions are plain grid coordinates, because the
// parent's transform does the scaling.
void PuzzleController::AddNumbers() {
    _numbers.clear();
    _numberMap = NumberMap{};
    for (const Point& p : _puzzle.points) {
        SceneObject& object = GetScene().Instantiate(*_numberTemplate, &Owner());
        object.transform.localPosition = {float(p.x), float(p.y), 0.0f};
        auto* number = object.Get<NumberController>();
        number->x = p.x;
        number->y = p.y;
        number->n = p.n;
        _numbers.push_back(number);
        _numberMap.GetOrAdd(p.x).Set(p.y, number);
    }
}

NumberController* PuzzleController::numberAt(int32_t x, int32_t y) const {
    const int index = _board.NumberAt(x, y);
    // Negative means no number there. The upper bound covers a board whose number objects are not
    // made, or are already forgotten.
    return index < 0 || std::size_t(index) >= _numbers.size() ? nullptr : _numbers[std::size_t(index)];
}

void PuzzleController::CalculateAdjacentNumbers() {
    // The neighbours are the board's, found once when it was laid.
    for (std::size_t i = 0; i < _numbers.size(); ++i) {
        const auto& adjacent = _board.NumberOf(int(i)).adjacent;
        for (int d = 0; d < kDirectionCount; ++d) {
            // Turns the board's neighbour indices into pointers; a negative index becomes null.
            // Each pointer may lead to a later entry, so this cannot be done while the numbers are
            // still being made.
            _numbers[i]->adjacentNumbers[d] = adjacent[d] < 0 ? nullptr : _numbers[std::size_t(adjacent[d])];
        }
    }
}

NumberController* PuzzleController::GetNumberAt(float x, float y) const {
    const int index = _board.NumberNear(x, y);
    return index < 0 || std::size_t(index) >= _numbers.size() ? nullptr : _numbers[std::size_t(index)];
}

LineController* PuzzleController::GetLineAt(Vec2 from, Vec2 to) const {
    return lineObject(_board.LineAt(from.x, from.y, to.x, to.y));
}

// Null for an id without an object, so callers can pass on whatever the board returned and test
// only the pointer.
LineController* PuzzleController::lineObject(int id) const {
    const auto it = _lineObjects.find(id);
    return it == _lineObjects.end() ? nullptr : it->second;
}

// Meant for two points in one row or column, with y growing upwards: (2, 3) to (2, 5) is Top. If
// both coordinates differ, the horizontal one decides, and equal points give Bottom.
Direction PuzzleController::GetDirection(Vec3 from, Vec3 to) {
    if (from.x < to.x) return Direction::Right;
    if (from.x > to.x) return Direction::Left;
    if (from.y < to.y) return Direction::Top;
    return Direction::Bottom;
}

Direction PuzzleController::GetOppositeDirection(Direction direction) {
    switch (direction) {
        case Direction::Top:
            return Direction::Bottom;
        case Direction::Bottom:
            return Direction::Top;
        case Direction::Right:
            return Direction::Left;
        case Direction::Left:
            return Direction::Right;
    }
    // Reached only by a value that is none of the four cases above.
    return Direction::Left;
}

// Makes the missing column and list on the way. It does not look for duplicates, so syncBoard
// starts from an empty map and adds each line once per listing.
void PuzzleController::AddToLineMap(int32_t x, int32_t y, LineController* lineController) {
    _lineMap.GetOrAdd(x).GetOrAdd(y).push_back(lineController);
}

void PuzzleController::destroyLines() {
    // The objects are destroyed first, because their owners are reached through the pointers that
    // the next two lines forget.
    for (const auto& [id, line] : _lineObjects) GetScene().Destroy(line->Owner());
    _lineObjects.clear();
    _lineMap = LineMap{};
}

// Brings the scene into step with _board: removes objects of lines that are gone, rebuilds
// _lineMap with new objects where needed, then updates the numbers' counts. Objects of lines that
// live on are kept, found by the line's id. It relies on the number objects being there, so it
// must not run before AddNumbers.
void PuzzleController::syncBoard() {
    const auto& records = _board.LineRecords();
    // The loop header does not advance, because erase already returns the next entry; advancing
    // again would skip one.
    for (auto it = _lineObjects.begin(); it != _lineObjects.end();) {
        if (records[std::size_t(it->first)].alive) {
            ++it;
            continue;
        }
        GetScene().Destroy(it->second->Owner());
        it = _lineObjects.erase(it);
    }
    // The map lists the objects exactly as the board lists its lines: the crossing warning, the
    // solver and the saved board all walk it in that order.
    _lineMap = LineMap{};
    for (const auto& [x, column] : _board.LineMap()) {
        for (const auto& [y, list] : column) {
            // A list the board keeps empty stays in the map too, as the board's own does.
            _lineMap.GetOrAdd(x).GetOrAdd(y);
            for (const int id : list) {
                const auto& record = records[std::size_t(id)];
                // A reference to the map's slot, which is null for a new id, so the assignment
                // below stores the object at once. When the same line comes up under its other
                // end, the slot is filled and no second object is made.
                LineController*& line = _lineObjects[id];
                if (!line) {
                    SceneObject& object = GetScene().Instantiate(*_lineTemplate, &Owner());
                    line = object.Get<LineController>();
                    const auto& from = _board.NumberOf(record.from);
                    const auto& to = _board.NumberOf(record.to);
                    line->From = {float(from.x), float(from.y)};
                    line->To = {float(to.x), float(to.y)};
                }
                // Outside the test above, so that a line which already had an object gets its new
                // counts too.
                line->Count = record.count;
                line->TryCount = record.tryCount;
                AddToLineMap(x, y, line);
            }
        }
    }
    for (std::size_t i = 0; i < _numbers.size(); ++i) {
        NumberController* number = _numbers[i];
        const auto& counted = _board.NumberOf(int(i));
        for (int d = 0; d < kDirectionCount; ++d) {
            const auto direction = static_cast<Direction>(d);
            // Only counts that differ go through the setters, so numbers the move did not touch
            // are left alone.
            if (number->GetAdjacentFixedLineCount(direction) != counted.fixed[d]) {
                number->SetAdjacentLineCount(direction, counted.fixed[d]);
            }
            if (number->GetAdjacentTryLineCount(direction) != counted.tentative[d]) {
                number->SetAdjacentTryLineCount(direction, counted.tentative[d]);
            }
        }
    }
}

LineController* PuzzleController::_getIntersectingLine(Vec3 from, Vec3 to) const {
    return lineObject(_board.IntersectingLine(from.x, from.y, to.x, to.y));
}

// A crossing shows a warning that names both lines, and a lack of room does nothing; in both cases
// the method ends with the line objects unchanged. Otherwise the objects are synced first, since
// the check that ends the move marks them.
void PuzzleController::AddLine(Vec2 from, Vec2 to) {
    const lumkin::Board::Placement placement = _board.Place(from.x, from.y, to.x, to.y);
    using Outcome = lumkin::Board::Placement::Outcome;
    if (placement.outcome == Outcome::Crossed) {
        if (_intersectingLineHintTemplate) {
            SceneObject& hint = GetScene().Instantiate(*_intersectingLineHintTemplate, &Owner());
            if (auto* warning = hint.Get<CrossingWarning>()) {
                warning->From = from;
                warning->To = to;
                warning->IntersectingLine = lineObject(placement.crossedLine);
            }
        }
        return;
    }
    if (placement.outcome == Outcome::NoRoom) return;
    syncBoard();
    if (placement.sound == LineSound::On) _soundEffectController->PlayLineOn();
    if (placement.sound == LineSound::Off) _soundEffectController->PlayLineOff();
    boardChanged();
    _checkSolution();
}

void PuzzleController::_checkSolution() {
    // Marks come from the last check and may no longer hold, so every check starts without any.
    // This also clears the red lines left by GetHint.
    _hideErrors();
    const lumkin::Board::Check check = _board.CheckSolution();
    if (!check.solved) {
        // Not solved and no cut-off group either: play simply goes on.
        if (check.numbers.empty()) return;
        std::vector<NumberController*> group;
        std::vector<LineController*> groupLines;
        for (const int index : check.numbers) group.push_back(_numbers[std::size_t(index)]);
        for (const int id : check.lines) {
            if (LineController* line = lineObject(id)) groupLines.push_back(line);
        }
        _markIsolatedGroup(group, groupLines);
        return;
    }
    // Announces a solved board once. The check can run again on the same board, for example when
    // try mode is switched off, and must not send the events or open the dialog a second time.
    if (_completed) return;
    _completed = true;
    if (_progressController) {
        if (_progressController->SelectedWorld() == PuzzleCollectionController::WORLD_MEADOW &&
            !_progressController->OutsideWorlds()) {
            const int puzzle = _progressController->SelectedPuzzle();
            // The tutorial is complete with the last puzzle of its world, however many it has.
            const auto* collection = Owner().Get<PuzzleCollectionController>();
            // Index of the last tutorial puzzle, counting from 0: a world of 10 puzzles gives 9,
            // which is also the value used without a collection.
            const int last = collection ? collection->GetPuzzleCount(PuzzleCollectionController::WORLD_MEADOW) - 1 : 9;
            if (puzzle == last) {
                Svc().analytics.Send("tutorial_complete");
            } else {
                // Steps are counted from 1, so finishing the puzzle with index 3 sends step 4.
                Svc().analytics.Send("tutorial_step", {{"step", puzzle + 1}});
            }
        } else {
            Svc().analytics.Send("level_complete", {{"level", levelName()}});
        }
    }
    _soundEffectController->PlayLevelComplete();
    _mediationController->Broadcast(MediationController::TOPIC_LEVEL_COMPLETED_DIALOG_OPENED);
}

void PuzzleController::_markIsolatedGroup(const std::vector<NumberController*>& numberControllers,
                                          const std::vector<LineController*>& lineControllers) {
    for (NumberController* number : numberControllers) number->Error = true;
    for (LineController* line : lineControllers) line->Error = true;
}

// Walks the line lists, where a line appears under both ends; clearing its mark twice changes
// nothing.
void PuzzleController::_hideErrors() {
    for (NumberController* number : _numbers) number->Error = false;
    for (auto& [x, column] : _lineMap) {
        for (auto& [y, list] : column) {
            for (LineController* line : list) line->Error = false;
        }
    }
}

// Lets the next hint through: GetHint returns at once while _showingHint is set, so one hint is
// under way at a time.
void PuzzleController::_hintFinished() {
    _showingHint = false;
}

void PuzzleController::showHintMessage(const LocalizedString& message) {
    _mediationController->Broadcast(MediationController::TOPIC_ALERT_DIALOG_OPENED, message.Get(Svc().strings));
}

// Ends in one of three ways: a message, red marks on wrong lines with a caption, or a creature
// that carries the hint. No line is placed here; that is left to ApplyHint, and the board may have
// changed by then.
void PuzzleController::GetHint() {
    if (_showingHint || _solved) return;
    if (_tryMode) {
        showHintMessage(HintUnavailableInTryModeString);
        return;
    }
    const std::vector<SolverPoint> points = ToSolverPoints(_puzzle.points);
    const BoardLineMap board = SolverLineMap();
    // The known solution may still be empty here if the background search has not finished.
    const HintAnswer answer = AskSolver(points, &board, KnownSolution());
    // A puzzle the solver cannot model (an island without a neighbour) gets the could-not-find
    // message, not a crash.
    if (!answer.failed && answer.err) {
        // Without the empty board's solution (its search gave up) there is nothing to mark against.
        const HintAnswer empty = AskSolver(points, nullptr);
        if (empty.failed) {
            showHintMessage(HintUnavailableCouldNotFindString);
            return;
        }
        // Has to come before the loop below, which collects the lines by the Error flags set here.
        _markIncorrectLines(empty.solution);
        showHintMessage(HintUnavailableErrorInPuzzleString);
        // The caption under the alert counts the red lines and they pulse; it waits while the alert
        // is open.
        std::vector<Line> marked;
        for (const auto& [x, column] : _lineMap) {
            for (const auto& [y, list] : column) {
                for (const LineController* l : list) {
                    if (!l->Error || !samePosition(l->From, Vec2(float(x), float(y)))) continue;
                    marked.emplace_back(Coordinate{whole(l->From.x), whole(l->From.y)},
                                        Coordinate{whole(l->To.x), whole(l->To.y)}, l->Count);
                }
            }
        }
        ShownHint shown{HintReason::WrongLines, "", 0.0f, 0.0f};
        if (!marked.empty()) {
            shown.Text = WrongLinesCaptionText(int(marked.size()), Svc().strings);
            // The caption belongs to the middle of the first marked line: ends (1, 2) and (5, 2)
            // give (3, 2).
            shown.X = float(marked[0].Coordinate1.X + marked[0].Coordinate2.X) * 0.5f;
            shown.Y = float(marked[0].Coordinate1.Y + marked[0].Coordinate2.Y) * 0.5f;
        } else {
            // No single line was marked, so there is nothing to count; the caption repeats the
            // alert's text.
            shown.Text = HintUnavailableErrorInPuzzleString.Get(Svc().strings);
        }
        showCaption(std::move(shown), std::move(marked));
        return;
    }
    if (!answer.failed && answer.hint && _hintLumkinTemplate) {
        _showingHint = true;
        SceneObject& creature = GetScene().Instantiate(*_hintLumkinTemplate, &Owner());
        if (auto* flight = creature.Get<HintCreature>()) flight->Hint = *answer.hint;
        return;
    }
    showHintMessage(HintUnavailableCouldNotFindString);
}

// Checks _solved again because the puzzle may have been closed since the hint was asked for. If
// none of the hint's lines can be set, the board, the history of captions and the sounds are left
// as they are.
void PuzzleController::ApplyHint(const Hint& hint) {
    if (_solved) return;
    // The hint's lines are one step of play; each that still fits is set.
    if (_board.ApplyHint(hint.Lines) == 0) return;
    syncBoard();
    boardChanged();
    _checkSolution();
    // A rule is about its island, a trial about the line it tried.
    std::vector<Line> focus;
    if (IsTrialReason(hint.Reason)) {
        focus.emplace_back(hint.Tried1, hint.Tried2, 1);
    } else if (hint.Reason != HintReason::None) {
        // A single island is passed as a line that starts and ends on it, so showCaption needs
        // only one kind of focus.
        focus.emplace_back(hint.Island, hint.Island, 0);
    }
    showCaption({hint.Reason, HintCaptionText(hint, Svc().strings), hint.X, hint.Y}, std::move(focus));
}

void PuzzleController::showCaption(ShownHint shown, std::vector<Line> focus) {
    // Stored before the test for a caption display, so the dump reports the hint even without one.
    // The text is read from _lastHint afterwards because shown has been moved from.
    _lastHint = std::move(shown);
    if (!_hintCaption) return;
    std::vector<HintCaptionDisplay::Focus> spots;
    for (const Line& l : focus) {
        spots.push_back(
            {{float(l.Coordinate1.X), float(l.Coordinate1.Y)}, {float(l.Coordinate2.X), float(l.Coordinate2.Y)}});
    }
    _hintCaption->Show(_lastHint.Text, std::move(spots));
}

// Marks a line when the solution has no line between its ends or has fewer strands there. With 2
// in the solution, 1 placed is merely unfinished and stays unmarked; with 1 in the solution, 2
// placed is marked. Lines found in the solution are taken out of placed, and whatever remains
// there at the end is wrong.
void PuzzleController::_markIncorrectLines(const std::vector<Line>& solution) {
    _hideErrors();
    std::vector<LineController*> placed;
    for (auto& [x, column] : _lineMap) {
        for (auto& [y, list] : column) {
            for (LineController* line : list) {
                if (!samePosition(line->From, Vec2(float(x), float(y)))) continue;
                line->Error = false;
                placed.push_back(line);
            }
        }
    }
    for (const Line& s : solution) {
        // Looking under the first end is enough, since a placed line is listed under both of its
        // ends.
        const auto* column = _lineMap.Find(s.Coordinate1.X);
        const auto* list = column ? column->Find(s.Coordinate1.Y) : nullptr;
        if (!list) continue;
        const Vec2 c1{float(s.Coordinate1.X), float(s.Coordinate1.Y)};
        const Vec2 c2{float(s.Coordinate2.X), float(s.Coordinate2.Y)};
        for (LineController* line : *list) {
            // The solution may name the ends in the other order. Exact comparison works because
            // both sides are whole grid coordinates turned into floats.
            const bool same = (line->From == c1 && line->To == c2) || (line->From == c2 && line->To == c1);
            if (!same) continue;
            std::erase(placed, line);
            if (s.Count < line->Count) line->Error = true;
            break;
        }
    }
    for (LineController* line : placed) line->Error = true;
}

// Writes a waiting change without the one-second pause that Update keeps between saves.
void PuzzleController::KeepBoardNow() {
    if (_boardDirty && !_solved) keepBoard();
}

void PuzzleController::keepBoard() {
    // Cleared and timed before the test below, so that without a progress controller Update does
    // not come back here every frame.
    _boardDirty = false;
    _boardKeptAt = Svc().time.UnscaledTime();
    if (!_progressController) return;
    SavedBoard board;
    // World and puzzle are stored with the lines, because restoreBoard uses them to tell whose
    // board this is.
    board.world = _progressController->SelectedWorld();
    board.puzzle = _progressController->SelectedPuzzle();
    board.tryMode = _tryMode;
    for (const auto& [x, column] : _lineMap) {
        for (const auto& [y, list] : column) {
            for (const LineController* line : list) {
                // Each line once, under its From end.
                if (!samePosition(line->From, Vec2(float(x), float(y)))) continue;
                board.lines.push_back({whole(line->From.x), whole(line->From.y), whole(line->To.x), whole(line->To.y),
                                       line->Count, line->TryCount});
            }
        }
    }
    for (const BoardStep& step : _board.UndoSteps()) board.undo.push_back(lumkin::Board::EncodeStep(step));
    for (const BoardStep& step : _board.RedoSteps()) board.redo.push_back(lumkin::Board::EncodeStep(step));
    _progressController->KeepBoard(std::move(board));
}

namespace {

// The kept history, or none when any step does not read.
std::optional<std::vector<BoardStep>> decodeSteps(const std::vector<std::string>& texts) {
    std::vector<BoardStep> steps;
    for (const std::string& text : texts) {
        // Each text is decoded straight into a new entry at the end. One failure discards the
        // steps read so far, while an empty list gives an empty history, which is not the same as
        // none.
        if (!Board::DecodeStep(text, steps.emplace_back())) return std::nullopt;
    }
    return steps;
}

}  // namespace

// Lays the kept board out in a separate object and moves it into _board only once its lines have
// been accepted, so a failed attempt leaves the empty board from LoadPuzzle in place.
void PuzzleController::restoreBoard() {
    if (!_progressController) return;
    const auto& kept = _progressController->Board();
    if (!kept) return;
    if (kept->world != _progressController->SelectedWorld() || kept->puzzle != _progressController->SelectedPuzzle()) {
        return;  // another puzzle's; it goes when this one is kept or closed
    }
    // A board that does not fit this puzzle (another archive, a hand-edited file) is dropped whole,
    // without a word; the progress itself stays.
    lumkin::Board laid(_puzzle);
    std::vector<lumkin::Board::KeptLine> lines;
    for (const auto& l : kept->lines) lines.push_back({l.x1, l.y1, l.x2, l.y2, l.count, l.tryCount});
    if (!laid.LayKept(lines, kept->tryMode)) {
        _progressController->KeepBoard(std::nullopt);
        return;
    }
    // A history that does not lead to this board is dropped on its own; the lines stay.
    const auto undo = decodeSteps(kept->undo);
    const auto redo = decodeSteps(kept->redo);
    // The tests run from left to right, so the two histories are read only when both were decoded.
    if (!undo || !redo || !laid.SetHistory(*undo, *redo)) laid.SetHistory({}, {});
    _board = std::move(laid);
    _tryMode = _board.TryMode();
    syncBoard();
    // Marks a cut-off group again after loading; a kept board that is already solved announces its
    // completion here.
    _checkSolution();
}

void PuzzleController::CloseSolvedPuzzle() {
    _mediationController->Broadcast(MediationController::TOPIC_PUZZLE_SOLVED);
    // Also stops a save still waiting, since Update and KeepBoardNow write only while _solved is
    // false.
    _solved = true;
    // The numbers leave on their own once their creatures have flown off. The board forgets them and
    // the lines now, so that it never holds a controller whose object is gone.
    destroyLines();
    // An empty _numbers also makes Update skip the refit and KeepClearOf return at once.
    _numbers.clear();
    _numberMap = NumberMap{};
    _board = lumkin::Board{};
    _solutionFinder.Clear();
}

void PuzzleController::SetTryMode(bool tryMode) {
    _board.SetTryMode(tryMode);
    _tryMode = tryMode;
    boardChanged();
    // Switching the mode on needs no sync. Leaving it can change which strands are on the board,
    // so the objects and the marks are brought up to date below.
    if (tryMode) return;
    syncBoard();
    _checkSolution();
}

void PuzzleController::FixTry() {
    _board.FixTry();
    _tryMode = false;
    // Fixed and tentative counts are copied separately, so the line objects and the numbers both
    // learn which strands now count as fixed.
    syncBoard();
    boardChanged();
}

void PuzzleController::RestartPuzzle() {
    // The lines go, and with them the history: a restart is a fresh start, not a step.
    _board.Restart();
    syncBoard();
    boardChanged();
    // With the lines gone this mainly clears old error marks, because the check begins by hiding
    // them.
    _checkSolution();
}

bool PuzzleController::Undo() {
    // Once the solution has been announced, history is closed even though _solved is still false
    // until the dialog ends the puzzle. The board is asked last, so a refused call does not move
    // its history.
    if (_solved || _completed || !_board.Undo()) return false;
    // The step just taken back is now the newest one that can be redone, so it is read from there;
    // Redo does the same with the undo list.
    historyStepped(_board.RedoSteps().back(), true);
    return true;
}

bool PuzzleController::Redo() {
    if (_solved || _completed || !_board.Redo()) return false;
    historyStepped(_board.UndoSteps().back(), false);
    return true;
}

void PuzzleController::historyStepped(const BoardStep& step, bool undone) {
    // A hint on its way was found for the board before this step; it fades out unapplied.
    if (_showingHint) {
        for (const auto& child : Owner().Children()) {
            if (auto* flight = child->Get<HintCreature>(); flight && !child->IsDestroyed()) flight->Drop();
        }
    }
    // A step can lead back into or out of try mode, so the flag is taken from the board again.
    _tryMode = _board.TryMode();
    int before = 0;
    int after = 0;
    for (const BoardLineChange& c : step.lines) {
        // Fixed and tentative strands are added up over all lines of the step, so a hint that set
        // several lines makes one sound.
        before += c.countBefore + c.tryBefore;
        after += c.countAfter + c.tryAfter;
    }
    syncBoard();
    // Strands that come back sound as drawn ones, strands that go as removed ones.
    const bool fewer = undone ? before < after : after < before;
    // A step that drew a second strand has before = 1 and after = 2: undoing it leaves fewer and
    // plays the off sound, redoing it plays the on sound. Equal totals, as when strands only
    // change from tentative to fixed, also play the on sound.
    if (fewer) {
        _soundEffectController->PlayLineOff();
    } else {
        _soundEffectController->PlayLineOn();
    }
    boardChanged();
    _checkSolution();
}

// Gives up the current puzzle along with its kept board. Unlike CloseSolvedPuzzle it destroys the
// numbers too, instead of letting them leave by themselves.
void PuzzleController::DestroyPuzzle() {
    _solved = true;
    // A closed puzzle starts afresh next time.
    _boardDirty = false;
    if (_progressController) _progressController->KeepBoard(std::nullopt);
    // Sent while the lines and numbers are still held, so a listener that runs during the
    // broadcast finds the board whole.
    _mediationController->Broadcast(MediationController::TOPIC_PUZZLE_CLOSED);
    destroyLines();
    for (NumberController* number : _numbers) GetScene().Destroy(number->Owner());
    // The objects go at the end of the frame; forget them now so nothing reaches a destroyed one.
    _numbers.clear();
    _numberMap = NumberMap{};
    _board = lumkin::Board{};
    _solutionFinder.Clear();
}

BoardLineMap PuzzleController::SolverLineMap() const {
    return _board.SolverLineMap();
}

}  // namespace lumkin
