/*
 * Plays a game with random but repeatable input and compares its state with rules worked out
 * independently here. Run takes one queued frame of input per step, writes it to the game's Input,
 * advances the game and then runs the checks; when the queue is used up, pickAction draws a
 * weighted action whose act method queues the next gesture. The choices come from the one seeded
 * engine, so adding, removing or reordering a draw changes what a seed plays from there on. The
 * checks report through find, which counts each finding and keeps each text once. RunSoak wraps
 * all this with a game, a data folder and an exit status.
 */
#include "app/Soak.h"

#include <unistd.h>
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>

#include "app/DragCommand.h"
#include "board/HintRequest.h"
#include "board/LineController.h"
#include "board/NumberController.h"
#include "board/PuzzleController.h"
#include "menus/DailyController.h"
#include "platform/Ui.h"
#include "platform/UiLayout.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"
#include "solver/SolverInput.h"

namespace lumkin {

namespace {

constexpr float kStep = 1.0f / 60.0f;
// A dialog open this long while buttons, taps and the back key keep coming is one nobody can close.
constexpr long long kStuckDialogFrames = 60 * 60;
// Findings are written down in full this many times; after that only counted.
constexpr size_t kFindingsKept = 40;

struct Size {
    int width, height;
};
// Phones upright and turned, a tablet, and a small window.
constexpr Size kScreens[] = {{540, 960}, {960, 540}, {1080, 2340}, {2048, 1536}, {320, 480}};

// Only a vertical and a horizontal line can cross here; two lines of the same orientation return
// false. The comparisons are strict, so lines that merely share an end do not count. A line from
// (0,1) to (4,1) crosses one from (2,0) to (2,3), since 0 < 2 < 4 and 0 < 1 < 3, but not one
// standing at x = 4.
bool crosses(const LineController& a, const LineController& b) {
    const bool aVertical = a.From.x == a.To.x, bVertical = b.From.x == b.To.x;
    if (aVertical == bVertical) return false;
    const LineController& v = aVertical ? a : b;
    const LineController& h = aVertical ? b : a;
    return std::min(h.From.x, h.To.x) < v.From.x && v.From.x < std::max(h.From.x, h.To.x) &&
           std::min(v.From.y, v.To.y) < h.From.y && h.From.y < std::max(v.From.y, v.To.y);
}

// An inactive or destroyed object ends the descent, so its whole subtree is left out. Buttons
// covered by something else are still collected; actPressButton sorts those out with a hit test.
void collectButtons(SceneObject& object, std::vector<SceneObject*>& out) {
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    if (object.Get<UiButton>() && IsInteractable(object)) out.push_back(&object);
    for (const auto& child : object.Children()) collectButtons(*child, out);
}

}  // namespace

void SoakReport::Print(std::ostream& out) const {
    out << "soak: " << frames << " frames, " << puzzlesStarted << " puzzles started, " << puzzlesSolved << " solved\n";
    out << "actions:";
    for (const auto& [name, count] : actions) out << ' ' << name << ' ' << count;
    out << '\n';
    if (findingCount == 0) {
        out << "no findings\n";
        return;
    }
    out << findingCount << " findings (" << findings.size() << " kinds):\n";
    for (const auto& f : findings) out << "  " << f << '\n';
}

// Holds the worker's puzzle of the day until the soak lets it go.
struct Soak::DailyGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;

    void set(bool value) {
        {
            // The lock ends with the inner block, before the notify, so a woken thread can take
            // the mutex at once.
            std::lock_guard lock(mutex);
            open = value;
        }
        changed.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex);
        // The predicate lets a wait on an already open gate return at once and sends a spurious
        // wake-up back to sleep.
        changed.wait(lock, [this] { return open; });
    }
};

