// The puzzle of the day: the calendar it counts on, the streak over month and year ends, and the
// puzzles of a few dates pinned by their share codes (the page's test pins the same codes).

#include "shell/DailyPuzzle.h"
#include "shell/ShareCode.h"
#include "solver/exact/ExactBoard.h"
#include "solver/exact/ExactSolver.h"

#include <gtest/gtest.h>

namespace lumkin {
namespace {

CalendarDate date(const char* text) {
    return *ParseDate(text);
}

TEST(DailyCalendar, DatesReadWriteAndCount) {
    EXPECT_EQ(DayNumber(date("1970-01-01")), 0);
    EXPECT_EQ(DayNumber(date("2000-03-01")) - DayNumber(date("2000-02-28")), 2);  // 2000 is a leap year
    EXPECT_EQ(DayNumber(date("1900-03-01")) - DayNumber(date("1900-02-28")), 1);  // 1900 is not
    for (const char* text : {"0001-01-01", "1969-12-31", "2024-02-29", "2026-12-26", "9999-12-31"}) {
        EXPECT_EQ(FormatDate(DateOfDay(DayNumber(date(text)))), text);
    }
    EXPECT_EQ(Weekday(date("2026-12-28")), 0);  // a Monday
    EXPECT_EQ(Weekday(date("1970-01-01")), 3);  // a Thursday
    EXPECT_EQ(Weekday(date("2027-01-03")), 6);  // a Sunday
    for (const char* bad : {"", "2026-2-1", "2026-02-30", "2025-02-29", "2026-13-01", "0000-01-01", "2026/01/01",
                            "2026-01-0x", "12026-01-01"}) {
        EXPECT_FALSE(ParseDate(bad)) << bad;
    }
}

TEST(DailyCalendar, StreakOverMonthAndYearEndsAndAChangedClock) {
    std::vector<CalendarDate> days;
    for (const char* d : {"2026-12-30", "2026-12-31", "2027-01-01", "2027-01-02", "2027-02-27", "2027-02-28",
                          "2027-03-01", "2024-02-28", "2024-02-29"}) {
        days.push_back(date(d));
    }
    const struct {
        const char* today;
        int streak;
    } cases[] = {
        {"2027-01-02", 4},  // over the year's end
        {"2027-01-03", 4},  // today not solved yet: the streak lives until the day is over
        {"2027-01-04", 0},  // a whole day missed
        // A Monday, a Thursday, a leap day (a Tuesday) and a Sunday.
        {"2027-03-01", 3},  // over February's end
        {"2024-03-01", 2},  // a leap day counts
        {"2026-12-29", 0},  // the clock set back before every solved day
        {"2026-12-31", 2},  // set back into the streak: only days up to today count
    };
    for (const auto& c : cases) EXPECT_EQ(DailyStreak(days, date(c.today)), c.streak) << c.today;
    days.push_back(date("2027-01-02"));  // a repeat changes nothing
    EXPECT_EQ(DailyStreak(days, date("2027-01-02")), 4);
    EXPECT_EQ(DailyStreak({}, date("2027-01-02")), 0);
}

// The codes were taken from this build and the page's: any compiler must make the same puzzles.
TEST(DailyPuzzle, PinnedDatesMakeTheSamePuzzleEverywhere) {
    const struct {
        const char* date;
        const char* code;
    } pinned[] = {
        // A Monday, a Thursday, a leap day (a Tuesday) and a Sunday.
        {"2027-03-01", "461GS0NT28S6VXB2SHB40"},
        {"2026-12-31", "4830B7HBMYD0Q6MYYF4GB8M6KNPW90NAH8V"},
        {"2028-02-29", "4628S12092PJK3NQHBNT0W"},
        {"2027-01-03", "4B3R5239MTZ8HANVMM2J66K9ME22NCJBN43J82JM2AR438RCTRB38GSC14D84"},
    };
    for (const auto& p : pinned) {
        const Puzzle puzzle = MakeDailyPuzzle(date(p.date));
        EXPECT_EQ(EncodeShareCode(puzzle), p.code) << p.date;
    }
}

TEST(DailyPuzzle, EachWeekdayHasItsSizeAndOneSolution) {
    // A Monday to a Sunday.
    for (int d = 0; d < 7; ++d) {
        const CalendarDate day = DateOfDay(DayNumber(date("2027-03-01")) + d);
        ASSERT_EQ(Weekday(day), d);
        const Puzzle puzzle = MakeDailyPuzzle(day);
        const DailyPlan& plan = DailyPlanFor(d);
        EXPECT_EQ(puzzle.width, plan.width);
        EXPECT_EQ(puzzle.height, plan.height);
        EXPECT_GE(int(puzzle.points.size()), plan.minIslands);
        EXPECT_LE(int(puzzle.points.size()), plan.maxIslands);
        EXPECT_EQ(ValidatePuzzle(puzzle), "");
        EXPECT_EQ(exact::ExactSolver::Solve(exact::ExactBoard::Build(puzzle.points)).verdict, exact::Verdict::Unique);
        EXPECT_GT(puzzle.difficulty, 0);
    }
}

}  // namespace
}  // namespace lumkin
