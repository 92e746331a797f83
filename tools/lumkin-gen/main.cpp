// lumkin-gen: makes the seven puzzle archives, or reports on the ones in a folder.
//   lumkin-gen --all --out content/Puzzles      regenerate every archive
//   lumkin-gen --world small-hard --out DIR     one archive
//   lumkin-gen --report --out content/Puzzles   one table row per archive
//   lumkin-gen --big 40x60 [--seed N] [--count K] --out DIR   unique puzzles of that size, one file each

#include "platform/Services.h"
#include "tools/lumkin-gen/lib/BigPuzzle.h"
#include "tools/lumkin-gen/lib/Generation.h"
#include "tools/lumkin-gen/lib/Grading.h"
#include "tools/lumkin-gen/lib/PuzzleArchive.h"
#include "tools/lumkin-gen/lib/TutorialPuzzles.h"
#include "tools/lumkin-gen/lib/Workers.h"
#include "tools/lumkin-gen/lib/Worlds.h"

#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace lumkin;
using namespace lumkin::gen;
using Clock = std::chrono::steady_clock;

// The steady clock is not moved by changes to the system time, so a duration can't come out
// negative.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Progress on stderr: a rewritten line on a terminal, a line every ten seconds otherwise.
class Progress {
public:
    // Descriptor 2 is stderr, the stream the progress goes to; redirecting stdout alone keeps the
    // rewritten line.
    explicit Progress(std::string what) : _what(std::move(what)), _tty(::isatty(2) != 0) {}

    void Update(int done, int total) {
        const double now = secondsSince(_start);
        // A repeated count is dropped first, then one that comes too soon after the last line. The
        // final count (done equal to total) skips the waiting time, so it is shown even right
        // after another line, but only once.
        if (done == _shown || (done < total && now - _last < (_tty ? 0.2 : 10.0))) return;
        _shown = done;
        _last = now;
        // On a terminal the carriage return goes back to the start of the line, and the trailing
        // blanks cover what a slightly longer earlier text left behind.
        std::fprintf(stderr, "%s%s: %d/%d candidates, %.0f s%s", _tty ? "\r" : "", _what.c_str(), done, total, now,
                     _tty ? "   " : "\n");
        std::fflush(stderr);
    }

    // Ends the rewritten line with a newline, so later messages start on a line of their own. It
    // ignores the waiting time.
    void Finish(const std::string& summary) {
        std::fprintf(stderr, "%s%s: %s (%.1f s)\n", _tty ? "\r" : "", _what.c_str(), summary.c_str(),
                     secondsSince(_start));
    }

private:
    std::string _what;
    bool _tty;
    Clock::time_point _start = Clock::now();
    // Far enough in the past that the first update passes both waiting times: at 0 s, 0 - (-100)
    // is more than 10. The -1 in _shown likewise lets a count of 0 through.
    double _last = -100.0;
    int _shown = -1;
};