Soak::Soak(Game& game, uint64_t seed) : _game(game), _rng(seed) {
    // Levels already completed in the loaded progress become the first baseline, so checkProgress
    // can notice their loss from the first frame on.
    if (auto* progress = _game.scene->FindController<ProgressController>("State")) {
        for (const auto& [world, levels] : progress->CurrentProgress().completedLevels) {
            _solved[world] = {levels.begin(), levels.end()};
        }
    }
    if (auto* bus = _game.scene->FindController<MediationController>("State")) {
        using M = MediationController;
        for (std::string_view topic :
             {M::TOPIC_ALERT_DIALOG_CLOSED, M::TOPIC_CONFIRMATION_YES, M::TOPIC_CONFIRMATION_NO,
              M::TOPIC_TUTORIAL_MENU_CLOSED, M::TOPIC_LEVEL_COMPLETED_DIALOG_CLOSED}) {
            // The listener holds its own share of the counter, not a pointer to the soak, so a
            // message that arrives after the soak is gone still has a valid counter to raise.
            bus->Subscribe(topic, NoDataListener([closes = _dialogCloses] { ++*closes; }));
        }
    }
    if (auto* daily = _game.scene->FindController<DailyController>("State")) {
        // One day for every run, whatever the clock says: the day decides the puzzle of the day.
        if (_game.services.app.todayOverride.empty()) _game.services.app.todayOverride = "2026-12-26";
        // The maker below shares ownership of the gate, because a worker may still be waiting on
        // it while the soak is being destroyed.
        _dailyGate = std::make_shared<DailyGate>();
        daily->SetMaker([gate = _dailyGate](const CalendarDate& date) {
            // The puzzle is made before the wait, so the gate holds back only the moment of
            // delivery and not the work itself.
            Puzzle puzzle = MakeDailyPuzzle(date);
            gate->wait();
            return puzzle;
        });
    }
}

Soak::~Soak() {
    // The game may outlive the soak and join its worker: nothing is held back any more.
    if (_dailyGate) _dailyGate->set(true);
}

// Runs once per frame, before the game steps. While a puzzle is being made it draws a release
// frame once and then waits for it; _dailyReleaseAt is -1 while nothing is scheduled. Counting in
// frames instead of time is what makes the delivery independent of the machine's speed.
void Soak::releaseDaily() {
    auto* daily = _game.scene->FindController<DailyController>("State");
    if (!daily || !_dailyGate || !daily->Making() || daily->Held()) {
        _dailyReleaseAt = -1;
        return;
    }
    // As soon as a fast machine makes it, or as late as a slow phone does, when the player may have
    // gone on to other things.
    if (_dailyReleaseAt < 0) _dailyReleaseAt = _report.frames + (pick(0, 1) == 0 ? pick(1, 120) : pick(120, 3000));
    if (_report.frames < _dailyReleaseAt) return;
    // The gate has to open before the making is finished, since the worker cannot hand over its
    // puzzle while it waits there. Closing it again afterwards holds back the next puzzle.
    _dailyGate->set(true);
    daily->FinishMaking();
    _dailyGate->set(false);
}

// The queue, the position in it and the random engine carry over between calls, so a run split
// into chunks goes on in the middle of a gesture as if it had not been split.
const SoakReport& Soak::Run(long long frames) {
    for (long long f = 0; f < frames; ++f) {
        // pickAction queues at least the closing pause, so there is a frame to read at _next after
        // a refill.
        if (_next >= _queue.size()) {
            _queue.clear();
            _next = 0;
            pickAction();
        }
        Frame frame = _queue[_next];
        // A wait is spent before the frame's own input: the stored count goes down while empty
        // frames are played, and _next stays put. A frame with wait 3 takes four steps, three
        // empty ones and then itself.
        if (frame.wait > 0) {
            --_queue[_next].wait;
            frame = Frame{};
        } else {
            ++_next;
        }
        play(frame);

        auto* board = _game.scene->FindController<PuzzleController>("Puzzle");
        auto* dialogs = _game.scene->FindController<DialogStateController>("State");
        const bool dialogBefore = dialogs && dialogs->IsDialogOpen();
        // Only a frame that starts under a dialog can show input reaching the board through it.
        const LineSet before = dialogBefore ? lineSet() : LineSet{};
        const bool hintBefore = board && board->ShowingHint();
        releaseDaily();
        // Read right before the step, so a difference afterwards means that a dialog was answered
        // during this very frame.
        const long long closesBefore = *_dialogCloses;
        _game.Step(kStep);
        ++_report.frames;
        Check();
        checkDialogs(before, dialogBefore, hintBefore && *_dialogCloses != closesBefore);
    }
    return _report;
}

