#pragma once
// Puzzle archives: a zip of JSON puzzle records whose central-directory order is the order of play.
// Writing is byte-for-byte reproducible: fixed entry names, a fixed DOS time stamp, fixed
// compression and attributes, entries added in order.

#include "shell/Puzzle.h"

#include <string>
#include <vector>

namespace lumkin::gen {

// Writes the records to path (replacing it). Returns an empty string or what went wrong.
std::string WritePuzzleArchive(const std::string& path, const std::vector<Puzzle>& puzzles);

// The decompressed entries of an archive held in memory, in central-directory order, each read to
// its end, as the game reads them. Sets error and returns what it read so far on a failure.
std::vector<std::string> ReadArchiveEntries(const std::string& bytes, std::string* error);

// Entries parsed and validated as puzzle records; error names the first bad entry.
std::vector<Puzzle> ReadPuzzleArchive(const std::string& bytes, std::string* error);

// The whole file, or nothing with error set.
std::string ReadFileBytes(const std::string& path, std::string* error);

}  // namespace lumkin::gen
