// Every shipped puzzle, opened as the game opens it: well-formed, fair (one solution), solved to the
// end by the game's own hints, and of the sort its world promises, in play order.

#include "platform/Errors.h"
#include "shell/PuzzleArchive.h"
#include "solver/HintTrace.h"
#include "solver/Solver.h"
#include "tests/content/ShippedArchives.h"
#include "tools/lumkin-gen/lib/ExactSolver.h"
#include "tools/lumkin-gen/lib/Generation.h"
#include "tools/lumkin-gen/lib/Grading.h"
#include "tools/lumkin-gen/lib/PuzzleArchive.h"
#include "tools/lumkin-gen/lib/TutorialPuzzles.h"
#include "tools/lumkin-gen/lib/Workers.h"
#include "tools/lumkin-gen/lib/Worlds.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace lumkin::gen {
namespace {

std::string archiveBytes(const ArchivePlan& plan) {
    std::string error;
    std::string bytes = ReadFileBytes(ShippedArchivePath(plan), &error);
    EXPECT_EQ(error, "");
    return bytes;
}

// The members of a record and of its points, with their JSON types.
std::string recordShape(const std::string& text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return "not a JSON object";
    const std::set<std::string> want{"width", "height", "points", "difficulty"};
    std::set<std::string> got;
    for (const auto& [key, value] : json.items()) got.insert(key);
    if (got != want) return "members are not width, height, points, difficulty";
    if (!json["width"].is_number_integer() || !json["height"].is_number_integer()) return "grid size not integers";
    if (!json["difficulty"].is_number()) return "difficulty not a number";
    if (!json["points"].is_array()) return "points not an array";
    for (const auto& point : json["points"]) {
        if (!point.is_object() || point.size() != 3) return "a point is not an object of x, y, n";
        for (const char* member : {"x", "y", "n"}) {
            if (!point.contains(member) || !point[member].is_number_integer()) return "a point lacks integer x, y, n";
        }
    }
    return "";
}

std::string neighbouringIslands(const Puzzle& puzzle) {
    std::set<std::pair<int, int>> spots;
    for (const auto& p : puzzle.points) spots.insert({p.x, p.y});
    for (const auto& p : puzzle.points) {
        if (spots.count({p.x + 1, p.y}) || spots.count({p.x, p.y + 1})) {
            return "islands next to each other at (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
        }
    }
    return "";
}

// A board is fitted and centred on its grid: an empty row or column at an edge would push it aside.
std::string emptyEdge(const Puzzle& puzzle) {
    bool left = false, right = false, bottom = false, top = false;
    for (const auto& p : puzzle.points) {
        left = left || p.x == 0;
        right = right || p.x == puzzle.width - 1;
        bottom = bottom || p.y == 0;
        top = top || p.y == puzzle.height - 1;
    }
    if (!left || !right) return "an empty column at the grid's edge";
    if (!bottom || !top) return "an empty row at the grid's edge";
    return "";
}

// Everything known about one shipped puzzle after checking it.
struct Checked {
    std::string problem;
    double difficulty = 0;
    double score = 0;
    int islands = 0;
};

// The heavy part (exact count and the hint solve) of one record; runs in a worker process.
std::string checkRecord(const ArchivePlan& plan, int index, const std::string& text) {
    nlohmann::json out;
    auto fail = [&](const std::string& why) {
        out["problem"] = "puzzle " + std::to_string(index) + ": " + why;
        return out.dump();
    };
    if (auto shape = recordShape(text); !shape.empty()) return fail(shape);
    std::string error;
    const auto puzzle = ReadValidPuzzle(text, &error);
    if (!puzzle) return fail(error);
    if (plan.kind == Kind::Scripted) {
        // The lessons keep the tutorial's own grid, which their texts and pictures refer to.
        if (puzzle->width != plan.width || puzzle->height != plan.height) return fail("wrong grid size");
    } else {
        if (puzzle->width > plan.width || puzzle->height > plan.height) return fail("grid larger than the world's");
        if (auto edge = emptyEdge(*puzzle); !edge.empty()) return fail(edge);
    }
    if (auto near = neighbouringIslands(*puzzle); !near.empty()) return fail(near);
    const int solutions = CountSolutions(BuildLayout(puzzle->points)).solutions;
    if (solutions != 1) return fail(std::to_string(solutions) + " solutions");
    const Grade grade = GradeWithHints(*puzzle);
    if (!grade.solved) return fail("hints do not solve it: " + grade.failure);
    // The red marks of a wrong board compare with the solution of the empty board: it must be whole,
    // or correct lines would be marked.
    const auto points = ToSolverPoints(puzzle->points);
    if (!HintTrace::IsSolved(points, Solver::Solve(points, nullptr).solution)) {
        return fail("the solution of the empty board is not complete");
    }
    if (plan.kind == Kind::Scripted) {
        if (auto lesson = CheckTutorialPuzzle(index, *puzzle, grade); !lesson.empty()) return fail(lesson);
    } else if (!FitsWorld(plan, *puzzle, grade)) {
        return fail("not of the world's kind or island range (" + std::to_string(puzzle->points.size()) + " islands, " +
                    std::to_string(grade.trialHints) + " trial hints)");
    }
    out["problem"] = "";
    out["difficulty"] = puzzle->difficulty;
    out["score"] = Score(grade, static_cast<int>(puzzle->points.size()));
    out["islands"] = puzzle->points.size();
    return out.dump();
}

std::vector<Checked> checkArchive(const ArchivePlan& plan) {
    std::string error;
    const auto entries = ReadArchiveEntries(archiveBytes(plan), &error);
    EXPECT_EQ(error, "") << plan.file;
    const auto results = RunInWorkers(
        static_cast<int>(entries.size()), CoreCount(),
        [&](int i) { return checkRecord(plan, i, entries[static_cast<size_t>(i)]); }, nullptr);
    std::vector<Checked> checked;
    for (const auto& text : results) {
        const auto json = nlohmann::json::parse(text);
        Checked c;
        c.problem = json["problem"].get<std::string>();
        if (c.problem.empty()) {
            c.difficulty = json["difficulty"].get<double>();
            c.score = json["score"].get<double>();
            c.islands = json["islands"].get<int>();
        }
        checked.push_back(c);
    }
    return checked;
}

// The stored difficulties in archive order; that each one is its puzzle's score is checked below.
std::vector<double> storedDifficulties(const ArchivePlan& plan) {
    std::string error;
    const auto puzzles = ReadPuzzleArchive(archiveBytes(plan), &error);
    EXPECT_EQ(error, "") << plan.file;
    std::vector<double> difficulties;
    for (const auto& p : puzzles) difficulties.push_back(p.difficulty);
    return difficulties;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) return 0;
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

class ShippedArchive : public testing::TestWithParam<ArchivePlan> {};

TEST_P(ShippedArchive, IsAPlainZipOfPuzzleEntries) {
    const ArchivePlan& plan = GetParam();
    const std::string bytes = archiveBytes(plan);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    ASSERT_NE(source, nullptr);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(archive, nullptr) << plan.file << ": " << zip_error_strerror(&error);
    zip_error_fini(&error);
    ASSERT_EQ(zip_get_num_entries(archive, 0), plan.puzzles) << plan.file;
    for (zip_int64_t i = 0; i < plan.puzzles; ++i) {
        zip_stat_t stat;
        ASSERT_EQ(zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat), 0);
        const std::string name = stat.name;
        EXPECT_NE(name.back(), '/') << plan.file << ": a directory entry";
        EXPECT_EQ(stat.encryption_method, ZIP_EM_NONE) << plan.file << ": " << name;
        EXPECT_TRUE(stat.comp_method == ZIP_CM_STORE || stat.comp_method == ZIP_CM_DEFLATE) << name;
    }
    zip_discard(archive);
}