// Turns one queued frame into input state. A mouse move changes only the position, because the
// button stays held from the press until a release frame clears it. The finger is the touch with
// id 1.
void Soak::play(const Frame& frame) {
    Input& input = _game.services.input;
    if (frame.back) input.backPressed = true;
    if (frame.undo) input.undoPressed = true;
    if (frame.redo) input.redoPressed = true;
    switch (frame.pointer) {
        case 1:
            input.pointerPosition = frame.at;
            input.pointerHeld = true;
            input.pointerPressed = true;
            break;
        case 2:
            input.pointerPosition = frame.at;
            break;
        case 3:
            input.pointerPosition = frame.at;
            input.pointerHeld = false;
            input.pointerReleased = true;
            break;
        default:
            break;
    }
    if (frame.finger == 0) return;
    auto it = std::find_if(input.touches.begin(), input.touches.end(), [](const Touch& t) { return t.id == 1; });
    if (frame.finger == 1) {
        if (it != input.touches.end()) {
            // Put down again before the system saw the lift: the input layer's own way of keeping both.
            input.pendingTouches.push_back({1, TouchPhase::Began, frame.at});
        } else {
            input.touches.push_back({1, TouchPhase::Began, frame.at});
        }
        return;
    }
    // A move or lift with no finger down has nothing to act on and is dropped.
    if (it == input.touches.end()) return;
    it->position = frame.at;
    if (frame.finger == 3) {
        it->phase = TouchPhase::Ended;
    } else if (it->phase != TouchPhase::Began) {
        it->phase = TouchPhase::Moved;
    }
}

// Queues a press, evenly spaced moves and a release, one per frame. From (0,0) to (100,0) with 4
// moves, the moves land at x = 25, 50, 75 and 100, and the release repeats 100, six frames in all.
// With 0 moves the loop is skipped, so nothing is divided by zero and the release follows the
// press directly.
void Soak::gesture(Vec2 from, Vec2 to, int moves, bool finger) {
    auto frame = [finger](int phase, Vec2 at) {
        Frame f;
        (finger ? f.finger : f.pointer) = phase;
        f.at = at;
        return f;
    };
    _queue.push_back(frame(1, from));
    for (int k = 1; k <= moves; ++k) _queue.push_back(frame(2, from + (to - from) * (float(k) / float(moves))));
    _queue.push_back(frame(3, to));
}

Vec2 Soak::gridToScreen(float x, float y) const {
    return BoardPointOnScreen(_game, x, y);
}

Vec2 Soak::randomScreenPoint(bool farOff) {
    const Camera& camera = _game.services.camera;
    // The braces evaluate their parts from left to right, so x is drawn before y whatever the
    // compiler, and a seed gives the same point. The near range below reaches ten pixels past each
    // edge to try the border as well.
    if (farOff) return {float(pick(-100000, 100000)), float(pick(-100000, 100000))};
    return {std::uniform_real_distribution<float>(-10.0f, float(camera.screenWidth) + 10.0f)(_rng),
            std::uniform_real_distribution<float>(-10.0f, float(camera.screenHeight) + 10.0f)(_rng)};
}

// Draws one action by weight and fills the queue with its frames. Run calls it only with an empty
// queue, so the act methods can append without regard to earlier gestures.
void Soak::pickAction() {
    struct Action {
        const char* name;
        int weight;
        void (Soak::*act)();
    };
    static constexpr Action kActions[] = {
        {"tap-number", 12, &Soak::actTapNumber},
        {"drag-line", 22, &Soak::actDragToNeighbour},
        {"drag-anywhere", 8, &Soak::actDragAnywhere},
        {"tap-anywhere", 6, &Soak::actTapAnywhere},
        {"rapid-taps", 5, &Soak::actRapidTaps},
        {"button", 18, &Soak::actPressButton},
        {"solution-line", 12, &Soak::actSolutionLine},
        {"mixed-hands", 3, &Soak::actMixedHands},
        {"back-key", 4, nullptr},
        {"idle", 8, nullptr},
        {"turn-screen", 1, &Soak::actTurnScreen},
        {"undo-key", 3, nullptr},
        {"redo-key", 2, nullptr},
    };
    int total = 0;
    for (const auto& a : kActions) total += a.weight;
    // The weights add up to 104, so the roll is 0 to 103 and each entry takes a stretch as long as
    // its weight. A roll of 40 becomes 28 after tap-number and 6 after drag-line, which is below 8
    // and picks drag-anywhere. Changing a weight or the order of the table changes what a seed
    // plays.
    int roll = pick(0, total - 1);
    const Action* chosen = &kActions[0];
    for (const auto& a : kActions) {
        if (roll < a.weight) {
            chosen = &a;
            break;
        }
        roll -= a.weight;
    }
    const std::string name = chosen->name;
    // Entries without a method are handled here by name: the three keys queue a single frame
    // below, and idle is nothing but its pause.
    if (chosen->act) (this->*chosen->act)();
    if (name == "back-key" || name == "undo-key" || name == "redo-key") {
        Frame f;
        f.back = name == "back-key";
        f.undo = name == "undo-key";
        f.redo = name == "redo-key";
        _queue.push_back(f);
    }
    // Every action ends with a pause: none, a frame's worth, or long enough for animations to finish.
    Frame pause;
    const int kind = pick(0, 9);
    // Outside idle, four rolls in ten add no wait, four add 1 to 10 frames and two add 30 to 120.
    // The pause itself is a queued frame, so even without a wait one empty frame separates two
    // actions.
    pause.wait = name == "idle" ? pick(1, 240) : kind < 4 ? 0 : kind < 8 ? pick(1, 10) : pick(30, 120);
    _queue.push_back(pause);
    ++_report.actions[name];
}

