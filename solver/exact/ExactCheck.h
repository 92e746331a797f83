#pragma once
// Checks a puzzle for a unique solution without holding up the caller, for a board that changes as
// the player types. On builds with threads the search runs on one worker thread; on the page (no
// threads) Poll does a slice of it within the time it is given, so the frame keeps its pace. A new
// Start abandons the check before it. Until a check has its answer the report says so: running out
// of budget is a state of its own, never a verdict.

#include "shell/Puzzle.h"
#include "solver/exact/ExactBoard.h"
#include "solver/exact/ExactSolver.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lumkin::exact {

enum class ExactCheckState {
    Idle,         // nothing started
    Checking,     // still searching
    Answered,     // the verdict is known
    OutOfBudget,  // the budget ran out before an answer
};

// One line the two solutions of a puzzle with several hold differently (a count may be 0).
struct ExactDifference {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int first = 0;
    int second = 0;
};

struct ExactReport {
    ExactCheckState state = ExactCheckState::Idle;
    uint64_t check = 0;                  // which Start this answers (counted from 1)
    Verdict verdict = Verdict::Unknown;  // None, Unique or Several once Answered
    std::vector<ExactLine> solution;     // for Unique and Several
    std::vector<ExactLine> second;       // for Several
    ExactDifference difference;          // for Several
    double ms = 0;                       // time spent searching so far
};

class ExactCheck {
public:
    enum class Mode {
        Default,  // a worker thread where the build has threads, slices otherwise
        Slices,   // always slices in Poll
    };

    explicit ExactCheck(Mode mode = Mode::Default);
    ~ExactCheck();
    ExactCheck(const ExactCheck&) = delete;
    ExactCheck& operator=(const ExactCheck&) = delete;

    // Starts checking the puzzle of points with budgetMs of search time; returns the check's number.
    uint64_t Start(const std::vector<Point>& points, double budgetMs);

    // Abandons the running check; the report goes back to Idle.
    void Cancel();

    // What is known now. With slices, searches for up to sliceMs first; with a worker, never waits
    // for it.
    ExactReport Poll(double sliceMs = 4.0);

private:
    struct Job;

    static void work(Job& job, double untilMs);
    void run();

    bool _slices = false;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::unique_ptr<Job> _job;  // the current check, shared with the worker under the mutex
    ExactReport _report;
    uint64_t _checks = 0;
    bool _stopping = false;
    std::thread _worker;
};

}  // namespace lumkin::exact
