#pragma once
// The sentence that says why a hint holds, in the player's language, with the figures of the board the
// hint was found on: which of the table's sentences fits (each reason has one per variant, singular and
// plural apart), and the numbers, counts and place words filled in.

#include <string>

#include "platform/Services.h"
#include "solver/Hint.h"

namespace lumkin {

// The key of the sentence in the "HintCaptions" table; "" when the hint has no reason (a hint built by
// hand). Wrong-lines hints are said with WrongLinesCaptionKey.
std::string HintCaptionKey(const Hint& hint);
// The caption of a hint the creature has laid; "" when it has no reason.
std::string HintCaptionText(const Hint& hint, const Localization& strings);

// The caption beside the red marks of lines that fit no solution, for that many marked lines (1 or more).
std::string WrongLinesCaptionKey(int marked);
std::string WrongLinesCaptionText(int marked, const Localization& strings);

}  // namespace lumkin