void Soak::actTapNumber() {
    auto* board = _game.scene->FindController<PuzzleController>("Puzzle");
    // Without numbers on a board there is nothing to aim at, so the turn goes to a tap anywhere;
    // it is still counted under the name that was drawn.
    if (!board || board->Numbers().empty()) return actTapAnywhere();
    const NumberController* n = board->Numbers()[size_t(pick(0, int(board->Numbers().size()) - 1))];
    const Vec2 at = gridToScreen(float(n->x), float(n->y));
    gesture(at, at, 0, pick(0, 1) == 1);
}

void Soak::actDragToNeighbour() {
    auto* board = _game.scene->FindController<PuzzleController>("Puzzle");
    if (!board || board->Numbers().empty()) return actDragAnywhere();
    const NumberController* n = board->Numbers()[size_t(pick(0, int(board->Numbers().size()) - 1))];
    const NumberController* to = n->adjacentNumbers[size_t(pick(0, kDirectionCount - 1))];
    // In a direction without a neighbour the number becomes its own target, which makes a drag
    // that ends where it began.
    if (!to) to = n;
    // Now and then the drag overshoots or stops short, as a finger does.
    const float reach = std::uniform_real_distribution<float>(0.4f, 1.6f)(_rng);
    const Vec2 from = gridToScreen(float(n->x), float(n->y));
    // The reach scales the way to the neighbour. From x = 2 to a neighbour at x = 5, a reach of
    // 0.4 ends at 3.2 and one of 1.6 at 6.8; the other coordinate stays the same because the
    // difference is zero.
    const Vec2 end = gridToScreen(float(n->x) + float(to->x - n->x) * reach, float(n->y) + float(to->y - n->y) * reach);
    gesture(from, end, pick(1, 8), pick(0, 1) == 1);
}

void Soak::actDragAnywhere() {
    const bool fromBoard = pick(0, 1) == 1;
    auto* board = _game.scene->FindController<PuzzleController>("Puzzle");
    Vec2 from = randomScreenPoint(false);
    if (fromBoard && board && !board->Numbers().empty()) {
        const NumberController* n = board->Numbers()[size_t(pick(0, int(board->Numbers().size()) - 1))];
        from = gridToScreen(float(n->x), float(n->y));
    }
    // One drag in ten ends far outside the screen. With 0 moves the pointer jumps from the press
    // straight to the release point.
    gesture(from, randomScreenPoint(pick(0, 9) == 0), pick(0, 12), pick(0, 1) == 1);
}

void Soak::actTapAnywhere() {
    const Vec2 at = randomScreenPoint(pick(0, 19) == 0);
    gesture(at, at, 0, pick(0, 1) == 1);
}

void Soak::actRapidTaps() {
    // The same spot again and again, a frame apart, by mouse and finger in turn.
    const Vec2 at = pick(0, 1) ? randomScreenPoint(false) : gridToScreen(0, 0);
    const int taps = pick(3, 8);
    for (int i = 0; i < taps; ++i) gesture(at, at, 0, i % 2 == 1);
}

