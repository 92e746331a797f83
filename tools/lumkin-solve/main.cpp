// lumkin-solve PUZZLE.json [--board BOARD.json] [--steps]
// lumkin-solve --exact [--budget-ms N] PUZZLE.json...
// Asks the game's hint solver about a board, or plays a whole solve by taking hint after hint; with
// --exact, asks the exact solver whether each puzzle has no, one or several solutions.
// Exit status: 0 for an answer, 2 for input that could not be read.

#include "platform/Services.h"
#include "shell/Puzzle.h"
#include "solver/HintTrace.h"
#include "solver/Init.h"
#include "solver/Solver.h"
#include "solver/SolverError.h"
#include "solver/exact/ExactSolver.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using lumkin::Coordinate;
using lumkin::Line;
using OrderedJson = nlohmann::ordered_json;

// Thrown by the reading functions below with a message that names the file. solveExactly catches
// it for each puzzle and goes on, while main ends the run with status 2.
struct InputError {
    std::string message;
};

std::string readFile(const std::string& path) {
    auto text = lumkin::ReadWholeFile(path);
    if (!text) {
        throw InputError{path + ": cannot be opened or read"};
    }
    return std::move(*text);
}

// Reads the number as a double, so 3 and 3.0 both give 3 while 2.5 is refused. The text in where
// opens each message, so the user can find the item.
int32_t wholeMember(const nlohmann::json& object, const char* name, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) {
        throw InputError{where + " lacks the member \"" + name + "\""};
    }
    if (!it->is_number()) {
        throw InputError{where + ": member \"" + name + "\" is not a number"};
    }
    const double value = it->get<double>();
    // The range is tested on the double because converting one that does not fit an int32_t is
    // undefined behaviour.
    if (!std::isfinite(value) || value != std::floor(value) || value < -2147483648.0 || value > 2147483647.0) {
        throw InputError{where + ": member \"" + name + "\" is not a whole number"};
    }
    return static_cast<int32_t>(value);
}

// The board's fixed lines; each must join two islands that are nearest neighbours in a row or column,
// as every line the board can hold does.
std::vector<Line> readBoard(const std::string& path, const lumkin::Puzzle& puzzle) {
    const std::string text = readFile(path);
    // With false as the third argument the parser does not throw on bad text but returns a
    // discarded value, which the next test looks for.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        throw InputError{path + ": not valid JSON"};
    }
    if (!json.is_object()) {
        throw InputError{path + ": not a JSON object"};
    }
    auto lines = json.find("lines");
    if (lines == json.end()) {
        throw InputError{path + ": lacks the member \"lines\""};
    }
    if (!lines->is_array()) {
        throw InputError{path + ": member \"lines\" is not an array"};
    }
    const auto points = lumkin::ToSolverPoints(puzzle.points);
    // Each possible line is kept as its pair of ends, in the order _getPossibleLines gives them.
    // The lookup below puts the smaller end first, so it relies on Coordinate1 being the smaller
    // one, by X and then by Y.
    std::set<std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>> candidates;
    for (const auto& candidate : lumkin::Init::_getPossibleLines(points)) {
        candidates.insert({{candidate->Coordinate1.X, candidate->Coordinate1.Y},
                           {candidate->Coordinate2.X, candidate->Coordinate2.Y}});
    }
    std::vector<Line> board;
    std::set<std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>> seen;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const auto& item = (*lines)[i];
        const std::string where = path + ": line " + std::to_string(i);
        if (!item.is_object()) {
            throw InputError{where + " is not a JSON object"};
        }
        const Coordinate a(wholeMember(item, "x1", where), wholeMember(item, "y1", where));
        const Coordinate b(wholeMember(item, "x2", where), wholeMember(item, "y2", where));
        const int32_t count = wholeMember(item, "count", where);
        // A count of 0 is allowed and is kept as an entry of the board, so it also takes up its
        // pair of islands for the duplicate test.
        if (count < 0 || count > 2) {
            throw InputError{where + " has the count " + std::to_string(count) + ", not 0 to 2"};
        }
        // Puts the ends in one order, so a line may be written from either side: (4,2) to (1,2)
        // becomes (1,2) to (4,2). It also means the same line written backwards is caught as a
        // duplicate.
        auto key = std::make_pair(std::make_pair(a.X, a.Y), std::make_pair(b.X, b.Y));
        if (key.second < key.first) {
            std::swap(key.first, key.second);
        }
        if (!candidates.contains(key)) {
            throw InputError{where + " does not join two neighbouring islands"};
        }
        // insert reports false when the pair was there already, which makes the test and the
        // recording one step.
        if (!seen.insert(key).second) {
            throw InputError{where + " joins the same two islands as an earlier line"};
        }
        // Keeps the ends as the file gave them; the ordered key serves only the two checks.
        board.emplace_back(a, b, count);
    }
    return board;
}

