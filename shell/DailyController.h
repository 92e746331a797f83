#pragma once
// The puzzle of the day and puzzles opened from a share code, on the scene object "State". The day's
// puzzle is made on a worker thread (in one go on a page without threads) while the frames go on;
// it is played once it is ready. Solved days live in the progress record.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/Scene.h"
#include "shell/DailyPuzzle.h"
#include "shell/ShareCode.h"

namespace lumkin {

class MediationController;
class MenuController;
class ProgressController;
class PuzzleController;

class DailyController : public Controller {
public:
    void Awake() override;
    void Update() override;
    ~DailyController() override;

    // Today, by the platform's clock.
    CalendarDate Today() const;
    // Starts making the puzzle of date and plays it when it is ready; false when a puzzle is in play
    // or one is being made.
    bool PlayDaily(const CalendarDate& date);
    // Makes the puzzle of date as PlayDaily does but copies its code (and tells the player) instead of
    // playing it; false while a puzzle is being made.
    bool ShareDaily(const CalendarDate& date);
    bool Making() const { return _making != nullptr; }
    // Opens a code's puzzle; nothing, with error set, for a code that does not open.
    bool PlayCode(std::string_view code, ShareCodeError* error);
    // The share code of the puzzle in play, or "" between puzzles.
    std::string CodeInPlay() const;
    // Copies the code of the puzzle in play; false between puzzles.
    bool ShareCodeInPlay();
    // Plays a puzzle of the player's own as a code's puzzle is played; false when one is in play.
    bool PlayOwn(Puzzle puzzle);
    // Copies a puzzle's code and tells the player.
    void SharePuzzle(const Puzzle& puzzle) { share(puzzle); }

    int Streak() const;
    // The solved days of a month (1 to 31).
    std::vector<int> SolvedDaysOf(int32_t year, int32_t month) const;

private:
    struct Job;
    bool startMaking(const CalendarDate& date, bool share);
    void play(Puzzle puzzle, const std::string& day);
    void share(const Puzzle& puzzle);

    ProgressController* _progress = nullptr;
    PuzzleController* _board = nullptr;
    MediationController* _bus = nullptr;
    std::shared_ptr<Job> _making;
    std::thread _worker;
};

}  // namespace lumkin