void Soak::actPressButton() {
    std::vector<SceneObject*> buttons;
    for (const auto& root : _game.scene->Roots()) collectButtons(*root, buttons);
    if (buttons.empty()) return actTapAnywhere();
    // Mostly the buttons a player can reach, now and then one that something covers (the cover takes
    // the press then).
    const bool coveredToo = pick(0, 4) == 0;
    std::vector<std::pair<SceneObject*, Vec2>> targets;
    for (SceneObject* button : buttons) {
        UiPlacement p;
        // A button that cannot be placed on the screen has no point to press and is passed over.
        if (!PlaceUi(*button, _game.services.camera, p)) continue;
        // Somewhere on the button, as a finger lands.
        const Vec2 at =
            CanvasToScreen(p, {p.rect.x + p.rect.width * std::uniform_real_distribution<float>(0.3f, 0.7f)(_rng),
                               p.rect.y + p.rect.height * std::uniform_real_distribution<float>(0.3f, 0.7f)(_rng)});
        // The hit test runs at the exact point to be pressed, so a button that is only partly
        // covered counts as reachable when that point is free. One time in five the test is
        // skipped and covered buttons are targets too.
        if (coveredToo || ButtonFor(UiHitTest(*_game.scene, _game.services.camera, at)) == button->Get<UiButton>()) {
            targets.emplace_back(button, at);
        }
    }
    if (targets.empty()) return actTapAnywhere();
    const Vec2 at = targets[size_t(pick(0, int(targets.size()) - 1))].second;
    gesture(at, at, pick(0, 1), pick(0, 1) == 1);
}

// Random drags alone would seldom finish a board, so this action works from the solver's answer:
// it compares each solution line with the strands on the board and drags some of those that
// differ. Without an unsolved board, or with no line missing, it falls back to a neighbour drag.
void Soak::actSolutionLine() {
    auto* board = _game.scene->FindController<PuzzleController>("Puzzle");
    if (!board || board->Numbers().empty() || board->Solved()) return actDragToNeighbour();
    const HintAnswer answer = AskSolver(ToSolverPoints(board->CurrentPuzzle().points), nullptr);
    // A line of the solution that the board does not hold yet, dragged as often as it lacks strands.
    std::vector<std::pair<const Line*, int>> missing;
    for (const Line& line : answer.solution) {
        const NumberController* a = board->GetNumberAt(float(line.Coordinate1.X), float(line.Coordinate1.Y));
        if (!a) continue;
        const Direction d =
            PuzzleController::GetDirection(Vec3(float(line.Coordinate1.X), float(line.Coordinate1.Y), 0),
                                           Vec3(float(line.Coordinate2.X), float(line.Coordinate2.Y), 0));
        const int have = a->GetAdjacentLineCount(d);
        // The count of drags relies on a drag taking a line through 0, 1, 2 and back to 0 strands.
        // With 2 strands where 1 is wanted, (1 - 2 + 3) % 3 gives 2 drags; with none where 2 are
        // wanted, it gives 2 as well.
        if (have != line.Count) missing.emplace_back(&line, (line.Count - have + 3) % 3);
    }
    if (missing.empty()) return actDragToNeighbour();
    // One to a few of them in a row, as a player who sees the way does.
    std::shuffle(missing.begin(), missing.end(), _rng);
    // The minimum keeps resize from growing the list, which would add entries with null lines.
    missing.resize(std::min(missing.size(), size_t(pick(1, 4))));
    for (const auto& [line, drags] : missing) {
        const Vec2 from = gridToScreen(float(line->Coordinate1.X), float(line->Coordinate1.Y));
        const Vec2 to = gridToScreen(float(line->Coordinate2.X), float(line->Coordinate2.Y));
        for (int i = 0; i < drags; ++i) gesture(from, to, 4, pick(0, 1) == 1);
    }
}

void Soak::actMixedHands() {
    // A mouse drag held towards a neighbour while a finger taps somewhere else.
    auto* board = _game.scene->FindController<PuzzleController>("Puzzle");
    if (!board || board->Numbers().empty()) return actTapAnywhere();
    const NumberController* n = board->Numbers()[size_t(pick(0, int(board->Numbers().size()) - 1))];
    const Vec2 from = gridToScreen(float(n->x), float(n->y));
    Frame down;
    down.pointer = 1;
    down.at = from;
    _queue.push_back(down);
    Frame move;
    move.pointer = 2;
    move.at = randomScreenPoint(false);
    _queue.push_back(move);
    const Vec2 tap = randomScreenPoint(false);
    // The tap sits between the mouse move and the mouse release, so the finger goes down and up
    // while the button is still held.
    gesture(tap, tap, 0, true);
    Frame up;
    up.pointer = 3;
    up.at = move.at;
    _queue.push_back(up);
}

