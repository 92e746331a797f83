// lumkin-exact-bench FOLDER... [--budget-ms N] [--each] [--cpu-time]
// Runs the exact solver on every puzzle file under the folders, one thread, and prints per island
// count how many were answered and the mean, median and worst time. Every solution it returns is
// checked against the rules on its own. Exit status 1 when a returned solution is wrong.

#include "platform/Services.h"
#include "shell/Puzzle.h"
#include "solver/exact/ExactSolver.h"
#include "solver/exact/SolutionChecker.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <time.h>

namespace {

// Time used by the calling thread alone, so work by other processes is left out. A single reading
// means little; callers subtract two. A reading of 1 s and 500,000,000 ns gives 1000 + 500 = 1500
// ms.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Times the exact solver on a folder of puzzles."};
    std::vector<std::string> folders;
    double budgetMs = 20000;
    bool each = false;
    bool cpuTime = false;
    app.add_option("FOLDER", folders, "folders of puzzle files (searched below)")->required();
    app.add_option("--budget-ms", budgetMs, "give up on a puzzle after this long");
    app.add_flag("--each", each, "print one line per puzzle as well");
    app.add_flag("--cpu-time", cpuTime, "give the thread's processor time instead of wall time, for a loaded machine");
    CLI11_PARSE(app, argc, argv);

    std::vector<std::filesystem::path> files;
    for (const auto& folder : folders) {
        // With ec passed in, a folder that cannot be opened gives an empty range instead of an
        // exception. The loop then adds nothing and the test after it ends the run with status 2,
        // before any puzzle is timed.
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
        }
        if (ec) {
            std::cerr << "lumkin-exact-bench: " << folder << ": " << ec.message() << '\n';
            return 2;
        }
    }
    // Directory iteration has no fixed order, so sorting keeps the printed lines in the same order
    // from run to run. A file reached through two overlapping folders stays in the list twice and
    // is timed twice.
    std::sort(files.begin(), files.end());

    struct Row {
        int puzzles = 0;
        int answered = 0;
        int several = 0;
        std::vector<double> ms;
        uint64_t nodes = 0;
    };
    // Keyed by island count; the map's ordering makes the final table run from the fewest islands
    // to the most.
    std::map<size_t, Row> rows;
    bool wrong = false;
    for (const auto& file : files) {
        std::string error;
        const auto text = lumkin::ReadWholeFile(file.string());
        const auto puzzle = text ? lumkin::ParsePuzzleJson(*text, &error) : std::nullopt;
        // A file that cannot be read or parsed is reported and skipped: it enters no row and
        // leaves the exit status alone. The error text stays empty when the reading itself failed,
        // since only the parser fills it.
        if (!puzzle) {
            std::cerr << "lumkin-exact-bench: " << file.string() << ": cannot be read " << error << '\n';
            continue;
        }
        // Both clocks start after parsing, so the figure covers building the board and solving it
        // but no file access.
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        const auto board = lumkin::exact::ExactBoard::Build(puzzle->points);
        const auto answer = lumkin::exact::ExactSolver::Solve(board, budgetMs);
        const double ms =
            cpuTime ? threadCpuMs() - cpuStart
                    : std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The row is created here and gets a time straight away, so no row is ever without one;
        // the division by n and the median below depend on that.
        Row& row = rows[puzzle->points.size()];
        ++row.puzzles;
        row.ms.push_back(ms);
        row.nodes += answer.nodes;
        using lumkin::exact::Verdict;
        // An Unknown verdict is not counted as answered, yet its time and nodes are already in the
        // row, so the mean and worst columns include puzzles the solver gave up on.
        if (answer.verdict != Verdict::Unknown) ++row.answered;
        if (answer.verdict == Verdict::Several) ++row.several;
        for (const auto* counts : {&answer.solution, &answer.second}) {
            // On a board with edges, an empty vector means no solution was returned in this place,
            // so there is nothing to check.
            if (counts->empty() && board.edges.size() > 0) continue;
            const std::string problem = lumkin::exact::CheckSolution(puzzle->points, board.LinesOf(*counts));
            if (!problem.empty()) {
                std::cerr << "lumkin-exact-bench: " << file.string() << ": wrong solution: " << problem << '\n';
                wrong = true;
            }
        }
        // Two equal solutions would each pass the rule check above, yet they do not prove that the
        // puzzle has several, so this is tested separately.
        if (answer.verdict == Verdict::Several && answer.solution == answer.second) {
            std::cerr << "lumkin-exact-bench: " << file.string() << ": the second solution is the first\n";
            wrong = true;
        }
        if (each) {
            std::printf("%s %s %.2f ms %llu nodes\n", file.filename().string().c_str(),
                        lumkin::exact::VerdictName(answer.verdict), ms, static_cast<unsigned long long>(answer.nodes));
        }
    }
    std::printf("%8s %8s %9s %8s %10s %10s %10s %12s\n", "islands", "puzzles", "answered", "several", "mean ms",
                "median ms", "worst ms", "nodes/puz");
    for (auto& [islands, row] : rows) {
        // Sorting puts the median in the middle and the worst time at the back; both are read by
        // position below.
        std::sort(row.ms.begin(), row.ms.end());
        double sum = 0;
        for (double m : row.ms) sum += m;
        const size_t n = row.ms.size();
        // Times 1, 2, 4 and 10 give n = 4 and (ms[1] + ms[2]) / 2 = 3; with only 1, 2 and 4, n is
        // odd and ms[1] = 2 is taken.
        const double median = n % 2 ? row.ms[n / 2] : (row.ms[n / 2 - 1] + row.ms[n / 2]) / 2;
        std::printf("%8zu %8d %9d %8d %10.3f %10.3f %10.3f %12.0f\n", islands, row.puzzles, row.answered, row.several,
                    sum / static_cast<double>(n), median, row.ms.back(),
                    static_cast<double>(row.nodes) / static_cast<double>(n));
    }
    return wrong ? 1 : 0;
}
