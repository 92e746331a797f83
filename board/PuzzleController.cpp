#include "board/PuzzleController.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "assist/HintLumkinController.h"
#include "assist/IntersectingLineHintController.h"
#include "platform/Assert.h"
#include "board/HintRequest.h"
#include "board/LineController.h"
#include "board/NumberController.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"
#include "sound/SoundEffectController.h"

namespace lumkin {

namespace {

bool samePosition(Vec2 a, Vec2 b) { return (a - b).SqrLength() < 1e-10f; }

Vec2 gridPosition(const NumberController& number) { return {float(number.x), float(number.y)}; }

int32_t whole(float value) { return static_cast<int32_t>(PuzzleController::RoundHalfEven(value)); }

}  // namespace

float PuzzleController::RoundHalfEven(float value) {
    // nearbyint follows the default rounding mode, which rounds halves to even.
    return std::nearbyint(value);
}

void PuzzleController::Start() {
    _solved = true;
    _camera = &Svc().camera;
    _soundEffectController = GetScene().FindController<SoundEffectController>("Audio");
    _mediationController = GetScene().FindController<MediationController>("State");
    _progressController = GetScene().FindController<ProgressController>("State");

    _numberTemplate = GetScene().LoadTemplate("Prefabs/Number");
    _lineTemplate = GetScene().LoadTemplate("Prefabs/Line");
    _hintLumkinTemplate = GetScene().LoadTemplate("Prefabs/HintLumkin");
    _intersectingLineHintTemplate = GetScene().LoadTemplate("Prefabs/IntersectingLineHint");

    if (_mediationController) {
        _mediationController->Subscribe(MediationController::TOPIC_HINT_FINISHED, *this, [this] { _hintFinished(); });
    }

    GetScene().SetDumpSection("board", *this, [this] {
        // The numbers on screen, in creation order: after a finished puzzle the board has let go of
        // them, but they stay until their lumkins have flown off.
        nlohmann::json numbers = nlohmann::json::array();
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
        return nlohmann::json{{"solved", _solved},
                              {"tryMode", _tryMode},
                              {"showingHint", _showingHint},
                              {"width", _puzzle.width},
                              {"height", _puzzle.height},
                              {"numbers", std::move(numbers)},
                              {"lines", std::move(lines)}};
    });
}

std::string PuzzleController::levelName() const {
    return Localization::Format("{0}-{1}", {_progressController->SelectedWorld(),
                                            std::to_string(_progressController->SelectedPuzzle() + 1)});
}

void PuzzleController::LoadPuzzle(Puzzle puzzle) {
    if (_progressController) {
        const bool tutorial = _progressController->SelectedWorld() == PuzzleCollectionController::WORLD_MEADOW;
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

    if (_mediationController) _mediationController->Broadcast(MediationController::TOPIC_PUZZLE_STARTED);

    fitToScreen();
    AddNumbers();
    CalculateAdjacentNumbers();
    _boardDirty = false;
    restoreBoard();

    if (_soundEffectController) _soundEffectController->PlayLevelStart();
}

void PuzzleController::Update() {
    // At most one save a second while the player draws.
    if (_boardDirty && !_solved && Svc().time.UnscaledTime() - _boardKeptAt >= 1.0) keepBoard();
    if (_numbers.empty()) return;
    if (_camera->screenWidth == _fittedWidth && _camera->screenHeight == _fittedHeight &&
        _camera->safeArea == _fittedSafeArea) {
        return;
    }
    const Transform& board = Owner().transform;
    const Vec3 oldPosition = board.Position();
    const float oldScale = board.localScale.x;
    fitToScreen();
    if (oldScale <= 0.0f) return;
    const Vec3 newPosition = board.Position();
    const float ratio = board.localScale.x / oldScale;
    auto remap = [&](Vec3 world) {
        const Vec3 moved = newPosition + (world - oldPosition) * ratio;
        return Vec3{moved.x, moved.y, world.z};
    };
    for (NumberController* number : _numbers) number->BoardRefitted(remap);
}

void PuzzleController::fitToScreen() {
    _fittedWidth = _camera->screenWidth;
    _fittedHeight = _camera->screenHeight;
    _fittedSafeArea = _camera->safeArea;
    const float h = _camera->orthographicSize;
    const float a = _camera->Aspect();
    const float H = float(_camera->screenHeight);
    const float Sh = _camera->safeArea.height;
    const float Sy = _camera->safeArea.y;
    // The world height kept free at the top of the safe area for the in-puzzle menu bar.
    float M = 0.0f;
    if (const SceneObject* menu = GetScene().Find("PuzzleMenu")) M = 100.0f * menu->transform.localScale.y;
    const float W = float(_puzzle.width);
    const float G = float(_puzzle.height);
    const float A = 2.0f * h * Sh / H - M;

    if ((W + 0.5f) / G < (2.0f * h * a) / A) {
        _puzzleScale = A / G;
    } else {
        _puzzleScale = 2.0f * h / (W + 0.5f) * a;
    }

    const float s = _puzzleScale;
    Transform& board = Owner().transform;
    board.SetPosition({-s * (W * 0.5f - 0.5f),
                       (2.0f * h * Sy / H - M - 2.0f * h * (H - Sh - Sy) / H) * 0.5f - s * (G * 0.5f - 0.5f), 0.0f});
    board.localScale = {s, s, 0.0f};
}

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
    const auto* column = _numberMap.Find(x);
    if (!column) return nullptr;
    const auto* number = column->Find(y);
    return number ? *number : nullptr;
}

void PuzzleController::CalculateAdjacentNumbers() {
    const int32_t W = _puzzle.width;
    const int32_t G = _puzzle.height;
    for (const Point& p : _puzzle.points) {
        NumberController* number = numberAt(p.x, p.y);
        auto& slots = number->adjacentNumbers;
        for (int32_t x = p.x - 1; x >= 0 && !slots[Index(Direction::Left)]; --x) {
            slots[Index(Direction::Left)] = numberAt(x, p.y);
        }
        for (int32_t x = p.x + 1; x < W && !slots[Index(Direction::Right)]; ++x) {
            slots[Index(Direction::Right)] = numberAt(x, p.y);
        }
        for (int32_t y = p.y - 1; y >= 0 && !slots[Index(Direction::Bottom)]; --y) {
            slots[Index(Direction::Bottom)] = numberAt(p.x, y);
        }
        for (int32_t y = p.y + 1; y < G && !slots[Index(Direction::Top)]; ++y) {
            slots[Index(Direction::Top)] = numberAt(p.x, y);
        }
    }
}

NumberController* PuzzleController::GetNumberAt(float x, float y) const {
    const float rx = RoundHalfEven(x);
    const float ry = RoundHalfEven(y);
    if (auto* number = numberAt(int32_t(rx), int32_t(ry))) return number;
    const float dx = x - rx;
    const float dy = y - ry;
    float nx = rx;
    float ny = ry;
    if (dx + dy < 0.0f) {
        if (dx < dy) {
            nx = rx - 1.0f;
        } else {
            ny = ry - 1.0f;
        }
    } else if (dx > dy) {
        nx = rx + 1.0f;
    } else {
        ny = ry + 1.0f;
    }
    return numberAt(int32_t(nx), int32_t(ny));
}

LineController* PuzzleController::GetLineAt(Vec2 from, Vec2 to) const {
    const auto* column = _lineMap.Find(whole(from.x));
    if (!column) return nullptr;
    const auto* list = column->Find(whole(from.y));
    if (!list) return nullptr;
    for (LineController* line : *list) {
        if ((samePosition(line->From, from) && samePosition(line->To, to)) ||
            (samePosition(line->From, to) && samePosition(line->To, from))) {
            return line;
        }
    }
    return nullptr;
}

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
    return Direction::Left;
}