// The checks below read the archives with the generator's reader; the game has a reader of its own,
// which must open every archive and hand out the very same records.
TEST_P(ShippedArchive, OpensInTheGameWithTheRecordsTheChecksSee) {
    const ArchivePlan& plan = GetParam();
    const std::string bytes = archiveBytes(plan);
    std::string error;
    const auto checkedRecords = ReadPuzzleArchive(bytes, &error);
    ASSERT_EQ(error, "") << plan.file;
    std::unique_ptr<lumkin::PuzzleArchive> game;
    try {
        game = lumkin::PuzzleArchive::Open("Puzzles/" + plan.file, bytes);
    } catch (const StartupError& e) {
        FAIL() << e.what();
    }
    ASSERT_EQ(game->Count(), static_cast<int>(checkedRecords.size())) << plan.file;
    for (int i = 0; i < game->Count(); ++i) {
        EXPECT_EQ(WritePuzzleJson(game->Read(i)), WritePuzzleJson(checkedRecords[static_cast<size_t>(i)]))
            << plan.file << ": puzzle " << i;
    }
}

TEST_P(ShippedArchive, EveryPuzzleIsSoundFairAndSolvedByHints) {
    const ArchivePlan& plan = GetParam();
    const auto checked = checkArchive(plan);
    ASSERT_EQ(static_cast<int>(checked.size()), plan.puzzles) << plan.file;
    for (const auto& c : checked) {
        EXPECT_EQ(c.problem, "") << plan.file;
        if (c.problem.empty()) {
            EXPECT_DOUBLE_EQ(c.difficulty, c.score) << plan.file << ": difficulty is not its score";
        }
    }
}

TEST_P(ShippedArchive, IsInPlayOrderByScore) {
    const ArchivePlan& plan = GetParam();
    if (plan.kind == Kind::Scripted) GTEST_SKIP() << "the tutorial follows its script";
    const auto difficulties = storedDifficulties(plan);
    ASSERT_EQ(static_cast<int>(difficulties.size()), plan.puzzles) << plan.file;
    for (size_t i = 1; i < difficulties.size(); ++i) {
        EXPECT_LE(difficulties[i - 1], difficulties[i]) << plan.file << ": puzzle " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Puzzles, ShippedArchive, testing::ValuesIn(ArchiveSpecs()), ArchiveTestName);

// A world labelled harder than another must really be harder: its median score is higher.
// (Each stored difficulty is checked against its puzzle's score above.)
TEST(ShippedWorlds, DifficultyLabelsFollowTheScores) {
    std::vector<std::pair<int, const ArchivePlan*>> ranked;
    for (const auto& plan : ArchiveSpecs()) {
        if (plan.labelRank > 0) ranked.push_back({plan.labelRank, &plan});
    }
    for (const auto& [rankA, a] : ranked) {
        for (const auto& [rankB, b] : ranked) {
            if (rankA >= rankB) continue;
            EXPECT_LT(median(storedDifficulties(*a)), median(storedDifficulties(*b)))
                << a->world << " (" << a->label << ") against " << b->world << " (" << b->label << ")";
        }
    }
}

}  // namespace
}  // namespace lumkin::gen
