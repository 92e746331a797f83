#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace lumkin {

// A grid position of an island, a plain value; -1 in a component means none.
struct Coordinate {
    constexpr Coordinate(int32_t x, int32_t y) : X(x), Y(y) {}

    constexpr bool Equals(const Coordinate& other) const { return X == other.X && Y == other.Y; }
    friend constexpr bool operator==(const Coordinate& a, const Coordinate& b) { return a.Equals(b); }
    friend constexpr bool operator!=(const Coordinate& a, const Coordinate& b) { return !a.Equals(b); }

    // (17 * 31 + X) * 31 + Y in wrapping 32-bit arithmetic; unsigned maths keeps the wrap defined.
    constexpr int32_t GetHashCode() const {
        const uint32_t h = (17u * 31u + static_cast<uint32_t>(X)) * 31u + static_cast<uint32_t>(Y);
        return static_cast<int32_t>(h);
    }

    int32_t X;
    int32_t Y;
};

}  // namespace lumkin

template <>
struct std::hash<lumkin::Coordinate> {
    std::size_t operator()(const lumkin::Coordinate& c) const noexcept {
        return static_cast<std::size_t>(static_cast<uint32_t>(c.GetHashCode()));
    }
};