void Soak::actTurnScreen() {
    const Size s = kScreens[size_t(pick(0, int(std::size(kScreens)) - 1))];
    // The size changes at once and not through a queued frame. That is sound because the queue is
    // empty when an action is picked: no waiting gesture holds points worked out for the old size.
    _game.services.camera.SetScreenSize(s.width, s.height);
}

// The frame and puzzle are added only to the kept text and not to the key in _seen, so the same
// finding on a later frame or another puzzle counts as a repeat. A text must therefore not contain
// values that change from frame to frame, or each would use up one of the kept places.
void Soak::find(const std::string& what) {
    ++_report.findingCount;
    if (_seen.insert(what).second && _report.findings.size() < kFindingsKept) {
        _report.findings.push_back("frame " + std::to_string(_report.frames) + " " + _puzzleInPlay + ": " + what);
    }
}

Soak::LineSet Soak::lineSet() const {
    LineSet set;
    auto* board = _game.scene->FindController<PuzzleController>("Puzzle");
    if (!board) return set;
    for (const auto& [x, column] : board->Lines()) {
        for (const auto& [y, list] : column) {
            for (const LineController* l : list) {
                // A line listed under both of its ends yields the same tuple twice, and the set
                // keeps it once. The strand counts are part of the tuple, so a change from one
                // strand to two shows up as a difference.
                set.emplace(int(l->From.x), int(l->From.y), int(l->To.x), int(l->To.y), l->Count, l->TryCount);
            }
        }
    }
    return set;
}

// Follows the start and end of play by whether the board has numbers, then checks the board and
// the progress. The puzzle's name is set before checkBoard runs, so that its findings carry the
// right one, and it stays after play ends.
void Soak::Check() {
    auto* board = _game.scene->FindController<PuzzleController>("Puzzle");
    auto* progress = _game.scene->FindController<ProgressController>("State");
    const bool inPlay = board && !board->Numbers().empty();
    if (inPlay) {
        if (!_inPlay) {
            _puzzleInPlay =
                progress ? progress->SelectedWorld() + " " + std::to_string(progress->SelectedPuzzle()) : "?";
            ++_report.puzzlesStarted;
            _wasCompleted = false;
        }
        // Counts the change from not completed to completed, so a solved board adds one and not
        // one per frame. If the board stops being completed and is completed again, that counts
        // once more.
        if (board->Completed() && !_wasCompleted) ++_report.puzzlesSolved;
        _wasCompleted = board->Completed();
        checkBoard(*board);
    }
    _inPlay = inPlay;
    checkProgress();
}