void PuzzleController::AddToLineMap(int32_t x, int32_t y, LineController* lineController) {
    _lineMap.GetOrAdd(x).GetOrAdd(y).push_back(lineController);
}

void PuzzleController::destroyLines() {
    // Each line is listed under both its ends; destroying an object twice is harmless.
    for (auto& [x, column] : _lineMap) {
        for (auto& [y, list] : column) {
            for (LineController* line : list) GetScene().Destroy(line->Owner());
        }
    }
    _lineMap = LineMap{};
}

void PuzzleController::removeLine(LineController* line) {
    GetScene().Destroy(line->Owner());
    for (Vec2 end : {line->From, line->To}) {
        if (auto* column = _lineMap.Find(whole(end.x))) {
            if (auto* list = column->Find(whole(end.y))) std::erase(*list, line);
        }
    }
}

LineController* PuzzleController::_getIntersectingLine(Vec3 from, Vec3 to) const {
    const Vec2 rf{RoundHalfEven(from.x), RoundHalfEven(from.y)};
    const Vec2 rt{RoundHalfEven(to.x), RoundHalfEven(to.y)};
    const bool vertical = from.x == to.x;
    for (const auto& [x, column] : _lineMap) {
        for (const auto& [y, list] : column) {
            for (LineController* line : list) {
                const Vec2 lf = line->From;
                const Vec2 lt = line->To;
                const bool lineVertical = lf.x == lt.x;
                if (vertical && !lineVertical) {
                    if (std::min(lf.x, lt.x) < rf.x && rf.x < std::max(lf.x, lt.x) &&
                        std::min(rf.y, rt.y) < lf.y && lf.y < std::max(rf.y, rt.y)) {
                        return line;
                    }
                } else if (!vertical && lineVertical) {
                    if (std::min(lf.y, lt.y) < rf.y && rf.y < std::max(lf.y, lt.y) &&
                        std::min(rf.x, rt.x) < lf.x && lf.x < std::max(rf.x, rt.x)) {
                        return line;
                    }
                }
            }
        }
    }
    return nullptr;
}

