#pragma once
// The digits' stroke paths. content/digits.json holds one stroke per digit; tools/lumkin-digits turns
// it into the digit images and into the table behind DigitStroke, so that the lumkins trace exactly
// the path the digit image is drawn from.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace lumkin {

// The stroke data read from digits.json: points in a square box of `box` units, y down.
struct DigitSet {
    float box = 100.0f;
    float strokeWidth = 10.0f;
    std::map<int, std::vector<Vec2>> digits;
};

// Reads digits.json and samples every arc into a polyline. Returns nothing, with a reason, when a
// piece is malformed or does not start where the previous one ended.
std::optional<DigitSet> ParseDigitSet(std::string_view json, std::string* error);

// The digit image for one stroke: a white round-capped stroke over a faint halo, tinted by the view.
std::string DigitSvg(const DigitSet& set, int digit);
// The dark rim drawn under a digit that marks an error: the same stroke, solid and wider, so that the
// red digit stands out against any backdrop. White, tinted by the view.
std::string DigitRimSvg(const DigitSet& set, int digit);
// The rim's width as a share of the digit's stroke: a little wider than the digit's glow.
inline constexpr float kDigitRimWidth = 2.1f;

// The generated copy of the sampled strokes (box units, y down, box 100); empty for a digit without one.
const std::vector<Vec2>& DigitStroke(int digit);
inline constexpr float kDigitBox = 100.0f;

// Width and height of the digit sprite in grid units; the waypoints are laid out on the same square.
inline constexpr float kDigitSpriteSize = 0.8f;

// A stroke point in the number's local space (grid units, y up, centred on the number).
constexpr Vec2 DigitPointToLocal(Vec2 boxPoint, float box = kDigitBox) {
    return {(boxPoint.x / box - 0.5f) * kDigitSpriteSize, (0.5f - boxPoint.y / box) * kDigitSpriteSize};
}

}  // namespace lumkin