// Takes the values by copy because it sorts them. An even number of values gives the mean of the
// middle two, so 1, 2, 4, 10 gives 3; with an integer T that mean would lose its half. No values
// give T{}.
template <class T>
T median(std::vector<T> values) {
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Makes one archive and returns an exit status, 0 or 1. Both branches fill puzzles and problem, so
// the error check and the writing are shared. The folder must exist already; main creates it.
int generate(const ArchivePlan& plan, const std::string& outDir, int workers) {
    Progress progress(plan.file);
    std::vector<Puzzle> puzzles;
    std::string problem;
    if (plan.kind == Kind::Scripted) {
        puzzles = MakeTutorialPuzzles(&problem);
        if (problem.empty()) progress.Finish(std::to_string(puzzles.size()) + " puzzles");
    } else {
        const WorldOutcome outcome =
            GenerateWorld(plan, workers, [&](int done, int total) { progress.Update(done, total); });
        problem = outcome.error;
        puzzles = outcome.puzzles;
        // Reported before problem is looked at, so a world that falls short still shows at which
        // stage its candidates were lost.
        progress.Finish(std::to_string(plan.candidates) + " candidates, " + std::to_string(outcome.made) + " made, " +
                        std::to_string(outcome.unique) + " unique, " + std::to_string(outcome.fitting) + " fit, " +
                        std::to_string(puzzles.size()) + " kept");
    }
    // Leaving here comes before the write, so a failed generation does not replace an archive that
    // is already in the folder.
    if (!problem.empty()) {
        std::fprintf(stderr, "lumkin-gen: %s\n", problem.c_str());
        return 1;
    }
    const std::string path = outDir + "/" + plan.file;
    if (auto error = WritePuzzleArchive(path, puzzles); !error.empty()) {
        std::fprintf(stderr, "lumkin-gen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Timings taken while every core grades are inflated by the load, so every puzzle is timed again
// here, one at a time, and the ones that looked slowest take the best of three more runs.
double retimeSlowest(const std::vector<Puzzle>& puzzles) {
    // The time comes first in the pair, so the sort goes by time and the index only settles ties
    // while leading back to the puzzle.
    std::vector<std::pair<double, size_t>> slowest;
    for (size_t i = 0; i < puzzles.size(); ++i) slowest.push_back({GradeWithHints(puzzles[i]).slowestMs, i});
    std::sort(slowest.begin(), slowest.end(), std::greater<>());
    double worst = 0;
    // Only the top eight, or all when there are fewer, are run again. Each counts with its best
    // time, and the worst of those is the result: 12 ms at first, then 9, 10 and 11 counts as 9.
    // Without puzzles the result is 0.
    for (size_t k = 0; k < slowest.size() && k < 8; ++k) {
        double best = slowest[k].first;
        for (int run = 0; run < 3; ++run) best = std::min(best, GradeWithHints(puzzles[slowest[k].second]).slowestMs);
        worst = std::max(worst, best);
    }
    return worst;
}

// Prints the table on stdout and everything else on stderr, so the table can be redirected
// cleanly. An archive that can't be read gets no row and sets the status to 1, but the others are
// still reported.
int report(const std::string& dir, int workers) {
    std::printf(
        "| archive | puzzles | islands (min, median, max) | score (min, median, max) | "
        "trial hints per puzzle (median, max) | slowest hint (ms) |\n");
    std::printf("|---|---|---|---|---|---|\n");
    int status = 0;
    for (const auto& plan : ArchiveSpecs()) {
        std::string error;
        const std::string bytes = ReadFileBytes(dir + "/" + plan.file, &error);
        // Parsing is tried only when the file was read, so a read error in the shared string is
        // not overwritten.
        const auto puzzles = error.empty() ? ReadPuzzleArchive(bytes, &error) : std::vector<Puzzle>{};
        if (!error.empty()) {
            std::fprintf(stderr, "lumkin-gen: %s: %s\n", plan.file.c_str(), error.c_str());
            status = 1;
            continue;
        }
        Progress progress(plan.file);
        // The jobs run in other processes, so what they store in memory here would be lost. Each
        // result therefore travels back as text, from EncodeCandidate to DecodeCandidate below.
        const auto results = RunInWorkers(
            static_cast<int>(puzzles.size()), workers,
            [&](int i) {
                Candidate c;
                c.index = i;
                c.puzzle = puzzles[static_cast<size_t>(i)];
                c.grade = GradeWithHints(c.puzzle);
                c.score = Score(c.grade, static_cast<int>(c.puzzle.points.size()));
                return EncodeCandidate(c);
            },
            [&](int done) { progress.Update(done, static_cast<int>(puzzles.size())); });
        std::vector<int> islands;
        std::vector<double> scores;
        std::vector<int> trials;
        for (const auto& text : results) {
            const Candidate c = DecodeCandidate(text);
            // An unsolved puzzle is named and turns the exit status to 1, yet its numbers still go
            // into the row.
            if (!c.grade.solved) {
                std::fprintf(stderr, "lumkin-gen: %s puzzle %d: %s\n", plan.file.c_str(), c.index,
                             c.grade.failure.c_str());
                status = 1;
            }
            islands.push_back(static_cast<int>(c.puzzle.points.size()));
            scores.push_back(c.score);
            trials.push_back(c.grade.trialHints);
        }
        progress.Finish("graded");
        // The row dereferences min_element and max_element, which is not allowed for an empty
        // range, so an archive without puzzles gets no row.
        if (puzzles.empty()) continue;
        // Must come after RunInWorkers has returned, when the grading jobs no longer compete for
        // the cores.
        const double slowestMs = retimeSlowest(puzzles);
        // The braces copy the whole numbers into a vector of doubles, so a median can fall between
        // two of them: 10 and 11 islands give 10.5.
        std::printf("| %s | %zu | %d, %g, %d | %g, %g, %g | %g, %d | %.2f |\n", plan.file.c_str(), puzzles.size(),
                    *std::min_element(islands.begin(), islands.end()), median<double>({islands.begin(), islands.end()}),
                    *std::max_element(islands.begin(), islands.end()), *std::min_element(scores.begin(), scores.end()),
                    median(scores), *std::max_element(scores.begin(), scores.end()),
                    median<double>({trials.begin(), trials.end()}), *std::max_element(trials.begin(), trials.end()),
                    slowestMs);
        // Makes the finished row visible before the long grading of the next archive starts, also
        // when stdout is a file or pipe.
        std::fflush(stdout);
    }
    std::printf("\nscore = %s\n", ScoreFormula());
    return status;
}

// One unique puzzle per seed, each in a file of its own, with the time it took on stderr.
int makeBig(const std::string& size, uint64_t seed, int count, const std::string& outDir) {
    int width = 0;
    int height = 0;
    char x = 0;
    char rest = 0;
    // The fourth conversion is there to catch trailing text: "40x60" converts three items,
    // "40x60a" four and "40" only one, so anything but exactly three is refused.
    if (std::sscanf(size.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' || width < 3 || height < 3 ||
        width > kMaxGridSide || height > kMaxGridSide) {
        std::fprintf(stderr, "lumkin-gen: --big wants WIDTHxHEIGHT, each 3 to %d, not \"%s\"\n", kMaxGridSide,
                     size.c_str());
        return 2;
    }
    std::error_code made;
    // With an error code the call does not throw. A folder that could not be made shows up as a
    // failed write below.
    std::filesystem::create_directories(outDir, made);
    for (int i = 0; i < count; ++i) {
        BigPuzzleStats stats;
        // Puzzle i uses seed + i, so --seed 5 --count 3 tries seeds 5, 6 and 7. The first seed
        // that fails ends the run, and files written before it stay.
        const auto puzzle = MakeBigPuzzle(width, height, seed + static_cast<uint64_t>(i), &stats);
        if (!puzzle) {
            std::fprintf(stderr, "lumkin-gen: seed %llu: no unique puzzle after %d attempts (%.0f ms)\n",
                         static_cast<unsigned long long>(seed + i), stats.attempts, stats.ms);
            return 1;
        }
        // Size and seed are both in the name, as in big-40x60-7.json, so puzzles of one run never
        // share a file.
        const std::string path =
            outDir + "/big-" + size + "-" + std::to_string(seed + static_cast<uint64_t>(i)) + ".json";
        if (std::string error; !WriteFileAtomically(path, WritePuzzleJson(*puzzle), &error)) {
            std::fprintf(stderr, "lumkin-gen: %s: cannot be written\n", path.c_str());
            return 1;
        }
        std::fprintf(stderr, "lumkin-gen: %s: %zu islands, %d attempts, %d islands set in, %.0f ms\n", path.c_str(),
                     puzzle->points.size(), stats.attempts, stats.repairs, stats.ms);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Makes the puzzle archives of Lumkin Isles, or reports on them."};
    bool all = false;
    bool doReport = false;
    std::vector<std::string> worlds;
    std::string outDir = "content/Puzzles";
    int workers = CoreCount();
    app.add_flag("--all", all, "regenerate all seven archives");
    app.add_option("--world", worlds, "regenerate one archive, by file or world name (repeatable)");
    app.add_flag("--report", doReport, "print one table row per archive found in --out");
    app.add_option("--out", outDir, "folder of the archives")->capture_default_str();
    app.add_option("--workers", workers, "worker processes")->capture_default_str()->check(CLI::Range(1, 1024));
    std::string big;
    uint64_t seed = 1;
    int count = 1;
    app.add_option("--big", big, "make unique puzzles of this size, WIDTHxHEIGHT, into --out");
    app.add_option("--seed", seed, "with --big: the first seed")->capture_default_str();
    app.add_option("--count", count, "with --big: how many puzzles")
        ->capture_default_str()
        ->check(CLI::Range(1, 100000));
    // Returns from main by itself on --help or a bad argument, so the code below sees only checked
    // options.
    CLI11_PARSE(app, argc, argv);

    // The modes are tried in this order: --big wins over --report, and either one over --all and
    // --world.
    if (!big.empty()) return makeBig(big, seed, count, outDir);
    if (doReport) return report(outDir, workers);
    std::vector<const ArchivePlan*> chosen;
    if (all) {
        for (const auto& plan : ArchiveSpecs()) chosen.push_back(&plan);
    }
    // Every name is looked up before anything is generated, so a misspelt one ends the run at once
    // instead of after long work on the others. Status 2 stands for wrong usage, 1 for work that
    // failed.
    for (const auto& name : worlds) {
        const ArchivePlan* plan = FindArchiveSpec(name);
        if (!plan) {
            std::fprintf(stderr, "lumkin-gen: no archive called \"%s\"\n", name.c_str());
            return 2;
        }
        chosen.push_back(plan);
    }
    if (chosen.empty()) {
        std::fprintf(stderr, "%s", app.help().c_str());
        return 2;
    }
    std::error_code made;
    std::filesystem::create_directories(outDir, made);
    const auto start = Clock::now();
    for (const ArchivePlan* plan : chosen) {
        // Stops at the first archive that fails; the ones before it are already written and the
        // later ones are not touched.
        if (int status = generate(*plan, outDir, workers); status != 0) return status;
    }
    std::fprintf(stderr, "lumkin-gen: done in %.1f s\n", secondsSince(start));
    return 0;
}