// The puzzle reader leaves missing members at zero, which could pass for a point at (0,0); a file given
// on the command line must name every member.
void requireMembers(const std::string& text, const std::string& path) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    // Text of the wrong shape is passed over here and in the two returns below, since this
    // function looks only for missing members. readPuzzle has the puzzle reader judge the text
    // first.
    if (json.is_discarded() || !json.is_object()) {
        return;
    }
    for (const char* name : {"width", "height", "points"}) {
        if (!json.contains(name)) {
            throw InputError{path + ": lacks the member \"" + name + "\""};
        }
    }
    const auto& points = json["points"];
    if (!points.is_array()) {
        return;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!points[i].is_object()) {
            return;
        }
        for (const char* name : {"x", "y", "n"}) {
            if (!points[i].contains(name)) {
                throw InputError{path + ": point " + std::to_string(i) + " lacks the member \"" + name + "\""};
            }
        }
    }
}

// The ordered JSON type keeps members in the order they are added, so the output reads x1, y1, x2,
// y2, count instead of being sorted by name.
OrderedJson lineJson(const Line& l) {
    return OrderedJson{{"x1", l.Coordinate1.X},
                       {"y1", l.Coordinate1.Y},
                       {"x2", l.Coordinate2.X},
                       {"y2", l.Coordinate2.Y},
                       {"count", l.Count}};
}

// No hint becomes a JSON null, so the "hint" member is present in the output either way.
OrderedJson hintJson(const std::optional<lumkin::Hint>& hint) {
    if (!hint) {
        return nullptr;
    }
    // Starting from array() makes an empty list print as [], where a default JSON value would
    // print as null.
    auto lines = OrderedJson::array();
    for (const auto& l : hint->Lines) {
        lines.push_back(lineJson(l));
    }
    return OrderedJson{{"x", hint->X}, {"y", hint->Y}, {"lines", std::move(lines)}};
}

OrderedJson exactLinesJson(const std::vector<lumkin::exact::ExactLine>& lines) {
    auto out = OrderedJson::array();
    for (const auto& l : lines) {
        out.push_back(OrderedJson{{"x1", l.x1}, {"y1", l.y1}, {"x2", l.x2}, {"y2", l.y2}, {"count", l.count}});
    }
    return out;
}

// The reader's own checks come first and give the more telling message; only text it accepts is
// searched for missing members. Either failure is thrown as an InputError that starts with the
// path.
lumkin::Puzzle readPuzzle(const std::string& path) {
    std::string error;
    const std::string text = readFile(path);
    const auto puzzle = lumkin::ReadValidPuzzle(text, &error);
    if (!puzzle) {
        throw InputError{path + ": " + error};
    }
    requireMembers(text, path);
    return *puzzle;
}

