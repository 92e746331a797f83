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

}  // namespace lumkin::fuzz
