/*
 * Runs an ExactSolver in short stretches and publishes the outcome as a report. Start installs a
 * new job, either the worker in run() or Poll moves it forward through work(), and Poll alone
 * copies a finished job's answer into the report. The mutex guards the job pointer, the report and
 * the check counter; a job taken out of _job belongs to the worker until it is put back.
 */
#include "solver/exact/ExactCheck.h"

#include <chrono>

namespace lumkin::exact {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool HAS_THREADS = false;
#else
constexpr bool HAS_THREADS = true;
#endif

// Nodes between two looks at the clock or at a newer check.
constexpr uint64_t NODES_PER_LOOK = 64;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// The board is declared before the solver built on it, so it is destroyed after it. The job stays
// at one address while its pointer changes hands.
struct ExactCheck::Job {
    uint64_t check = 0;
    double budgetMs = 0;
    double spentMs = 0;
    ExactBoard board;
    std::unique_ptr<ExactSolver> solver;
    bool finished = false;
    bool outOfBudget = false;
};

ExactCheck::ExactCheck(Mode mode) : _slices(mode == Mode::Slices || !HAS_THREADS) {
    // Started in the body, when all the members that run() uses exist.
    if (!_slices) _worker = std::thread([this] { run(); });
}

ExactCheck::~ExactCheck() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        _stopping = true;
        _job.reset();
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

uint64_t ExactCheck::Start(const std::vector<Point>& points, double budgetMs) {
    auto job = std::make_unique<Job>();
    job->budgetMs = budgetMs;
    job->board = ExactBoard::Build(points);
    job->solver = std::make_unique<ExactSolver>(job->board);
    {
        std::lock_guard lock(_mutex);
        // Raising _checks also disowns a job the worker is holding: run() finds a newer number and
        // drops it.
        job->check = ++_checks;
        _job = std::move(job);
        _report = ExactReport{};
        _report.state = ExactCheckState::Checking;
        _report.check = _checks;
    }
    _wake.notify_all();
    return _report.check;
}

void ExactCheck::Cancel() {
    std::lock_guard lock(_mutex);
    _job.reset();
    // This sets the report's check to 0, which no job has, so run() drops a job it holds. _checks
    // is kept, so numbers are not reused.
    _report = ExactReport{};
}

void ExactCheck::work(Job& job, double untilMs) {
    // Searches until the answer, the end of the slice or the end of the budget.
    const auto start = std::chrono::steady_clock::now();
    while (!job.finished) {
        // The budget covers all stretches: with 10 ms allowed and 9 spent earlier, this one may
        // use 1.
        if (job.spentMs + msSince(start) >= job.budgetMs) {
            job.finished = true;
            job.outOfBudget = true;
        } else if (job.solver->Step(NODES_PER_LOOK)) {
            job.finished = true;
        } else if (msSince(start) >= untilMs) {
            break;
        }
    }
    job.spentMs += msSince(start);
}

ExactReport ExactCheck::Poll(double sliceMs) {
    std::lock_guard lock(_mutex);
    if (_slices && _job && !_job->finished) {
        work(*_job, sliceMs);
    }
    // The state test lets the answer be copied once; later polls return the stored report.
    if (_job && _job->finished && _report.state == ExactCheckState::Checking) {
        const ExactAnswer& answer = _job->solver->Answer();
        if (_job->outOfBudget) {
            _report.state = ExactCheckState::OutOfBudget;
        } else {
            _report.state = ExactCheckState::Answered;
            _report.verdict = answer.verdict;
            _report.solution = _job->board.LinesOf(answer.solution);
            _report.second = _job->board.LinesOf(answer.second);
            for (size_t e = 0; e < answer.second.size(); ++e) {
                if (answer.solution[e] == answer.second[e]) continue;
                const Point& a = _job->board.points[static_cast<size_t>(_job->board.edges[e].a)];
                const Point& b = _job->board.points[static_cast<size_t>(_job->board.edges[e].b)];
                _report.difference = {a.x, a.y, b.x, b.y, answer.solution[e], answer.second[e]};
                break;
            }
        }
    }
    // While the worker holds the job, _job is null and ms keeps its last value.
    if (_job) _report.ms = _job->spentMs;
    return _report;
}

void ExactCheck::run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        // A finished job stays in _job for Poll, so the worker must sleep on it rather than take
        // it again.
        _wake.wait(lock, [&] { return _stopping || (_job && !_job->finished); });
        if (_stopping) return;
        // The job is worked on outside the lock in short stretches; a newer Start replaces the
        // pointer, so the worker keeps the one it took until it looks again.
        std::unique_ptr<Job> job = std::move(_job);
        const uint64_t check = job->check;
        lock.unlock();
        work(*job, 2.0);
        lock.lock();
        // Puts the job back only if no Start or Cancel came while the lock was released.
        if (!_job && !_stopping && _checks == check && _report.check == check) {
            _job = std::move(job);
        }
    }
}

}  // namespace lumkin::exact