// Rebuilds the state from the lines in passes that feed each other: the distinct lines, then
// byPair to look a line up by its two numbers, then joined to walk from number to number, and last
// the groups. The board's own counters and flags are compared with these results. Check calls it
// only when there are numbers.
void Soak::checkBoard(const PuzzleController& board) {
    // Every line once under each end, joining neighbours, with one or two strands.
    std::vector<const LineController*> lines;
    std::map<const LineController*, int> listed;
    for (const auto& [x, column] : board.Lines()) {
        for (const auto& [y, list] : column) {
            for (const LineController* l : list) {
                // The first sighting adds the line to the distinct list; later ones only raise its
                // count, which has to end at 2, one for each end.
                if (++listed[l] == 1) lines.push_back(l);
                const bool atEnd =
                    (int(l->From.x) == x && int(l->From.y) == y) || (int(l->To.x) == x && int(l->To.y) == y);
                if (!atEnd) find("a line is listed at a point that is not one of its ends");
            }
        }
    }
    std::map<std::pair<const NumberController*, const NumberController*>, const LineController*> byPair;
    for (const LineController* l : lines) {
        if (listed[l] != 2) find("a line is not listed under both of its ends");
        const NumberController* a = board.GetNumberAt(l->From.x, l->From.y);
        const NumberController* b = board.GetNumberAt(l->To.x, l->To.y);
        if (!a || !b) {
            find("a line ends where there is no number");
            continue;
        }
        const Direction d = PuzzleController::GetDirection(Vec3(l->From), Vec3(l->To));
        if (a->adjacentNumbers[Index(d)] != b) find("a line joins two numbers that are not neighbours");
        // Fixed and tentative strands share the limit of two: 1+1 and 0+2 pass, while 0+0 and 2+1
        // are reported.
        if (l->Count < 0 || l->TryCount < 0 || l->Count + l->TryCount < 1 || l->Count + l->TryCount > 2) {
            find("a line holds " + std::to_string(l->Count) + "+" + std::to_string(l->TryCount) + " strands");
        }
        if (l->TryCount > 0 && !board.TryMode()) find("a tentative strand is left outside try mode");
        // The smaller pointer goes first, so a line gets the same key whichever way it was drawn.
        // The lookup further down orders its pair in the same way and would miss lines otherwise.
        auto key = a < b ? std::pair{a, b} : std::pair{b, a};
        if (!byPair.emplace(key, l).second) find("two lines join the same pair");
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        // Starting at i + 1 compares each pair of lines once and no line with itself.
        for (size_t j = i + 1; j < lines.size(); ++j) {
            if (crosses(*lines[i], *lines[j])) find("two lines cross");
        }
    }

    // Each number's counters equal the lines at it; satisfied and error flags follow from them.
    const auto& numbers = board.Numbers();
    std::map<const NumberController*, std::vector<const NumberController*>> joined;
    for (const NumberController* n : numbers) {
        for (int i = 0; i < kDirectionCount; ++i) {
            const NumberController* other = n->adjacentNumbers[size_t(i)];
            const LineController* l = nullptr;
            if (other) {
                auto it = byPair.find(n < other ? std::pair{n, other} : std::pair{other, n});
                if (it != byPair.end()) l = it->second;
            }
            const int fixed = l ? l->Count : 0, tentative = l ? l->TryCount : 0;
            const auto d = static_cast<Direction>(i);
            if (n->GetAdjacentFixedLineCount(d) != fixed || n->GetAdjacentTryLineCount(d) != tentative) {
                find("a number's strand counter differs from its line");
            }
            // The line is noted for this number only; the number at the other end adds its own
            // entry when its turn comes.
            if (l) joined[n].push_back(other);
        }
        if (n->AdjacentLineCount() > n->n) find("a number holds more strands than its value");
        if (n->isSatisfied != (n->AdjacentLineCount() == n->n)) find("a number's satisfied flag is wrong");
    }
    // Groups of numbers joined by lines.
    std::map<const NumberController*, int> group;
    std::vector<std::pair<int, bool>> groups;  // size, all satisfied
    // A flood fill from each number not yet in a group. Numbers are marked when they are pushed,
    // not when they are popped, so a loop of lines cannot put one on the stack twice.
    for (const NumberController* start : numbers) {
        if (group.count(start)) continue;
        const int id = int(groups.size());
        groups.push_back({0, true});
        std::vector<const NumberController*> stack{start};
        group[start] = id;
        while (!stack.empty()) {
            const NumberController* n = stack.back();
            stack.pop_back();
            ++groups[size_t(id)].first;
            // The group's flag starts as true and turns false for good at the first number that is
            // not satisfied.
            groups[size_t(id)].second = groups[size_t(id)].second && n->isSatisfied;
            for (const NumberController* o : joined[n]) {
                if (group.emplace(o, id).second) stack.push_back(o);
            }
        }
    }
    for (const NumberController* n : numbers) {
        const auto& [size, satisfied] = groups[size_t(group[n])];
        // The error flag is justified only where a group is fully satisfied yet smaller than the
        // board, such as 3 satisfied numbers of 10 joined to each other and to nothing else. The
        // test goes one way: a cut-off group without the flag is not reported.
        if (n->Error && !(satisfied && size < int(numbers.size()))) {
            find("a number is marked as a cut-off group but is not in one");
        }
    }
    // Solved means one single group that holds every number, all of them satisfied. The next two
    // lines compare this with the board's answer in both directions.
    const bool complete = groups.size() == 1 && groups[0].second;
    if (board.Completed() && !complete) find("the board counts as solved but is not");
    if (!board.Completed() && complete) find("a complete board is not taken as solved");
}