void PuzzleController::AddLine(Vec2 from, Vec2 to) {
    if (LineController* crossed = _getIntersectingLine(Vec3(from), Vec3(to))) {
        if (_intersectingLineHintTemplate) {
            SceneObject& hint = GetScene().Instantiate(*_intersectingLineHintTemplate, &Owner());
            if (auto* warning = hint.Get<IntersectingLineHintController>()) {
                warning->From = from;
                warning->To = to;
                warning->IntersectingLine = crossed;
            }
        }
        return;
    }

    from = {RoundHalfEven(from.x), RoundHalfEven(from.y)};
    to = {RoundHalfEven(to.x), RoundHalfEven(to.y)};
    const Direction d = GetDirection(Vec3(from), Vec3(to));
    const Direction e = GetOppositeDirection(d);
    NumberController* a = numberAt(whole(from.x), whole(from.y));
    NumberController* b = numberAt(whole(to.x), whole(to.y));
    LUMKIN_ASSERT(a && b && a->adjacentNumbers[Index(d)] == b, "a line joins two neighbouring numbers");

    const int k = a->GetAdjacentLineCount(d);
    const bool room = a->AdjacentLineCount() < a->n && b->AdjacentLineCount() < b->n;
    int v = 0;

    if (k == 0) {
        if (!room) return;
        SceneObject& object = GetScene().Instantiate(*_lineTemplate, &Owner());
        auto* line = object.Get<LineController>();
        line->From = from;
        line->To = to;
        if (_tryMode) {
            line->TryCount = 1;
        } else {
            line->Count = 1;
        }
        AddToLineMap(whole(from.x), whole(from.y), line);
        AddToLineMap(whole(to.x), whole(to.y), line);
        if (_soundEffectController) _soundEffectController->PlayLineOn();
        v = 1;
    } else {
        LineController* line = GetLineAt(from, to);
        LUMKIN_ASSERT(line != nullptr, "every strand counter has its line record");
        if (k == 1 && room) {
            if (_tryMode) {
                v = ++line->TryCount;
            } else {
                v = ++line->Count;
            }
            if (_soundEffectController) _soundEffectController->PlayLineOn();
        } else if (!_tryMode || line->TryCount == k) {
            removeLine(line);
            if (_soundEffectController) _soundEffectController->PlayLineOff();
        } else if (line->Count == 1 && line->TryCount == 1) {
            line->TryCount = 0;
            if (_soundEffectController) _soundEffectController->PlayLineOff();
        }
    }

    if (_tryMode) {
        a->SetAdjacentTryLineCount(d, v);
        b->SetAdjacentTryLineCount(e, v);
    } else {
        a->SetAdjacentLineCount(d, v);
        b->SetAdjacentLineCount(e, v);
    }
    boardChanged();
    _checkSolution();
}

