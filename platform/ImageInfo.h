#pragma once
// The natural size of an image file read from its header alone, without decoding it: an SVG's view box
// (or its width and height), a PNG's header. The same in the window, headless and in tests.

#include <optional>
#include <string_view>

#include "platform/Math.h"

namespace lumkin {

// Width and height in the picture's own units; none when the bytes are neither a sized SVG nor a PNG.
std::optional<Vec2> ReadImageSize(std::string_view bytes);

}  // namespace lumkin
