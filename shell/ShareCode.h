#pragma once
// The short code a player types or sends to share a puzzle: letters and digits only, read the same in
// upper or lower case, with a check character at the end that catches any one mistyped character and
// most swapped neighbours. A code holds the grid and its numbers, nothing else.
//
// Form: a bit stream written five bits to a character (digits and letters without I, L, O and U, so
// that no two look alike), then the check character (Luhn's algorithm over the 32 characters). The
// stream holds the form's version, the width and height less one (7 bits each), the island count, then
// per island, row by row from the top left, the empty cells before it and its number less one.

#include "shell/Puzzle.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumkin {

// What is wrong with a code, for the player: the English text with "{0}" for the argument, looked up
// in the "Notices" table, and the argument.
struct ShareCodeError {
    std::string pattern;
    std::string argument;

    // The English text with its argument put in.
    std::string English() const;
};

// The code of a puzzle inside the code's bounds (sides 1 to 100, numbers 1 to 8, points inside).
std::string EncodeShareCode(const Puzzle& puzzle);

// The puzzle of a code; spaces and dashes are skipped, O reads as 0 and I or L as 1. Nothing, with
// error set, for a code that is empty, has a character no code has, is cut short or too long, fails
// its check, comes from a newer game or does not describe a sound puzzle.
std::optional<Puzzle> DecodeShareCode(std::string_view text, ShareCodeError* error);

// The English patterns DecodeShareCode reports, so that the string tables can be checked for them.
const std::vector<std::string>& ShareCodeMessages();

}  // namespace lumkin
