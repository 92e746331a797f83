#include "menus/DailyController.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "board/PuzzleController.h"
#include "menus/MenuController.h"
#include "platform/Assert.h"
#include "platform/Services.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"

namespace lumkin {

namespace {
// The time a frame gives the making of a puzzle where there are no threads.
constexpr double kSliceMs = 8.0;
const std::string kCopied = "The puzzle's code {0} was copied. Anyone who opens it plays this puzzle.";
}  // namespace

// One puzzle being made; shared with its worker, which may still run when the scene goes.
struct DailyController::Job {
    CalendarDate date;
    bool share = false;
    // Where the player asked for it, and how many puzzles had started by then: the game thread's.
    Menu askedFrom = Menu::Main;
    uint64_t puzzlesStarted = 0;
    std::mutex mutex;
    std::optional<Puzzle> made;
    std::unique_ptr<DailyMaker> slices;  // without threads: made a few candidates a frame
};

DailyController::~DailyController() {
    if (_worker.joinable()) _worker.join();
}

void DailyController::Awake() {
    _progress = GetScene().FindController<ProgressController>("State");
    _board = GetScene().FindController<PuzzleController>("Puzzle");
    _bus = GetScene().FindController<MediationController>("State");
    LUMKIN_ASSERT(_progress, "the progress is on \"State\"");
    LUMKIN_ASSERT(_board, "the board is on \"Puzzle\"");
    LUMKIN_ASSERT(_bus, "the bus is on \"State\"");
    GetScene().SetDumpSection("daily", *this, [this] {
        const std::string inPlay = _progress->DailyInPlay();
        const nlohmann::json days = _progress->CurrentProgress().dailySolved;
        return nlohmann::json{{"date", inPlay.empty() ? FormatDate(Today()) : inPlay},
                              {"solvedDays", days},
                              {"streak", Streak()},
                              {"making", Making()},
                              {"code", CodeInPlay()}};
    });
}

void DailyController::Start() {
    _menu = GetScene().FindController<MenuController>("Menu");
    _dialogs = GetScene().FindController<DialogStateController>("State");
    if (_bus) _bus->Subscribe(MediationController::TOPIC_PUZZLE_STARTED, *this, [this] { ++_puzzlesStarted; });
}

void DailyController::Update() {
    if (std::string code = std::exchange(Svc().app.startCode, std::string()); !code.empty()) {
        ShareCodeError error;
        if (!PlayCode(code, &error)) {
            _bus->Broadcast(MediationController::TOPIC_ALERT_DIALOG_OPENED,
                            Localization::Format(Svc().strings.Get("Notices", error.pattern), {error.argument}));
        }
    }
    if (!_making) return;
    if (auto& maker = _making->slices) {
        // Candidates until the slice is used up; one candidate is the longest a frame waits.
        const double start = Time::RealMs();
        while (!maker->Step() && Time::RealMs() - start < kSliceMs) {}
        if (!maker->Done()) return;
        _making->made = maker->Result();
        maker.reset();
    }
    if (!_made) {
        std::lock_guard lock(_making->mutex);
        _made = std::exchange(_making->made, std::nullopt);
    }
    if (!_made) return;
    const Delivery delivery = this->delivery();
    if (delivery == Delivery::Wait) return;
    Puzzle made = std::move(*_made);
    _made.reset();
    const std::string day = FormatDate(_making->date);
    const bool sharing = _making->share;
    _making.reset();
    if (delivery == Delivery::Drop || made.points.empty()) return;
    if (sharing) {
        share(made);
    } else {
        play(std::move(made), day);
    }
}

DailyController::Delivery DailyController::delivery() const {
    // Another puzzle played meanwhile, or the screen left: the player has moved on from this one.
    if (_puzzlesStarted != _making->puzzlesStarted || (_board && !_board->Solved())) return Delivery::Drop;
    if (_menu && _menu->CurrentMenu() != _making->askedFrom) return Delivery::Drop;
    // Nothing is laid or told under a question or a message; the answer lets it through.
    if (_dialogs && _dialogs->IsDialogOpen()) return Delivery::Wait;
    return Delivery::Now;
}

CalendarDate DailyController::Today() const {
    if (auto date = ParseDate(Svc().app.Today())) return *date;
    return {};
}

bool DailyController::PlayDaily(const CalendarDate& date) {
    if (!_board->Solved()) return false;
    return startMaking(date, false);
}

bool DailyController::ShareDaily(const CalendarDate& date) {
    return startMaking(date, true);
}

bool DailyController::startMaking(const CalendarDate& date, bool share) {
    if (_making) return false;
    auto job = std::make_shared<Job>();
    job->date = date;
    job->share = share;
    job->askedFrom = _menu ? _menu->CurrentMenu() : Menu::Main;
    job->puzzlesStarted = _puzzlesStarted;
    _making = job;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads on this page: the frames make it a slice at a time.
    job->slices = std::make_unique<DailyMaker>(date);
#else
    if (_worker.joinable()) _worker.join();
    _worker = std::thread([job, maker = _maker] {
        Puzzle puzzle = maker(job->date);
        std::lock_guard lock(job->mutex);
        job->made = std::move(puzzle);
    });
#endif
    return true;
}

void DailyController::FinishMaking() {
    if (_worker.joinable()) _worker.join();
}

bool DailyController::PlayCode(std::string_view code, ShareCodeError* error) {
    auto puzzle = DecodeShareCode(code, error);
    if (!puzzle) return false;
    if (!_board->Solved()) {
        if (error) *error = {"A puzzle is already in play.", ""};
        return false;
    }
    // A code opened while the day's puzzle is being made is the one the player wants now.
    stopMaking();
    play(std::move(*puzzle), "");
    return true;
}

bool DailyController::PlayOwn(Puzzle puzzle) {
    if (!_board || !_board->Solved()) return false;
    stopMaking();
    play(std::move(puzzle), "", true);
    return true;
}

void DailyController::stopMaking() {
    // The worker may still run; it finishes into the dropped job, joined before the next one starts.
    _making.reset();
    _made.reset();
}

void DailyController::play(Puzzle puzzle, const std::string& day, bool own) {
    if (!_board->Solved()) return;
    _progress->PlayOutsideWorlds(day, own);
    if (auto* menu = GetScene().FindController<MenuController>("Menu")) {
        menu->PlayPuzzle(std::move(puzzle));
    } else {
        _board->LoadPuzzle(std::move(puzzle));
    }
}

std::string DailyController::CodeInPlay() const {
    if (_board->Solved()) return "";
    return EncodeShareCode(_board->CurrentPuzzle());
}

bool DailyController::ShareCodeInPlay() {
    if (_board->Solved()) return false;
    share(_board->CurrentPuzzle());
    return true;
}

void DailyController::share(const Puzzle& puzzle) {
    const std::string code = EncodeShareCode(puzzle);
    Svc().app.CopyText(code);
    _bus->Broadcast(MediationController::TOPIC_ALERT_DIALOG_OPENED,
                    Localization::Format(Svc().strings.Get("Notices", kCopied), {code}));
}

int DailyController::Streak(std::string_view alsoSolved) const {
    std::vector<CalendarDate> days;
    for (const auto& text : _progress->CurrentProgress().dailySolved) {
        if (auto d = ParseDate(text)) days.push_back(*d);
    }
    if (auto d = ParseDate(alsoSolved)) days.push_back(*d);
    return DailyStreak(days, Today());
}

std::vector<int> DailyController::SolvedDaysOf(int32_t year, int32_t month) const {
    std::vector<int> days;
    for (const auto& text : _progress->CurrentProgress().dailySolved) {
        if (auto d = ParseDate(text); d && d->year == year && d->month == month) days.push_back(d->day);
    }
    return days;
}

}  // namespace lumkin