void PuzzleController::_checkSolution() {
    _hideErrors();
    std::vector<NumberController*> remaining = _numbers;
    std::vector<NumberController*> group;
    std::vector<LineController*> groupLines;
    std::vector<NumberController*> queue;
    auto contains = [](const auto& list, const auto* item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };

    while (!remaining.empty()) {
        queue = {remaining.front()};
        group.clear();
        groupLines.clear();
        while (!queue.empty()) {
            NumberController* c = queue.front();
            queue.erase(queue.begin());
            group.push_back(c);
            for (int i = 0; i < kDirectionCount; ++i) {
                const auto d = static_cast<Direction>(i);
                if (c->GetAdjacentLineCount(d) == 0) continue;
                NumberController* o = c->adjacentNumbers[i];
                if (!o) continue;
                if (!contains(group, o) && !contains(queue, o)) queue.push_back(o);
                const Vec2 target = gridPosition(*o);
                if (const auto* column = _lineMap.Find(c->x)) {
                    if (const auto* list = column->Find(c->y)) {
                        for (LineController* line : *list) {
                            if (samePosition(line->From, target) || samePosition(line->To, target)) {
                                if (!contains(groupLines, line)) groupLines.push_back(line);
                                break;
                            }
                        }
                    }
                }
            }
        }

        bool allSatisfied = true;
        for (const NumberController* g : group) {
            std::erase_if(remaining, [g](const NumberController* r) { return r->x == g->x && r->y == g->y; });
            allSatisfied = allSatisfied && g->isSatisfied;
        }
        if (!allSatisfied) continue;

        if (group.size() < _numbers.size()) {
            _markIsolatedGroup(group, groupLines);
            return;
        }

        if (_completed) return;
        _completed = true;
        if (_progressController) {
            if (_progressController->SelectedWorld() == PuzzleCollectionController::WORLD_MEADOW) {
                const int puzzle = _progressController->SelectedPuzzle();
                // The tutorial is complete with the last puzzle of its world, however many it has.
                const auto* collection = Owner().Get<PuzzleCollectionController>();
                const int last = collection ? collection->GetPuzzleCount(PuzzleCollectionController::WORLD_MEADOW) - 1 : 9;
                if (puzzle == last) {
                    Svc().analytics.Send("tutorial_complete");
                } else {
                    Svc().analytics.Send("tutorial_step", {{"step", puzzle + 1}});
                }
            } else {
                Svc().analytics.Send("level_complete", {{"level", levelName()}});
            }
        }
        if (_soundEffectController) _soundEffectController->PlayLevelComplete();
        if (_mediationController) {
            _mediationController->Broadcast(MediationController::TOPIC_LEVEL_COMPLETED_DIALOG_OPENED);
        }
    }
}

void PuzzleController::_markIsolatedGroup(const std::vector<NumberController*>& numberControllers,
                                          const std::vector<LineController*>& lineControllers) {
    for (NumberController* number : numberControllers) number->Error = true;
    for (LineController* line : lineControllers) line->Error = true;
}

void PuzzleController::_hideErrors() {
    for (NumberController* number : _numbers) number->Error = false;
    for (auto& [x, column] : _lineMap) {
        for (auto& [y, list] : column) {
            for (LineController* line : list) line->Error = false;
        }
    }
}

void PuzzleController::_hintFinished() { _showingHint = false; }

void PuzzleController::showHintMessage(const LocalizedString& message) {
    if (_mediationController) {
        _mediationController->Broadcast(MediationController::TOPIC_ALERT_DIALOG_OPENED, message.Get(Svc().strings));
    }
}

void PuzzleController::GetHint() {
    if (_showingHint || _solved) return;
    if (_tryMode) {
        showHintMessage(HintUnavailableInTryModeString);
        return;
    }
    const std::vector<SolverPoint> points = ToSolverPoints(_puzzle.points);
    const BoardLineMap board = SolverLineMap();
    const HintAnswer answer = AskSolver(points, &board);
    // A puzzle the solver cannot model (an island without a neighbour) gets the could-not-find
    // message, not a crash.
    if (!answer.failed && answer.err) {
        // Without the empty board's solution (its search gave up) there is nothing to mark against.
        const HintAnswer empty = AskSolver(points, nullptr);
        if (empty.failed) {
            showHintMessage(HintUnavailableCouldNotFindString);
            return;
        }
        _markIncorrectLines(empty.solution);
        showHintMessage(HintUnavailableErrorInPuzzleString);
        return;
    }
    if (!answer.failed && answer.hint && _hintLumkinTemplate) {
        _showingHint = true;
        SceneObject& creature = GetScene().Instantiate(*_hintLumkinTemplate, &Owner());
        if (auto* flight = creature.Get<HintLumkinController>()) flight->Hint = *answer.hint;
        return;
    }
    showHintMessage(HintUnavailableCouldNotFindString);
}

bool PuzzleController::hintLineFits(NumberController* a, NumberController* b, Vec2 from, Vec2 to, int count) const {
    if (!a || !b || count < 1 || count > 2) return false;
    const Direction d = GetDirection(Vec3(from), Vec3(to));
    if (a->adjacentNumbers[Index(d)] != b) return false;
    const LineController* line = GetLineAt(from, to);
    if (!line && _getIntersectingLine(Vec3(from), Vec3(to))) return false;
    const int fixedNow = line ? line->Count : 0;
    const int tentative = line ? line->TryCount : 0;
    if (count + tentative > 2) return false;
    return a->AdjacentLineCount() - fixedNow + count <= a->n && b->AdjacentLineCount() - fixedNow + count <= b->n;
}

