#pragma once
// Deterministic puzzle archives built in memory with libzip, and a scene with the shell's controllers
// over them, for the shell's unit and integration tests.

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/Puzzle.h"
#include "shell/PuzzleCollectionController.h"
#include "tests/TestSupport.h"

namespace lumkin::testing {

struct ZipEntry {
    std::string name;
    std::string data;
    bool deflate = true;
};

// A zip archive holding the entries in this order.
inline std::string MakeZip(const std::vector<ZipEntry>& entries) {
    if (entries.empty()) {
        // libzip writes nothing for an empty archive; an empty zip is its end record alone.
        return std::string("PK\x05\x06", 4) + std::string(18, '\0');
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!memory) throw std::runtime_error("zip_source_buffer_create failed");
    zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open_from_source failed");
    // The source must outlive the archive's close so that its bytes can be read back.
    zip_source_keep(memory);
    for (const auto& e : entries) {
        zip_source_t* data = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
        const zip_int64_t index = zip_file_add(archive, e.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error("zip_file_add failed");
        zip_set_file_compression(archive, zip_uint64_t(index), e.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
    zip_source_open(memory);
    zip_source_seek(memory, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(memory);
    if (size < 0) throw std::runtime_error("zip_source_tell failed");
    zip_source_seek(memory, 0, SEEK_SET);
    std::string bytes(size_t(size), '\0');
    zip_source_read(memory, bytes.data(), zip_uint64_t(size));
    zip_source_close(memory);
    zip_source_free(memory);
    return bytes;
}

// Puzzle i of a fixture world: a small sound puzzle whose difficulty tells which one it is.
inline Puzzle FixturePuzzle(int i) {
    Puzzle p;
    p.width = 3;
    p.height = 2;
    p.points = {{0, 0, 1}, {2, 0, 2}, {2, 1, 1}};
    p.difficulty = i;
    return p;
}

inline std::string FixtureArchive(int count) {
    std::vector<ZipEntry> entries;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%03d.json", i);
        entries.push_back({name, WritePuzzleJson(FixturePuzzle(i))});
    }
    return MakeZip(entries);
}

// How many puzzles each fixture world holds; small and uneven so that wrapping shows.
inline const std::map<std::string, int, std::less<>>& FixtureCounts() {
    static const std::map<std::string, int, std::less<>> counts{
        {"The Meadow", 5},     {"The Moorland", 6}, {"The Bayou", 3},   {"Blackwater River", 4},
        {"Flooded Forest", 4}, {"The Swamp", 4},    {"Dark Forest", 5},
    };
    return counts;
}

// The seven archives under dir/Puzzles, as a content folder.
inline void WriteFixtureArchives(const std::filesystem::path& dir) {
    for (const auto world : PuzzleCollectionController::WORLDS) {
        WriteBytes(dir / std::string(PuzzleCollectionController::ArchiveOf(world)),
                   FixtureArchive(FixtureCounts().at(std::string(world))));
    }
}

}  // namespace lumkin::testing
