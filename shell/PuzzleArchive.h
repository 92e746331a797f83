#pragma once
// One world's puzzle archive, open over its bytes in memory. Every entry is read to its end and checked
// once, when the archive is opened or (opened unchecked) in slices afterwards, so that a puzzle handed to
// the board later can be trusted.

#include <memory>
#include <string>
#include <string_view>

#include "shell/Puzzle.h"

struct zip;

namespace lumkin {

class PuzzleArchive {
public:
    // Opens the archive named name (for messages) over bytes and checks every entry: it must
    // decompress with a good checksum and hold a sound puzzle. Throws StartupError naming the archive,
    // the entry and what is wrong.
    static std::unique_ptr<PuzzleArchive> Open(std::string name, std::string bytes);
    // Opens it as Open does but checks no entry yet: a file that is no zip archive or holds no puzzles
    // throws at once, damage inside an entry is found by CheckSome.
    static std::unique_ptr<PuzzleArchive> OpenUnchecked(std::string name, std::string bytes);
    ~PuzzleArchive();
    PuzzleArchive(const PuzzleArchive&) = delete;
    PuzzleArchive& operator=(const PuzzleArchive&) = delete;

    // Entries in central-directory order: the world's puzzle count.
    int Count() const { return _count; }
    // Decompresses and parses entry index afresh. Throws std::out_of_range for a number outside the
    // archive.
    Puzzle Read(int index) const;

    // Checks up to `entries` more entries as Open does, throwing the same StartupError for a bad one.
    // True once every entry has passed. Checking changes nothing the archive holds, hence const.
    bool CheckSome(int entries) const;
    bool Checked() const { return _checked >= _count; }

    // No puzzle record comes near this; a larger entry is damage, not a puzzle.
    static constexpr size_t MAX_ENTRY_BYTES = 1 << 20;

private:
    struct Key {
        explicit Key() = default;
    };

public:
    // Only Open builds one.
    PuzzleArchive(Key, std::string name, std::string bytes);

private:
    // The entry's text, or nothing with error set.
    bool readEntry(int index, std::string& text, std::string& error) const;
    std::string describeEntry(int index) const;

    std::string _name;
    // libzip reads straight from this buffer, so it lives (unmoved) as long as the archive.
    std::string _bytes;
    struct zip* _zip = nullptr;
    int _count = 0;
    mutable int _checked = 0;  // entries from the first that have passed the checks
};

}  // namespace lumkin