void PuzzleController::ApplyHint(const Hint& hint) {
    if (_solved) return;
    for (const Line& l : hint.Lines) {
        const Vec2 from{float(l.Coordinate1.X), float(l.Coordinate1.Y)};
        const Vec2 to{float(l.Coordinate2.X), float(l.Coordinate2.Y)};
        const Direction d = GetDirection(Vec3(from), Vec3(to));
        const Direction e = GetOppositeDirection(d);
        NumberController* a = numberAt(l.Coordinate1.X, l.Coordinate1.Y);
        NumberController* b = numberAt(l.Coordinate2.X, l.Coordinate2.Y);
        if (!hintLineFits(a, b, from, to, l.Count)) continue;
        if (a->GetAdjacentLineCount(d) > 0) {
            if (LineController* line = GetLineAt(from, to)) line->Count = l.Count;
        } else {
            SceneObject& object = GetScene().Instantiate(*_lineTemplate, &Owner());
            auto* line = object.Get<LineController>();
            line->From = from;
            line->To = to;
            line->Count = l.Count;
            AddToLineMap(l.Coordinate1.X, l.Coordinate1.Y, line);
            AddToLineMap(l.Coordinate2.X, l.Coordinate2.Y, line);
        }
        a->SetAdjacentLineCount(d, l.Count);
        b->SetAdjacentLineCount(e, l.Count);
        boardChanged();
        _checkSolution();
    }
}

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
        const auto* column = _lineMap.Find(s.Coordinate1.X);
        const auto* list = column ? column->Find(s.Coordinate1.Y) : nullptr;
        if (!list) continue;
        const Vec2 c1{float(s.Coordinate1.X), float(s.Coordinate1.Y)};
        const Vec2 c2{float(s.Coordinate2.X), float(s.Coordinate2.Y)};
        for (LineController* line : *list) {
            const bool same = (line->From == c1 && line->To == c2) || (line->From == c2 && line->To == c1);
            if (!same) continue;
            std::erase(placed, line);
            if (s.Count < line->Count) line->Error = true;
            break;
        }
    }
    for (LineController* line : placed) line->Error = true;
}

void PuzzleController::KeepBoardNow() {
    if (_boardDirty && !_solved) keepBoard();
}

void PuzzleController::keepBoard() {
    _boardDirty = false;
    _boardKeptAt = Svc().time.UnscaledTime();
    if (!_progressController) return;
    SavedBoard board;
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
    _progressController->KeepBoard(std::move(board));
}

