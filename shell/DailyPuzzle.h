#pragma once
// The puzzle of the day: made in the game from the calendar date by the archives' own generator, so
// every player gets the same puzzle on the same day with no server. Only integers decide the puzzle
// (the date, the generator's own random numbers, solution counts and hint counts), so every compiler
// and the page make the same one. Its size and how hard it is follow the day of the week.
//
// The calendar here is the proleptic Gregorian one, by day numbers counted from 1970-01-01.

#include "shell/Puzzle.h"
#include "tools/lumkin-gen/lib/SolutionMaker.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumkin {

struct CalendarDate {
    int32_t year = 1970;
    int32_t month = 1;  // 1 to 12
    int32_t day = 1;    // 1 to the month's length

    bool operator==(const CalendarDate&) const = default;
};

// Days from 1970-01-01 (negative before it), and back.
int64_t DayNumber(const CalendarDate& date);
CalendarDate DateOfDay(int64_t day);
// 0 for Monday to 6 for Sunday.
int Weekday(const CalendarDate& date);
int DaysInMonth(int32_t year, int32_t month);

// "YYYY-MM-DD" for years 1 to 9999; nothing for anything else or a day the month does not have.
std::optional<CalendarDate> ParseDate(std::string_view text);
std::string FormatDate(const CalendarDate& date);

// Solved days in a row up to today: counted from today when today is solved, otherwise from
// yesterday (a streak stays alive until a whole day goes by). solvedDays in any order, repeats allowed.
int DailyStreak(const std::vector<CalendarDate>& solvedDays, const CalendarDate& today);

// The shape of a weekday's puzzle.
struct DailyPlan {
    int width = 0;
    int height = 0;
    int minIslands = 0;
    int maxIslands = 0;
    int maxTrialHints = 0;  // the most hints from trials the hint solver may need
    int minTrialHints = 0;  // the fewest
};
const DailyPlan& DailyPlanFor(int weekday);

// Makes a date's puzzle one candidate at a time, so that a build without threads can spread the work
// over frames; the candidates and the puzzle are those MakeDailyPuzzle tries and makes.
class DailyMaker {
public:
    explicit DailyMaker(const CalendarDate& date);
    // Tries the next candidate; true once the puzzle is decided.
    bool Step();
    bool Done() const { return _done; }
    // The puzzle once Done (no points in the unheard-of case that no candidate was sound).
    const Puzzle& Result() const { return _result; }

private:
    gen::MakerSettings _settings;
    int _minTrialHints = 0;
    int _maxTrialHints = 0;
    uint64_t _stream = 0;
    int _index = 0;
    bool _done = false;
    std::optional<Puzzle> _fallback;
    Puzzle _result;
};

// The date's puzzle: unique, solved to the end by the game's hints, difficulty set to the archives'
// score. The same date always gives the same puzzle.
Puzzle MakeDailyPuzzle(const CalendarDate& date);

}  // namespace lumkin
