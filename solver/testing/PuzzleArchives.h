#pragma once
// Reads every puzzle of the zip archives in a folder, for tests and benchmarks that run the solver on
// the puzzles we ship. Archives or entries that cannot be read are left out.

#include "shell/Puzzle.h"
#include "solver/SolverInput.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace lumkin::test {

struct ArchivePuzzle {
    std::string name;  // archive file name and entry position
    std::vector<SolverPoint> points;
};

inline std::vector<ArchivePuzzle> ReadPuzzleArchives(const std::filesystem::path& dir) {
    std::vector<ArchivePuzzle> puzzles;
    std::error_code error;
    std::vector<std::filesystem::path> archives;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.path().extension() == ".zip") archives.push_back(entry.path());
    }
    std::sort(archives.begin(), archives.end());
    for (const auto& path : archives) {
        int zipError = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &zipError);
        if (!archive) continue;
        const zip_int64_t entries = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < entries; ++i) {
            zip_stat_t stat;
            if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0) continue;
            zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
            if (!file) continue;
            std::string text(static_cast<std::size_t>(stat.size), '\0');
            const zip_int64_t got = zip_fread(file, text.data(), stat.size);
            zip_fclose(file);
            if (got != static_cast<zip_int64_t>(stat.size)) continue;
            if (auto puzzle = ReadValidPuzzle(text, nullptr)) {
                puzzles.push_back(
                    {path.filename().string() + " #" + std::to_string(i), ToSolverPoints(puzzle->points)});
            }
        }
        zip_close(archive);
    }
    return puzzles;
}

}  // namespace lumkin::test
