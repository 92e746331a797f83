/*
 * Opens a zip archive held in memory and hands out its entries as puzzles, by number. Opening sets
 * up the zip handle and the entry count; the checks then walk the entries in order, some per call
 * or all at once, and a counter remembers how far they got. Checking and reading share one path:
 * unpack the entry in full, then parse and validate its text. No unpacked text is kept, so each
 * read does the work again.
 */
#include "shell/PuzzleArchive.h"

#include <zip.h>

#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/Errors.h"

namespace lumkin {
namespace {

// The text belongs to the error object, so it is copied before zip_error_fini frees it. The
// caller's error must be initialised again before reuse.
std::string zipErrorText(zip_error_t& error) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

PuzzleArchive::PuzzleArchive(Key, std::string name, std::string bytes)
    : _name(std::move(name)), _bytes(std::move(bytes)) {}

// This body runs before the members are destroyed, so libzip lets go of _bytes while the buffer
// still exists. _zip is null when opening failed.
PuzzleArchive::~PuzzleArchive() {
    if (_zip) zip_discard(_zip);
}

std::unique_ptr<PuzzleArchive> PuzzleArchive::OpenUnchecked(std::string name, std::string bytes) {
    auto archive = std::make_unique<PuzzleArchive>(Key{}, std::move(name), std::move(bytes));
    const std::string& label = archive->_name;

    zip_error_t error;
    zip_error_init(&error);
    // The pointer is taken from the member, after the move, because moving a short string changes
    // its address. The 0 tells libzip not to free the buffer.
    zip_source_t* source = zip_source_buffer_create(archive->_bytes.data(), archive->_bytes.size(), 0, &error);
    if (!source) {
        throw StartupError(label + " cannot be opened: " + zipErrorText(error));
    }
    // A successful open takes over source; a failed one leaves it with the caller. So the second
    // attempt below can use it again, and the final failure has to free it.
    archive->_zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive->_zip && zip_error_code_zip(&error) == ZIP_ER_EXISTS) {
        // The strict checks refuse two entries of one name, but only after every other check has
        // passed. Entries are known by their place, never by their name, so such an archive is sound.
        zip_error_fini(&error);
        zip_error_init(&error);
        archive->_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    }
    if (!archive->_zip) {
        zip_source_free(source);
        throw StartupError(label + " is not a valid zip archive: " + zipErrorText(error));
    }
    zip_error_fini(&error);

    const zip_int64_t entries = zip_get_num_entries(archive->_zip, 0);
    if (entries <= 0) {
        throw StartupError(label + " holds no puzzles");
    }
    if (entries > std::numeric_limits<int>::max()) {
        throw StartupError(label + " holds too many entries");
    }
    archive->_count = static_cast<int>(entries);

    return archive;
}

std::unique_ptr<PuzzleArchive> PuzzleArchive::Open(std::string name, std::string bytes) {
    auto archive = OpenUnchecked(std::move(name), std::move(bytes));
    archive->CheckSome(archive->_count);
    return archive;
}

bool PuzzleArchive::CheckSome(int entries) const {
    // The argument is a budget: with 10 entries and 8 checked, CheckSome(5) checks numbers 8 and 9
    // and returns true. Zero or less checks nothing and reports the state.
    for (; entries > 0 && _checked < _count; --entries) {
        const int i = _checked;
        std::string text;
        std::string problem;
        if (!readEntry(i, text, problem)) {
            throw StartupError(_name + ": " + describeEntry(i) + ": " + problem);
        }
        auto puzzle = ReadValidPuzzle(text, &problem);
        if (puzzle && (puzzle->width > kMaxPlayedGridSide || puzzle->height > kMaxPlayedGridSide)) {
            problem = "width and height must be at most " + std::to_string(kMaxPlayedGridSide) + " for the game";
            puzzle.reset();
        }
        if (!puzzle) {
            throw StartupError(_name + ": " + describeEntry(i) + ": " + problem);
        }
        // Counted only after a pass, so after a throw the next call meets the same entry again.
        ++_checked;
    }
    return Checked();
}

std::string PuzzleArchive::describeEntry(int index) const {
    std::string text = "entry " + std::to_string(index);
    if (const char* name = zip_get_name(_zip, static_cast<zip_uint64_t>(index), 0)) {
        text += std::string(" (\"") + name + "\")";
    }
    return text;
}

bool PuzzleArchive::readEntry(int index, std::string& text, std::string& error) const {
    const auto at = static_cast<zip_uint64_t>(index);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(_zip, at, 0, &stat) != 0) {
        error = zip_strerror(_zip);
        return false;
    }
    // A field of stat has meaning only when its bit in valid is set, so the bit is tested first.
    if ((stat.valid & ZIP_STAT_NAME) && stat.name) {
        const std::string_view name = stat.name;
        if (!name.empty() && name.back() == '/') {
            error = "is a folder, not a puzzle";
            return false;
        }
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        error = "is encrypted";
        return false;
    }
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > MAX_ENTRY_BYTES) {
        error = "is too large for a puzzle (" + std::to_string(stat.size) + " bytes)";
        return false;
    }
    zip_file_t* file = zip_fopen_index(_zip, at, 0);
    if (!file) {
        error = zip_strerror(_zip);
        return false;
    }
    // Reading to the very end is what makes libzip compare the checksum.
    text.clear();
    char buffer[4096];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
        // Measured again on the unpacked bytes, since the size stated in the archive may be absent
        // or wrong.
        if (text.size() > MAX_ENTRY_BYTES) {
            zip_fclose(file);
            error = "is too large for a puzzle";
            return false;
        }
    }
    if (got < 0) {
        // The message is taken before zip_fclose, which frees file.
        error = zip_file_strerror(file);
        zip_fclose(file);
        return false;
    }
    if (zip_fclose(file) != 0) {
        error = zip_strerror(_zip);
        return false;
    }
    return true;
}

Puzzle PuzzleArchive::Read(int index) const {
    if (index < 0 || index >= _count) {
        throw std::out_of_range(_name + " has no puzzle " + std::to_string(index));
    }
    std::string text;
    std::string problem;
    std::optional<Puzzle> puzzle;
    if (readEntry(index, text, problem)) puzzle = ReadValidPuzzle(text, &problem);
    // The same bytes passed these checks when the archive was checked.
    if (!puzzle) throw std::runtime_error(_name + ": " + describeEntry(index) + ": " + problem);
    // Without the move the points would be copied, as *puzzle is an lvalue.
    return std::move(*puzzle);
}

}  // namespace lumkin
