#pragma once
// The puzzle of the day and puzzles opened from a share code, on the scene object "State". The day's
// puzzle is made on a worker thread (in one go on a page without threads) while the frames go on;
// it is played, or its code shared, once it is ready, if the player is still where they asked for it
// and nothing else was played meanwhile; a dialog open then holds it back until it is answered.
// Solved days live in the progress record.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "menus/MenuController.h"
#include "platform/Scene.h"
#include "shell/DailyPuzzle.h"
#include "shell/ShareCode.h"

namespace lumkin {

class DialogStateController;
class MediationController;
class ProgressController;
class PuzzleController;

class DailyController : public Controller {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    ~DailyController() override;

    // Today, by the platform's clock.
    CalendarDate Today() const;
    // Starts making the puzzle of date and plays it when it is ready; false when a puzzle is in play
    // or one is being made. Until it is played or dropped, Making() stays true.
    bool PlayDaily(const CalendarDate& date);
    // Makes the puzzle of date as PlayDaily does but copies its code (and tells the player) instead of
    // playing it; false while a puzzle is being made.
    bool ShareDaily(const CalendarDate& date);
    bool Making() const { return _making != nullptr; }
    // What makes a date's puzzle on the worker; tests put in one that holds the puzzle back.
    using Maker = std::function<Puzzle(const CalendarDate&)>;
    void SetMaker(Maker maker) { _maker = std::move(maker); }
    // Made, and held back by an open dialog.
    bool Held() const { return _made.has_value(); }
    // Waits until the worker has made its puzzle, which the next frame then takes: for a run that must
    // repeat frame by frame, with a maker that holds the puzzle until the frame it chose.
    void FinishMaking();
    // Opens a code's puzzle, dropping the day's puzzle being made; nothing, with error set, for a code
    // that does not open or while a puzzle is in play.
    bool PlayCode(std::string_view code, ShareCodeError* error);
    // The share code of the puzzle in play, or "" between puzzles.
    std::string CodeInPlay() const;
    // Copies the code of the puzzle in play; false between puzzles.
    bool ShareCodeInPlay();
    // Plays a puzzle of the player's own as a code's puzzle is played (the day's puzzle being made is
    // dropped); false when one is in play.
    bool PlayOwn(Puzzle puzzle);
    // Copies a puzzle's code and tells the player.
    void SharePuzzle(const Puzzle& puzzle) { share(puzzle); }

    // The streak today, counting the day alsoSolved (a day's solve not yet recorded) as solved too.
    int Streak(std::string_view alsoSolved = {}) const;
    // The solved days of a month (1 to 31).
    std::vector<int> SolvedDaysOf(int32_t year, int32_t month) const;

private:
    struct Job;
    enum class Delivery { Now, Wait, Drop };
    bool startMaking(const CalendarDate& date, bool share);
    Delivery delivery() const;
    void play(Puzzle puzzle, const std::string& day, bool own = false);
    // Drops the puzzle being made, if any.
    void stopMaking();
    void share(const Puzzle& puzzle);

    ProgressController* _progress = nullptr;
    PuzzleController* _board = nullptr;
    MediationController* _bus = nullptr;
    MenuController* _menu = nullptr;
    DialogStateController* _dialogs = nullptr;
    uint64_t _puzzlesStarted = 0;
    Maker _maker = MakeDailyPuzzle;
    std::shared_ptr<Job> _making;
    std::optional<Puzzle> _made;  // taken from the worker, not yet played or shown
    std::thread _worker;
};

}  // namespace lumkin
