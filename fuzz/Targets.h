#pragma once
// Entry points that feed arbitrary bytes to everything the game reads from a file. Each one must
// return without crashing, hanging or tripping a sanitizer, whatever the bytes. libFuzzer drives them
// in the fuzz preset; the unit tests replay seeds and mutations through them in every build.

#include <cstddef>
#include <cstdint>

namespace lumkin::fuzz {

int PuzzleJson(const uint8_t* data, size_t size);
int PuzzleArchive(const uint8_t* data, size_t size);
int Preferences(const uint8_t* data, size_t size);
int Progress(const uint8_t* data, size_t size);
// A script's lines, checked as the runner checks them before it plays anything.
int ScriptParser(const uint8_t* data, size_t size);
// A string table file, as English and as the player's language, with its texts looked up and formatted.
int StringTables(const uint8_t* data, size_t size);
// The digits' stroke data, and the digit pictures drawn from it.
int DigitData(const uint8_t* data, size_t size);
// Rich-text markup, laid out at several widths with its links looked up.
int RichText(const uint8_t* data, size_t size);
// A progress file with a saved board, laid on its puzzle as Continue does; the board must be sound,
// and so must every board its kept history undoes and redoes to.
int SavedBoard(const uint8_t* data, size_t size);

}  // namespace lumkin::fuzz