// One JSON line per puzzle, in order; a puzzle that cannot be read is named and the rest answered.
int solveExactly(const std::vector<std::string>& paths, double budgetMs) {
    int status = 0;
    for (const auto& path : paths) {
        // The path goes in before the reading is tried, so the line names its puzzle even when it
        // ends in an error.
        OrderedJson out{{"puzzle", path}};
        try {
            const lumkin::Puzzle puzzle = readPuzzle(path);
            // Started after the file is read, so the time covers building the board and solving
            // it, but not the disk.
            const auto start = std::chrono::steady_clock::now();
            const auto board = lumkin::exact::ExactBoard::Build(puzzle.points);
            const auto answer = lumkin::exact::ExactSolver::Solve(board, budgetMs);
            const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
            using lumkin::exact::Verdict;
            out["verdict"] = lumkin::exact::VerdictName(answer.verdict);
            // Only these two verdicts come with a solution to print; for the others the member is
            // left out. LinesOf is asked of the same board that was solved, as the answer is
            // expressed in that board's terms.
            if (answer.verdict == Verdict::Unique || answer.verdict == Verdict::Several) {
                out["solution"] = exactLinesJson(board.LinesOf(answer.solution));
            }
            if (answer.verdict == Verdict::Several) {
                out["second"] = exactLinesJson(board.LinesOf(answer.second));
            }
            // Rounds to three decimals: 12.34567 ms becomes 12345.67, then 12346, then 12.346.
            out["ms"] = std::round(spent.count() * 1000.0) / 1000.0;
        } catch (const InputError& e) {
            std::cerr << "lumkin-solve: " << e.message << '\n';
            // The message goes to stdout as well as stderr, so a program reading the output still
            // gets one line per puzzle. The status stays 2 even if later puzzles are answered.
            out["error"] = e.message;
            status = 2;
        }
        std::cout << out.dump() << '\n';
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Asks the hint solver about a puzzle's board."};
    std::vector<std::string> puzzlePaths;
    std::string boardPath;
    bool steps = false;
    bool exact = false;
    double budgetMs = 0;
    app.add_option("PUZZLE", puzzlePaths, "the puzzle, as JSON (with --exact, one or more)")->required();
    app.add_option("--board", boardPath,
                   "the board's fixed lines: {\"lines\":[{\"x1\",\"y1\",\"x2\",\"y2\",\"count\"}]}");
    app.add_flag("--steps", steps, "apply hint after hint until none is given, one JSON line per step");
    app.add_flag("--exact", exact, "ask the exact solver: none, unique, several (with a second solution) or unknown");
    app.add_option("--budget-ms", budgetMs, "with --exact: give up on a puzzle after this long (0: no limit)")
        ->check(CLI::NonNegativeNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // A call for help is also a ParseError in CLI11, so it has to be caught first to keep its
        // own exit status of 0.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; its return value is dropped because wrong usage gives
        // 2 here, whatever code CLI11 has for it.
        app.exit(e);
        return 2;
    }
    if (exact) {
        if (!boardPath.empty() || steps) {
            std::cerr << "lumkin-solve: --exact takes neither --board nor --steps\n";
            return 2;
        }
        return solveExactly(puzzlePaths, budgetMs);
    }
    // The option accepts several paths for the sake of --exact, so the limit of one has to be
    // checked here.
    if (puzzlePaths.size() != 1) {
        std::cerr << "lumkin-solve: without --exact, give one puzzle\n";
        return 2;
    }

    try {
        const std::string& puzzlePath = puzzlePaths.front();
        const auto puzzle = std::optional<lumkin::Puzzle>(readPuzzle(puzzlePath));
        std::vector<Line> board;
        if (!boardPath.empty()) {
            // Needs the puzzle read first, because each line is checked against its islands.
            board = readBoard(boardPath, *puzzle);
        }
        const auto points = lumkin::ToSolverPoints(puzzle->points);

        if (steps) {
            // The trace gets a board in any case, an empty one without --board, whereas the single
            // question below passes null then.
            const auto trace = lumkin::HintTrace::Run(points, &board);
            for (std::size_t i = 0; i < trace.steps.size(); ++i) {
                // Steps are numbered from 1. The line after the last step is a summary and can be
                // told apart by its "solved" member.
                std::cout << OrderedJson{{"step", i + 1}, {"hint", hintJson(trace.steps[i].hint)}}.dump() << '\n';
            }
            std::cout << OrderedJson{{"solved", trace.solved},
                                     {"err", trace.err},
                                     {"steps", trace.steps.size()},
                                     {"trialHints", trace.trialHints}}
                             .dump()
                      << '\n';
            return 0;
        }

        const lumkin::BoardLineMap lines = lumkin::MakeBoardLineMap(board);
        // What decides is whether --board was given, not whether it holds lines: a file with an
        // empty "lines" array still passes a map, just an empty one.
        const auto result = lumkin::Solver::Solve(points, boardPath.empty() ? nullptr : &lines);
        auto solution = OrderedJson::array();
        for (const auto& l : result.solution) {
            solution.push_back(lineJson(l));
        }
        // The solver's err is part of the answer, so the exit status is 0 whatever it holds.
        std::cout << OrderedJson{{"err", result.err},
                                 {"hint", hintJson(result.hint)},
                                 {"solution", std::move(solution)}}
                         .dump()
                  << '\n';
        return 0;
    } catch (const InputError& e) {
        std::cerr << "lumkin-solve: " << e.message << '\n';
        return 2;
    } catch (const lumkin::SolverError& e) {
        // The file was readable but the solver refused the puzzle; this too counts as unusable
        // input and ends with 2.
        std::cerr << "lumkin-solve: the solver cannot model this puzzle: " << e.what() << '\n';
        return 2;
    }
}
