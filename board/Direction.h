#pragma once
// The four neighbour directions of a number; the value indexes its neighbour slots and strand counters.

#include <cstdint>

namespace lumkin {

enum class Direction : int32_t {
    Top = 0,  // growing y
    Right = 1,
    Bottom = 2,
    Left = 3,
};

inline constexpr int kDirectionCount = 4;

constexpr int Index(Direction d) {
    return static_cast<int>(d);
}

}  // namespace lumkin