// Completed levels may only grow from one frame to the next, so the last seen sets are compared
// with the current ones and then replaced by them.
void Soak::checkProgress() {
    auto* progress = _game.scene->FindController<ProgressController>("State");
    auto* collection = _game.scene->FindController<PuzzleCollectionController>("Puzzle");
    if (!progress || !collection) return;
    const Progress& p = progress->CurrentProgress();
    std::map<std::string, std::set<int>> now;
    for (const auto& [world, levels] : p.completedLevels) now[world] = {levels.begin(), levels.end()};
    if (now.empty()) {
        _solved.clear();  // erased by the player in the options; anything else shows as a loss below
    }
    for (const auto& [world, levels] : _solved) {
        const auto& after = now[world];
        // std::includes needs sorted ranges, which the sets provide. With {1, 2, 5} before, {1, 2,
        // 5, 6} passes and {1, 2} is a loss. A world missing from the current progress gets an
        // empty set from now[world], so its levels show up as lost.
        if (!std::includes(after.begin(), after.end(), levels.begin(), levels.end())) {
            find("a solved puzzle of " + world + " was lost from the progress");
        }
    }
    // The current state becomes the baseline even after a loss, so one loss is found once and not
    // on each later frame.
    _solved = std::move(now);
    const int count = collection->GetPuzzleCount(p.selectedWorld);
    // Puzzles are numbered from 0, so a world of 10 allows 0 to 9.
    if (p.selectedPuzzle < 0 || p.selectedPuzzle >= count) find("the selected puzzle is outside its world");
}

void Soak::checkDialogs(const LineSet& before, bool dialogBefore, bool hintLanded) {
    auto* dialogs = _game.scene->FindController<DialogStateController>("State");
    const bool open = dialogs && dialogs->IsDialogOpen();
    // Input is not for the board while a dialog is open, nor does a hint land under one: a line
    // changed over a whole frame with one open reached the board through it. A hint in flight may
    // land once a dialog was answered, and its solve open the next one, all in one frame.
    if (dialogBefore && open && !hintLanded && lineSet() != before) find("a line changed under an open dialog");
    // One frame that ends without a dialog starts the count again. Only the open state is looked
    // at, so dialogs that follow each other without such a frame count as one stretch.
    _dialogOpenFrames = open ? _dialogOpenFrames + 1 : 0;
    // Equality and not "at least" makes this fire once per stretch, at its 3600th frame, which is
    // 60 seconds at kStep.
    if (_dialogOpenFrames == kStuckDialogFrames) {
        std::vector<SceneObject*> buttons;
        for (const auto& root : _game.scene->Roots()) collectButtons(*root, buttons);
        std::string names;
        for (SceneObject* b : buttons) names += (names.empty() ? "" : ", ") + b->Name();
        find("a dialog stayed open for a minute of taps and buttons (buttons: " + (names.empty() ? "none" : names) +
             ")");
    }
}

int RunSoak(GameOptions options, long long frames, std::ostream& out) {
    std::filesystem::path fresh;
    if (options.dataDir.empty()) {
        // The process id in the name keeps soaks that run at the same time apart. A folder left
        // over under the same id is cleared first, so the progress starts out empty.
        fresh = std::filesystem::temp_directory_path() / ("lumkin-soak-" + std::to_string(::getpid()));
        std::filesystem::remove_all(fresh);
        std::filesystem::create_directories(fresh);
        options.dataDir = fresh;
    }
    int status = 0;
    {
        Game game(options);
        game.Start();
        // Declared after the game and so destroyed before it: the soak's destructor opens the
        // gate, and only then does the game go down with its worker. The enclosing block ends both
        // before the data folder is removed.
        Soak soak(game, options.seed.value_or(1));
        // Progress lines now and then, so that a long run shows it is alive.
        constexpr long long kChunk = 100000;
        for (long long done = 0; done < frames; done += kChunk) {
            // The last chunk is cut to what is left: 250000 frames run as 100000, 100000 and
            // 50000.
            soak.Run(std::min(kChunk, frames - done));
            if (frames > kChunk) out << "soak: " << soak.Report().frames << " frames" << std::endl;
        }
        soak.Report().Print(out);
        status = soak.Report().findingCount == 0 ? 0 : 3;
    }
    if (!fresh.empty()) {
        // The overload with an error code does not throw when the removal fails, so the status of
        // the run still gets returned.
        std::error_code ec;
        std::filesystem::remove_all(fresh, ec);
    }
    return status;
}

}  // namespace lumkin
