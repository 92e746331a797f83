/*
 * Turns a date into a puzzle and does the calendar sums around it. DayNumber maps a date to a
 * running count, on which the weekday, the streak and the seed stream are built. DailyMaker takes
 * the weekday's plan and draws candidates in a fixed order, each Step testing one until one fits
 * or the candidates run out. MakeDailyPuzzle runs those steps in one go.
 */
#include "shell/DailyPuzzle.h"

#include "solver/exact/ExactBoard.h"
#include "solver/exact/ExactSolver.h"
#include "tools/lumkin-gen/lib/Grading.h"
#include "tools/lumkin-gen/lib/Random.h"
#include "tools/lumkin-gen/lib/SolutionMaker.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace lumkin {
namespace {

// The stream of the daily candidates' seeds, apart from every archive's.
constexpr uint64_t kDailyStream = 0x6461696C79ull;
// A day that finds no candidate of its plan in this many takes the first unique one the hints solve.
constexpr int kCandidates = 400;

// The rows below fill DailyPlan in its declared order, the most trial hints before the fewest:
// Thursday's {9, 13, 20, 32, 2, 0} means 9 by 13, 20 to 32 islands and 0 to 2 trial hints.
struct WeekdayPlan {
    DailyPlan plan;
    int doublePercent;
    int extraPercent;
};

// Monday small with many double lines, which the rules untangle alone; towards Sunday larger, with
// loops that need trials.
const std::array<WeekdayPlan, 7> kPlans{{
    {{7, 7, 8, 14, 0, 0}, 65, 10},
    {{7, 10, 10, 18, 0, 0}, 65, 10},
    {{9, 11, 16, 26, 0, 0}, 55, 20},
    {{9, 13, 20, 32, 2, 0}, 40, 30},
    {{10, 13, 24, 36, 4, 1}, 30, 40},
    {{11, 15, 30, 46, 8, 1}, 30, 40},
    {{12, 16, 38, 60, 12, 2}, 20, 50},
}};

}  // namespace

// Years run from March, so a leap day falls at the end, and are grouped in eras of 400 years or
// 146097 days. 1970-01-01 counts as year 1969: era 4, yoe 369, doy 306, doe 135080, and 4 * 146097
// + 135080 - 719468 = 0. The y - 399 makes the division round down for negative years.
int64_t DayNumber(const CalendarDate& date) {
    const int64_t y = int64_t(date.year) - (date.month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t m = date.month;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Undoes DayNumber step by step. Day 0 gives era 4, doe 135080, yoe 369 and doy 306; mp 10 is
// January, which moves the year on to 1970.
CalendarDate DateOfDay(int64_t day) {
    const int64_t z = day + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {int32_t(y), int32_t(m), int32_t(d)};
}

int Weekday(const CalendarDate& date) {
    // 1970-01-01 was a Thursday.
    const int64_t w = (DayNumber(date) + 3) % 7;
    // The remainder is negative for dates before 1969-12-29: day -4 gives -1, which becomes 6, a
    // Sunday.
    return int(w < 0 ? w + 7 : w);
}

int DaysInMonth(int32_t year, int32_t month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::optional<CalendarDate> ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](size_t from, size_t length, int32_t& out) {
        out = 0;
        for (size_t i = from; i < from + length; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    CalendarDate date;
    if (!number(0, 4, date.year) || !number(5, 2, date.month) || !number(8, 2, date.day)) return std::nullopt;
    // DaysInMonth returns 0 for a month outside 1 to 12, so this test turns down bad months as
    // well.
    if (date.year < 1 || date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return std::nullopt;
    return date;
}

std::string FormatDate(const CalendarDate& date) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(date.year), int(date.month), int(date.day));
    return text;
}

// Sorting allows the binary search, and repeats don't matter because only membership is asked.
// With days 10, 11 and 12 solved the streak is 3 on day 12 and on an unsolved day 13, and 0 on day
// 14.
int DailyStreak(const std::vector<CalendarDate>& solvedDays, const CalendarDate& today) {
    std::vector<int64_t> days;
    for (const auto& d : solvedDays) days.push_back(DayNumber(d));
    std::sort(days.begin(), days.end());
    auto solved = [&](int64_t day) { return std::binary_search(days.begin(), days.end(), day); };
    int64_t day = DayNumber(today);
    if (!solved(day)) --day;
    int streak = 0;
    while (solved(day)) {
        ++streak;
        --day;
    }
    return streak;
}

const DailyPlan& DailyPlanFor(int weekday) {
    return kPlans[size_t(std::clamp(weekday, 0, 6))].plan;
}

DailyMaker::DailyMaker(const CalendarDate& date) {
    const WeekdayPlan& weekday = kPlans[size_t(Weekday(date))];
    const DailyPlan& plan = weekday.plan;
    _settings.width = plan.width;
    _settings.height = plan.height;
    _settings.minIslands = plan.minIslands;
    _settings.maxIslands = plan.maxIslands;
    _settings.doublePercent = weekday.doublePercent;
    _settings.extraPercent = weekday.extraPercent;
    _settings.longPercent = 40;
    _minTrialHints = plan.minTrialHints;
    _maxTrialHints = plan.maxTrialHints;
    // The product is formed before the exclusive or, in unsigned arithmetic, so it wraps in a
    // defined way for large or negative day numbers.
    _stream = kDailyStream ^ uint64_t(DayNumber(date)) * 0x100000001B3ull;
}

// A candidate has to be made, have exactly one solution and be solved by the hints; only then does
// the trial-hint range decide between taking it and keeping the first such one as the fallback.
// False means call again. After 400 misses the next call settles the matter, and later calls
// change nothing.
bool DailyMaker::Step() {
    if (_done) return true;
    if (_index >= kCandidates) {
        // Every plan finds a fitting candidate long before this on every date tried; the first sound
        // one keeps a day from having no puzzle at all.
        if (_fallback) _result = *_fallback;
        _done = true;
        return true;
    }
    // Each candidate gets a fresh generator seeded from the stream and its index, so how many
    // numbers an earlier one drew cannot affect it. The index moves on even when the candidate
    // fails.
    gen::Random random(gen::Random::SeedFor(_stream, uint64_t(_index++)));
    auto made = gen::MakeSolution(_settings, random);
    if (!made) return false;
    const exact::ExactBoard board = exact::ExactBoard::Build(made->puzzle.points);
    if (exact::ExactSolver::Solve(board).verdict != exact::Verdict::Unique) return false;
    const gen::Grade grade = gen::GradeWithHints(made->puzzle);
    if (!grade.solved) return false;
    Puzzle puzzle = made->puzzle;
    puzzle.difficulty = gen::Score(grade, int(puzzle.points.size()));
    if (grade.trialHints >= _minTrialHints && grade.trialHints <= _maxTrialHints) {
        _result = std::move(puzzle);
        _done = true;
        return true;
    }
    if (!_fallback) _fallback = std::move(puzzle);
    return false;
}

// Ends after at most 401 steps: 400 candidates and the call that gives up.
Puzzle MakeDailyPuzzle(const CalendarDate& date) {
    DailyMaker maker(date);
    while (!maker.Step()) {}
    return maker.Result();
}

}  // namespace lumkin
