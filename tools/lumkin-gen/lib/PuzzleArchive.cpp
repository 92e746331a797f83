/*
 * Packs puzzle records into a zip file and reads them back, using libzip. The writer turns each
 * record into JSON text, adds it under a numbered name and lets libzip write the file when the
 * archive is closed. Reading works in two layers: one decompresses the entries to text, the other
 * parses and validates those texts as puzzles. Failures travel as text, and the readers also
 * return what they had gathered before the failure.
 */
#include "tools/lumkin-gen/lib/PuzzleArchive.h"

#include "platform/Services.h"

#include <zip.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace lumkin::gen {
namespace {

// 2020-01-01 00:00:00 as a DOS date and time; set directly so the local time zone plays no part.
constexpr zip_uint16_t DOS_TIME = 0;
// The date packs the years since 1980 from bit 9, the month from bit 5 and the day in the low
// bits: 40 << 9 is 20480, plus 32 for January and 1 for the day gives 20513.
constexpr zip_uint16_t DOS_DATE = ((2020 - 1980) << 9) | (1 << 5) | 1;

// Discards instead of closing, so an early return while writing drops the pending entries and
// writes no half-filled archive.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// The text belongs to the archive's error state, so it is copied into a string before the archive
// is discarded.
std::string zipError(zip_t* archive) {
    return zip_strerror(archive);
}

}  // namespace

std::string WritePuzzleArchive(const std::string& path, const std::vector<Puzzle>& puzzles) {
    std::remove(path.c_str());
    int code = 0;
    zip_t* raw = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!raw) {
        // With no archive to ask, the bare code is turned into text through a temporary error
        // object, and the text is copied before that object is released.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string message = path + ": " + zip_error_strerror(&error);
        zip_error_fini(&error);
        return message;
    }
    std::unique_ptr<zip_t, ZipCloser> archive(raw);
    // libzip keeps the source buffers until the archive is written, so the texts must outlive it.
    std::vector<std::string> texts;
    // Without the reserve, a growing vector would move its strings, and a short text stored inside
    // its string object would change address while libzip still points to it.
    texts.reserve(puzzles.size());
    for (size_t i = 0; i < puzzles.size(); ++i) {
        texts.push_back(WritePuzzleJson(puzzles[i]));
        const std::string& text = texts.back();
        zip_source_t* source = zip_source_buffer(archive.get(), text.data(), text.size(), 0);
        if (!source) return path + ": " + zipError(archive.get());
        char name[32];
        // Index 7 becomes 007.json. The name is only a label: the order of play comes from the
        // order of adding.
        std::snprintf(name, sizeof name, "%03zu.json", i);
        const zip_int64_t index = zip_file_add(archive.get(), name, source, ZIP_FL_ENC_UTF_8);
        // The archive takes over the source only when the add succeeds, so a failed add must free
        // it here.
        if (index < 0) {
            zip_source_free(source);
            return path + ": " + zipError(archive.get());
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive.get(), entry, ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_dostime(archive.get(), entry, DOS_TIME, DOS_DATE, 0) != 0 ||
            zip_file_set_external_attributes(archive.get(), entry, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0) {
            return path + ": " + zipError(archive.get());
        }
    }
    // A successful zip_close frees the archive, so the smart pointer has to let go first. After a
    // failed close the archive still exists: its message is read, then it is discarded.
    zip_t* closing = archive.release();
    if (zip_close(closing) != 0) {
        std::string message = path + ": " + zipError(closing);
        zip_discard(closing);
        return message;
    }
    return {};
}

// Error is written only on failure, so a caller that passes an empty string can test it
// afterwards.
std::vector<std::string> ReadArchiveEntries(const std::string& bytes, std::string* error) {
    std::vector<std::string> entries;
    zip_error_t zipErr;
    zip_error_init(&zipErr);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipErr);
    if (!source) {
        if (error) *error = zip_error_strerror(&zipErr);
        zip_error_fini(&zipErr);
        return entries;
    }
    // An opened archive owns the source and frees it with itself; after a failed open the source
    // is still ours to free.
    zip_t* raw = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipErr);
    if (!raw) {
        if (error) *error = zip_error_strerror(&zipErr);
        zip_error_fini(&zipErr);
        zip_source_free(source);
        return entries;
    }
    zip_error_fini(&zipErr);
    std::unique_ptr<zip_t, ZipCloser> archive(raw);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_file_t* file = zip_fopen_index(archive.get(), index, 0);
        if (!file) {
            if (error) *error = "entry " + std::to_string(i) + ": " + zipError(archive.get());
            return entries;
        }
        std::string text;
        char buffer[4096];
        zip_int64_t got = 0;
        while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
        const bool failed = got < 0;
        // The message is copied before zip_fclose, which frees the file it belongs to.
        std::string why = failed ? zip_file_strerror(file) : "";
        zip_fclose(file);
        if (failed) {
            if (error) *error = "entry " + std::to_string(i) + ": " + why;
            return entries;
        }
        entries.push_back(std::move(text));
    }
    return entries;
}

std::vector<Puzzle> ReadPuzzleArchive(const std::string& bytes, std::string* error) {
    std::vector<Puzzle> puzzles;
    std::string problem;
    const auto entries = ReadArchiveEntries(bytes, &problem);
    // An archive without entries is no failure, so the error text decides here, not the number of
    // entries.
    if (!problem.empty()) {
        if (error) *error = problem;
        return puzzles;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        auto puzzle = ReadValidPuzzle(entries[i], &problem);
        if (!puzzle) {
            if (error) *error = "entry " + std::to_string(i) + ": " + problem;
            return puzzles;
        }
        puzzles.push_back(std::move(*puzzle));
    }
    return puzzles;
}

std::string ReadFileBytes(const std::string& path, std::string* error) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) {
        if (error) *error = path + ": cannot open";
        return {};
    }
    return std::move(*bytes);
}

}  // namespace lumkin::gen
