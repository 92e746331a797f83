#pragma once

#include "solver/Coordinate.h"
#include "solver/Line.h"
#include "solver/SolverError.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lumkin {

// A map keyed by grid position that walks its entries in insertion order. The rules and the search
// visit islands in this order, so the hint a player gets depends on it; a hash-ordered map would give
// other hints. Keys are only ever added.
template <class V>
class CoordinateMap {
public:
    bool Contains(Coordinate key) const { return _index.contains(key); }

    // A second entry for the same key is refused: it would mean two islands on one spot.
    V& Add(Coordinate key, V value) {
        if (!_index.emplace(key, _keys.size()).second) {
            throw SolverError("two entries for (" + std::to_string(key.X) + "," + std::to_string(key.Y) + ")");
        }
        _keys.push_back(key);
        _values.push_back(std::move(value));
        return _values.back();
    }

    V& At(Coordinate key) { return _values[indexOf(key)]; }
    const V& At(Coordinate key) const { return _values[indexOf(key)]; }

    V* Find(Coordinate key) {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_values[it->second];
    }
    const V* Find(Coordinate key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_values[it->second];
    }

    std::size_t Size() const { return _keys.size(); }
    bool Empty() const { return _keys.empty(); }
    const std::vector<Coordinate>& Keys() const { return _keys; }
    Coordinate KeyAt(std::size_t i) const { return _keys[i]; }
    V& ValueAt(std::size_t i) { return _values[i]; }
    const V& ValueAt(std::size_t i) const { return _values[i]; }

private:
    std::size_t indexOf(Coordinate key) const {
        auto it = _index.find(key);
        if (it == _index.end()) {
            throw SolverError("no entry for (" + std::to_string(key.X) + "," + std::to_string(key.Y) + ")");
        }
        return it->second;
    }

    std::vector<Coordinate> _keys;
    std::vector<V> _values;
    std::unordered_map<Coordinate, std::size_t> _index;
};

// Island -> its number.
using PointMap = CoordinateMap<int32_t>;
// The candidate lines touching one island; each record is shared with the list of its other end.
using LineList = std::vector<std::shared_ptr<Line>>;
// Island -> every candidate line touching it.
using LineMap = CoordinateMap<LineList>;

}  // namespace lumkin