void PuzzleController::restoreBoard() {
    if (!_progressController) return;
    const auto& kept = _progressController->Board();
    if (!kept) return;
    if (kept->world != _progressController->SelectedWorld() || kept->puzzle != _progressController->SelectedPuzzle()) {
        return;  // another puzzle's; it goes when this one is kept or closed
    }
    // Check everything before laying anything: a board that does not fit this puzzle (another archive,
    // a hand-edited file) is dropped whole, without a word; the progress itself stays.
    std::map<NumberController*, int> strands;
    std::vector<std::pair<Vec2, Vec2>> laid;
    auto crosses = [&](Vec2 a, Vec2 b) {
        for (const auto& [c, d] : laid) {
            const bool vertical = a.x == b.x, otherVertical = c.x == d.x;
            if (vertical == otherVertical) continue;
            const auto [v0, v1] = vertical ? std::pair{a, b} : std::pair{c, d};
            const auto [h0, h1] = vertical ? std::pair{c, d} : std::pair{a, b};
            if (std::min(h0.x, h1.x) < v0.x && v0.x < std::max(h0.x, h1.x) && std::min(v0.y, v1.y) < h0.y &&
                h0.y < std::max(v0.y, v1.y)) {
                return true;
            }
        }
        return false;
    };
    bool fits = true;
    for (const auto& l : kept->lines) {
        NumberController* a = numberAt(l.x1, l.y1);
        NumberController* b = numberAt(l.x2, l.y2);
        const Vec2 from{float(l.x1), float(l.y1)}, to{float(l.x2), float(l.y2)};
        const int total = l.count + l.tryCount;
        fits = a && b && a != b && a->adjacentNumbers[Index(GetDirection(Vec3(from), Vec3(to)))] == b && l.count >= 0 &&
               l.tryCount >= 0 && total >= 1 && total <= 2 && (l.tryCount == 0 || kept->tryMode);
        for (const auto& [c, d] : laid) {
            fits = fits && !((c == from && d == to) || (c == to && d == from));
        }
        fits = fits && !crosses(from, to);
        if (!fits) break;
        strands[a] += total;
        strands[b] += total;
        fits = strands[a] <= a->n && strands[b] <= b->n;
        if (!fits) break;
        laid.emplace_back(from, to);
    }
    if (!fits) {
        _progressController->KeepBoard(std::nullopt);
        return;
    }
    _tryMode = kept->tryMode;
    for (const auto& l : kept->lines) {
        const Vec2 from{float(l.x1), float(l.y1)}, to{float(l.x2), float(l.y2)};
        const Direction d = GetDirection(Vec3(from), Vec3(to));
        NumberController* a = numberAt(l.x1, l.y1);
        NumberController* b = numberAt(l.x2, l.y2);
        SceneObject& object = GetScene().Instantiate(*_lineTemplate, &Owner());
        auto* line = object.Get<LineController>();
        line->From = from;
        line->To = to;
        line->Count = l.count;
        line->TryCount = l.tryCount;
        AddToLineMap(l.x1, l.y1, line);
        AddToLineMap(l.x2, l.y2, line);
        a->SetAdjacentLineCount(d, l.count);
        b->SetAdjacentLineCount(GetOppositeDirection(d), l.count);
        a->SetAdjacentTryLineCount(d, l.tryCount);
        b->SetAdjacentTryLineCount(GetOppositeDirection(d), l.tryCount);
    }
    _checkSolution();
}

void PuzzleController::CloseSolvedPuzzle() {
    if (_mediationController) _mediationController->Broadcast(MediationController::TOPIC_PUZZLE_SOLVED);
    _solved = true;
    // The numbers leave on their own once their creatures have flown off. The board forgets them and
    // the lines now, so that it never holds a controller whose object is gone.
    destroyLines();
    _numbers.clear();
    _numberMap = NumberMap{};
}

void PuzzleController::SetTryMode(bool tryMode) {
    _tryMode = tryMode;
    boardChanged();
    if (tryMode) return;

    for (NumberController* number : _numbers) number->ClearTryLines();
    for (auto& [x, column] : _lineMap) {
        for (auto& [y, list] : column) {
            // Backwards, so that a line can leave the list being walked.
            for (size_t i = list.size(); i-- > 0;) {
                if (i >= list.size()) continue;
                LineController* line = list[i];
                if (line->Count > 0) {
                    line->TryCount = 0;
                } else {
                    removeLine(line);
                }
            }
        }
    }
    _checkSolution();
}

void PuzzleController::FixTry() {
    for (NumberController* number : _numbers) number->FixTryLines();
    for (auto& [x, column] : _lineMap) {
        for (auto& [y, list] : column) {
            for (LineController* line : list) {
                line->Count += line->TryCount;
                line->TryCount = 0;
            }
        }
    }
    _tryMode = false;
    boardChanged();
}

void PuzzleController::RestartPuzzle() {
    destroyLines();
    boardChanged();
    for (NumberController* number : _numbers) {
        for (Direction d : {Direction::Left, Direction::Top, Direction::Bottom, Direction::Right}) {
            number->SetAdjacentLineCount(d, 0);
        }
        number->ClearTryLines();
    }
    _checkSolution();
}

void PuzzleController::DestroyPuzzle() {
    _solved = true;
    // A closed puzzle starts afresh next time.
    _boardDirty = false;
    if (_progressController) _progressController->KeepBoard(std::nullopt);
    if (_mediationController) _mediationController->Broadcast(MediationController::TOPIC_PUZZLE_CLOSED);
    destroyLines();
    for (NumberController* number : _numbers) GetScene().Destroy(number->Owner());
    // The objects go at the end of the frame; forget them now so nothing reaches a destroyed one.
    _numbers.clear();
    _numberMap = NumberMap{};
}

BoardLineMap PuzzleController::SolverLineMap() const {
    BoardLineMap out;
    for (const auto& [x, column] : _lineMap) {
        for (const auto& [y, list] : column) {
            for (const LineController* line : list) {
                out.Add(x, y, BoardLine{{line->From.x, line->From.y}, {line->To.x, line->To.y}, line->Count});
            }
        }
    }
    return out;
}

}  // namespace lumkin
