#pragma once
// A small map that walks its keys in the order they were first added. The board's number and line maps
// need that order: the crossing test and the solver's model (and so the hint found) follow it. Keys
// are few (one per grid column or row), so a linear search is the fastest choice as well.

#include <cstddef>
#include <utility>
#include <vector>

namespace lumkin {

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    V* Find(const K& key) {
        for (auto& entry : _entries) {
            if (entry.first == key) return &entry.second;
        }
        return nullptr;
    }
    const V* Find(const K& key) const {
        for (const auto& entry : _entries) {
            if (entry.first == key) return &entry.second;
        }
        return nullptr;
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }

    // The value under key, appended default-made when the key is new. The reference holds until the
    // next key is added.
    V& GetOrAdd(const K& key) {
        if (V* found = Find(key)) return *found;
        return _entries.emplace_back(key, V{}).second;
    }
    // Replaces the value of a known key in place; appends a new key at the end.
    void Set(const K& key, V value) { GetOrAdd(key) = std::move(value); }

    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
};

}  // namespace lumkin
