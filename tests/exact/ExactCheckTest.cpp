// The editor's check: answers off the caller's thread (or in slices), says when it is still checking
// or out of budget and never calls either a verdict, and for several solutions names a line where
// they differ.

#include "solver/exact/ExactCheck.h"
#include "solver/exact/SolutionChecker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace lumkin::exact {
namespace {

// Polls until the check leaves Checking; generous, since the machine may be loaded.
ExactReport waitForAnswer(ExactCheck& check) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    ExactReport report = check.Poll();
    while (report.state == ExactCheckState::Checking && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        report = check.Poll();
    }
    return report;
}

class ExactCheckTest : public ::testing::TestWithParam<ExactCheck::Mode> {};

TEST_P(ExactCheckTest, AnswersAndNamesALineWhereTwoSolutionsDiffer) {
    ExactCheck check(GetParam());
    EXPECT_EQ(check.Poll().state, ExactCheckState::Idle);

    const std::vector<Point> ring = {{0, 0, 3}, {2, 0, 3}, {0, 2, 3}, {2, 2, 3}};
    const uint64_t first = check.Start(ring, 10000);
    ExactReport report = waitForAnswer(check);
    ASSERT_EQ(report.state, ExactCheckState::Answered);
    EXPECT_EQ(report.check, first);
    EXPECT_EQ(report.verdict, Verdict::Several);
    EXPECT_EQ(CheckSolution(ring, report.solution), "");
    EXPECT_EQ(CheckSolution(ring, report.second), "");
    EXPECT_NE(report.difference.first, report.difference.second);
    const auto countIn = [&](const std::vector<ExactLine>& lines) {
        for (const auto& l : lines) {
            if (l.x1 == report.difference.x1 && l.y1 == report.difference.y1 && l.x2 == report.difference.x2 &&
                l.y2 == report.difference.y2) {
                return l.count;
            }
        }
        return 0;
    };
    EXPECT_EQ(countIn(report.solution), report.difference.first);
    EXPECT_EQ(countIn(report.second), report.difference.second);

    // A new board replaces the old check.
    const std::vector<Point> pair = {{0, 0, 2}, {3, 0, 2}};
    const uint64_t second = check.Start(pair, 10000);
    EXPECT_GT(second, first);
    report = waitForAnswer(check);
    ASSERT_EQ(report.state, ExactCheckState::Answered);
    EXPECT_EQ(report.check, second);
    EXPECT_EQ(report.verdict, Verdict::Unique);
    EXPECT_EQ(report.solution, (std::vector<ExactLine>{{0, 0, 3, 0, 2}}));

    check.Start({{0, 0, 1}, {2, 0, 2}}, 10000);
    EXPECT_EQ(waitForAnswer(check).verdict, Verdict::None);

    check.Cancel();
    EXPECT_EQ(check.Poll().state, ExactCheckState::Idle);
}

TEST_P(ExactCheckTest, AnEmptyBudgetIsNeverAVerdict) {
    ExactCheck check(GetParam());
    check.Start({{0, 0, 2}, {3, 0, 2}}, 0);
    const ExactReport report = waitForAnswer(check);
    EXPECT_EQ(report.state, ExactCheckState::OutOfBudget);
    EXPECT_EQ(report.verdict, Verdict::Unknown);
    EXPECT_TRUE(report.solution.empty());
}

TEST_P(ExactCheckTest, GoesAwayInTheMiddleOfACheck) {
    // A board with many islands, so the check is still running when it is dropped.
    std::vector<Point> points;
    for (int y = 0; y < 40; y += 2) {
        for (int x = 0; x < 40; x += 2) points.push_back({x, y, 3});
    }
    auto check = std::make_unique<ExactCheck>(GetParam());
    check->Start(points, 60000);
    check->Poll(0.1);
    check.reset();
    SUCCEED();
}

INSTANTIATE_TEST_SUITE_P(Modes, ExactCheckTest, ::testing::Values(ExactCheck::Mode::Default, ExactCheck::Mode::Slices),
                         [](const auto& param) {
                             return param.param == ExactCheck::Mode::Slices ? "Slices" : "Worker";
                         });

}  // namespace
}  // namespace lumkin::exact
