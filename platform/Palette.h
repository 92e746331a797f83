#pragma once
// The game's colours, in one place: the board, its creatures, the scene's content and the widgets' look
// all take theirs from here, so one light is one colour everywhere.

#include "platform/Math.h"

namespace lumkin::palette {

// The warm yellow light of the lumkins, the lines, the numbers, the titles and the icons.
inline constexpr Color WARM_LIGHT{1.0f, 1.0f, 100.0f / 255.0f, 1.0f};
// A number with more lines than it asks for, and the lines of a failed solution.
inline constexpr Color ERROR_RED{1.0f, 0.0f, 0.0f, 1.0f};
// The attempted line of a refused crossing and its icon: a soft red that reads as "not here".
inline constexpr Color CROSSING_RED{1.0f, 0.32f, 0.25f, 1.0f};
// Body text, a paler light that is easy to read at length.
inline constexpr Color SOFT_LIGHT{1.0f, 0.97f, 0.78f, 0.82f};
// Links in body text.
inline constexpr Color LINK_BLUE{0.55f, 0.86f, 1.0f, 1.0f};

}  // namespace lumkin::palette
