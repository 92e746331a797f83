/*
 * Runs the puzzle editor screen: each edit goes to the PuzzleEditor, and changed() then throws
 * away the old verdict, grade and saved id and starts the checking anew. Update keeps polling
 * while the check or the grading is unfinished, and a Unique verdict starts the grading. Saving,
 * playing and sharing are open only to a puzzle found Unique. _ownId names the saved puzzle on the
 * grid and is empty when the grid is not saved. layout() draws the grid and refreshLabels() sets
 * the texts and buttons.
 */
#include "menus/EditorMenuController.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

#include <nlohmann/json.hpp>

#include "menus/DailyController.h"
#include "menus/MenuController.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "shell/MediationController.h"
#include "shell/ShareCode.h"
#include "tools/lumkin-gen/lib/Grading.h"

namespace lumkin {

namespace {

constexpr Color kIsland{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kEmptyPlace{1.0f, 1.0f, 1.0f, 0.3f};
constexpr Color kNumber{1.0f, 1.0f, 100.0f / 255.0f, 1.0f};
constexpr Color kDifference{1.0f, 0.35f, 0.3f, 0.9f};

// Bands of the hints' trials, as the puzzle of the day's weekdays use them: none is easy, a few
// medium, more hard.
std::string difficultyOf(const gen::Grade& grade) {
    // An unsolved grade gets no band, and refreshLabels shows another text for it. Otherwise 0
    // trials is Easy, 1 or 2 Medium, 3 to 8 Hard and 9 or more Very hard. The names become parts
    // of Difficulty/ keys, so they must match the string table.
    if (!grade.solved) return "";
    if (grade.trialHints == 0) return "Easy";
    if (grade.trialHints <= 2) return "Medium";
    if (grade.trialHints <= 8) return "Hard";
    return "Very hard";
}

}  // namespace

void EditorMenuController::Start() {
    // Without a window the check answers inside the frame that polls it, so that a script sees the
    // same verdict after the same frames on every machine.
    _editor = std::make_unique<PuzzleEditor>(
        7, 7, Svc().headless ? exact::ExactCheck::Mode::Slices : exact::ExactCheck::Mode::Default);
    if (auto* bus = GetScene().FindController<MediationController>("State")) {
        bus->Subscribe(MediationController::TOPIC_CONFIRMATION_YES, *this, [this] {
            // The flag is lowered before the deletion runs, so one yes deletes once and a later
            // yes meant for another asker does nothing here.
            if (std::exchange(_waitingForDelete, false)) deleteConfirmed();
        });
        bus->Subscribe(MediationController::TOPIC_CONFIRMATION_NO, *this, [this] { _waitingForDelete = false; });
    }
    GetScene().SetDumpSection("editor", *this, [this] {
        nlohmann::json numbers = nlohmann::json::array();
        const Puzzle puzzle = _editor->Current();
        for (const auto& p : puzzle.points) numbers.push_back({{"x", p.x}, {"y", p.y}, {"n", p.n}});
        nlohmann::json difference = nullptr;
        if (_verdict == EditorVerdict::Several) {
            const auto& d = _editor->Difference();
            difference = {{"from", {d.x1, d.y1}}, {"to", {d.x2, d.y2}}, {"first", d.first}, {"second", d.second}};
        }
        nlohmann::json grade = nullptr;
        if (_grade) {
            grade = {{"solved", _grade->solved},
                     {"hints", _grade->hints},
                     {"trialHints", _grade->trialHints},
                     {"difficulty", _grade->difficulty}};
        }
        const auto* menu = GetScene().FindController<MenuController>("Menu");
        return nlohmann::json{{"open", menu && menu->CurrentMenu() == Menu::Editor},
                              {"width", _editor->Width()},
                              {"height", _editor->Height()},
                              {"numbers", numbers},
                              {"verdict", EditorVerdictName(_verdict)},
                              {"difference", difference},
                              {"grade", grade},
                              {"code", _verdict == EditorVerdict::Unique ? EncodeShareCode(puzzle) : ""},
                              {"own", _own.size()},
                              {"ownId", _ownId}};
    });
    // The saved list is read first, because changed() fills the labels and one of them counts that
    // list.
    reloadOwn();
    changed();
}

void EditorMenuController::Update() {
    if (!_laidOut) layout();
    // A Unique verdict alone does not end the polling: it goes on until the grade has been
    // collected.
    if (_verdict == EditorVerdict::Checking || _grading) poll(4.0);
}

// A grade being made; shared with its worker, which may still run when the puzzle changes or goes.
struct EditorMenuController::GradeJob {
    // Written before the worker starts and only read afterwards, so it needs no lock; the mutex is
    // there for grade.
    Puzzle puzzle;
    std::mutex mutex;
    std::optional<EditorGrade> grade;
};

EditorMenuController::~EditorMenuController() {
    if (_gradeWorker.joinable()) _gradeWorker.join();
}

void EditorMenuController::poll(double sliceMs) {
    const EditorVerdict before = _verdict;
    _verdict = _editor->Poll(sliceMs);
    if (_verdict == EditorVerdict::Unique && !_grade && !_grading) startGrading();
    if (_grading) {
        std::lock_guard lock(_grading->mutex);
        if (_grading->grade) {
            _grade = _grading->grade;
            _grading.reset();
        }
    }
    // Nothing is redrawn while the check goes on, or when the verdict is unchanged and no grade
    // has come. With a worker, a unique puzzle is drawn first with the grading text and again with
    // the grade; a grade made in the same call needs only one drawing.
    if (_verdict == EditorVerdict::Checking || (before == _verdict && !_grade)) return;
    layout();
    refreshLabels();
}

void EditorMenuController::startGrading() {
    auto job = std::make_shared<GradeJob>();
    job->puzzle = _editor->Current();
    auto grade = [](const Puzzle& puzzle) {
        const gen::Grade g = gen::GradeWithHints(puzzle);
        return EditorGrade{g.solved, g.hints, g.trialHints, difficultyOf(g)};
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    job->grade = grade(job->puzzle);
#else
    if (Svc().headless) {
        // Graded at once, so poll finds the result in the same call and a scripted run does not
        // depend on thread timing.
        job->grade = grade(job->puzzle);
    } else {
        // changed() drops a job without stopping its thread, and assigning over a joinable
        // std::thread ends the program, so the earlier worker is waited for here. That wait holds
        // up the frame.
        if (_gradeWorker.joinable()) _gradeWorker.join();
        _gradeWorker = std::thread([job, grade] {
            // The long work is done outside the lock, so that poll, which takes the same mutex, is
            // held up only for the move.
            EditorGrade made = grade(job->puzzle);
            std::lock_guard lock(job->mutex);
            job->grade = std::move(made);
        });
    }
#endif
    _grading = std::move(job);
}

void EditorMenuController::Tap(int32_t x, int32_t y) {
    _editor->Tap(x, y);
    changed();
}

void EditorMenuController::Smaller() {
    _editor->Resize(_editor->Width() - 1, _editor->Height() - 1);
    changed();
}

void EditorMenuController::Larger() {
    _editor->Resize(_editor->Width() + 1, _editor->Height() + 1);
    changed();
}

void EditorMenuController::Clear() {
    Puzzle empty;
    empty.width = _editor->Width();
    empty.height = _editor->Height();
    _editor->Load(empty);
    changed();
}

// Must follow each edit of the grid, since verdict, grade and saved id belong to the puzzle as it
// was. Resetting _grading leaves a running worker to finish into a job that is no longer read. If
// poll(0.0) already reaches a verdict it redraws by itself, so the drawing here serves only a
// check still going on.
void EditorMenuController::changed() {
    _ownId.clear();
    _grade.reset();
    _grading.reset();
    _verdict = EditorVerdict::Checking;
    poll(0.0);
    if (_verdict == EditorVerdict::Checking) {
        layout();
        refreshLabels();
    }
}

void EditorMenuController::Save() {
    if (_verdict != EditorVerdict::Unique || !_ownId.empty()) return;
    std::string error = "no data folder";
    std::optional<std::string> id;
    if (!Svc().dataDir.empty()) {
        id = SaveOwnPuzzle(Svc().dataDir / "puzzles", _editor->Current(), Svc().app.NowSeconds(), &error);
    }
    if (!id) {
        alert(Localization::Format(text("NotSaved"), {error}));
        return;
    }
    reloadOwn();
    // Set only after the save has succeeded. Save then does nothing until the id is cleared, as by
    // an edit, so the same puzzle is not stored twice.
    _ownId = *id;
    refreshLabels();
    alert(text("Saved"));
}

void EditorMenuController::Play() {
    if (_verdict != EditorVerdict::Unique) return;
    if (auto* daily = GetScene().FindController<DailyController>("State")) daily->PlayOwn(_editor->Current());
}

void EditorMenuController::Share() {
    if (_verdict != EditorVerdict::Unique) return;
    if (auto* daily = GetScene().FindController<DailyController>("State")) daily->SharePuzzle(_editor->Current());
}

void EditorMenuController::ShowOwn() {
    if (auto* menu = GetScene().FindController<MenuController>("Menu")) menu->OwnPuzzles();
}

void EditorMenuController::OpenOwn(const OwnPuzzle& own) {
    _editor->Load(own.puzzle);
    changed();
    reloadOwn();
    _ownId = own.id;
    refreshLabels();
}

void EditorMenuController::OwnChanged() {
    reloadOwn();
    const bool kept = std::any_of(_own.begin(), _own.end(), [this](const OwnPuzzle& o) { return o.id == _ownId; });
    // Deleted from the list: the grid keeps it as a puzzle not saved, to be saved again.
    if (!kept) _ownId.clear();
    refreshLabels();
}

void EditorMenuController::DeleteOwn() {
    if (_ownId.empty()) return;
    auto* bus = GetScene().FindController<MediationController>("State");
    if (!bus) return;
    // Raised before the question goes out, so that an answer finds it set; both answers lower it
    // again.
    _waitingForDelete = true;
    bus->Broadcast(MediationController::TOPIC_CONFIRMATION_REQUIRED, text("DeleteQuestion"));
}

void EditorMenuController::deleteConfirmed() {
    // The id is tested again because an edit between question and answer clears it, and then there
    // is no saved puzzle to delete.
    if (_ownId.empty() || Svc().dataDir.empty()) return;
    if (!DeleteOwnPuzzle(Svc().dataDir / "puzzles", _ownId)) {
        alert(text("NotDeleted"));
        return;
    }
    // The grid keeps the puzzle, now one not saved, so that a delete by mistake can be saved again.
    _ownId.clear();
    reloadOwn();
    refreshLabels();
}

void EditorMenuController::Back() {
    if (auto* menu = GetScene().FindController<MenuController>("Menu")) menu->LeaveOverlay();
}

void EditorMenuController::reloadOwn() {
    if (Svc().dataDir.empty()) return;
    OwnPuzzleList list = LoadOwnPuzzles(Svc().dataDir / "puzzles");
    _own = std::move(list.puzzles);
    for (const auto& name : list.setAside) {
        alert(Localization::Format(text("SetAside"), {name, (Svc().dataDir / "puzzles").string()}));
    }
}

std::string EditorMenuController::text(const std::string& key) const {
    return Svc().strings.Get("Editor", key);
}

void EditorMenuController::alert(const std::string& message) {
    if (auto* bus = GetScene().FindController<MediationController>("State")) {
        bus->Broadcast(MediationController::TOPIC_ALERT_DIALOG_OPENED, message);
    }
}

void EditorMenuController::layout() {
    if (!Grid) return;
    const auto* rect = Grid->Get<RectTransform>();
    if (!rect) return;
    // Set only once the grid and its rectangle are found; until then Update calls layout again
    // each frame.
    _laidOut = true;
    const int32_t width = _editor->Width();
    const int32_t height = _editor->Height();
    const float side = std::min(rect->sizeDelta.x, rect->sizeDelta.y);
    // The longer side decides the cell size and the shorter one is centred. A 7 by 5 grid in a 700
    // by 700 rectangle gets cells of 100 and an origin of (0, 100), so place (0, 0) is centred at
    // (50, 150).
    const float cell = side / float(std::max(width, height));
    const Vec2 origin{(rect->sizeDelta.x - cell * float(width)) / 2.0f,
                      (rect->sizeDelta.y - cell * float(height)) / 2.0f};
    auto centre = [&](int32_t x, int32_t y) {
        return Vec2{origin.x + (float(x) + 0.5f) * cell, origin.y + (float(y) + 0.5f) * cell};
    };
    for (int32_t y = 0; y < MAX_SIDE; ++y) {
        for (int32_t x = 0; x < MAX_SIDE; ++x) {
            // The stride is MAX_SIDE, not the current width, so a place keeps its objects when the
            // grid changes size; those outside the size are switched off.
            const size_t i = size_t(y * MAX_SIDE + x);
            SceneObject* object = Cells[i];
            if (!object) continue;
            const bool inside = x < width && y < height;
            object->SetActive(inside);
            if (!inside) continue;
            if (auto* r = object->Get<RectTransform>()) {
                r->anchoredPosition = centre(x, y);
                r->sizeDelta = {cell, cell};
            }
            const int32_t n = _editor->At(x, y);
            if (UiImage* image = CellImages[i]) {
                image->color = n > 0 ? kIsland : kEmptyPlace;
                if (auto* r = image->Owner().Get<RectTransform>()) {
                    // At a cell of 100 an island is 92 wide and an empty place is a faint spot of
                    // 34.
                    const float size = n > 0 ? cell * 0.92f : cell * 0.34f;
                    r->sizeDelta = {size, size};
                }
            }
            if (UiText* number = CellNumbers[i]) {
                number->text = n > 0 ? std::to_string(n) : "";
                number->fontSize = cell * 0.5f;
                number->color = kNumber;
            }
        }
    }
    if (DifferenceMark) {
        const bool shown = _verdict == EditorVerdict::Several;
        DifferenceMark->SetActive(shown);
        if (shown) {
            const auto& d = _editor->Difference();
            const Vec2 a = centre(d.x1, d.y1);
            const Vec2 b = centre(d.x2, d.y2);
            if (auto* r = DifferenceMark->Get<RectTransform>()) {
                const float thick = cell * 0.22f;
                r->anchoredPosition = {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
                // The thickness is added on both axes, so that a mark along a row does not shrink
                // to nothing in height. With cells of 100, centres 300 apart in one row give 322
                // by 22.
                r->sizeDelta = {std::abs(b.x - a.x) + thick, std::abs(b.y - a.y) + thick};
            }
            if (auto* image = DifferenceMark->Get<UiImage>()) image->color = kDifference;
        }
    }
}

void EditorMenuController::refreshLabels() {
    const Localization& strings = Svc().strings;
    if (SizeLabel) {
        SizeLabel->text =
            Localization::Format(text("Size"), {std::to_string(_editor->Width()), std::to_string(_editor->Height())});
    }
    if (VerdictLabel) VerdictLabel->text = text(std::string("Verdict/") + EditorVerdictName(_verdict));
    if (GradeLabel) {
        std::string line;
        // With no grade yet, a Unique verdict means that one is on its way; under other verdicts
        // the line is left empty, which also clears the grade of an earlier puzzle.
        if (_grade && _grade->solved) {
            line = Localization::Format(text("Grade"),
                                        {strings.Get("Environments", "Difficulty/" + _grade->difficulty),
                                         std::to_string(_grade->hints), std::to_string(_grade->trialHints)});
        } else if (_grade) {
            line = text("GradeStuck");
        } else if (_verdict == EditorVerdict::Unique) {
            line = text("Grading");
        }
        GradeLabel->text = line;
    }
    if (OwnCaption) OwnCaption->text = Localization::Format(text("Mine"), {std::to_string(_own.size())});
    const bool unique = _verdict == EditorVerdict::Unique;
    // Mirrors the tests in Save and DeleteOwn: an unsaved unique puzzle offers Save, a saved one
    // offers Delete, and never both.
    if (SaveButton) SaveButton->interactable = unique && _ownId.empty();
    if (PlayButton) PlayButton->interactable = unique;
    if (ShareButton) ShareButton->interactable = unique;
    if (DeleteButton) DeleteButton->interactable = !_ownId.empty();
    // Nothing saved, nothing to list.
    if (OwnButton) OwnButton->interactable = !_own.empty();
}

}  // namespace lumkin
