/*
 * Keeps two lists of callbacks per topic, with and without payload, and calls them directly from
 * Broadcast. Each Subscribe form ends in append and then subscribed, which counts the newcomer
 * towards the next sweep. Entries of destroyed controllers are skipped at delivery and erased by
 * pruneIfDue, which runs only while _delivering is 0.
 */
#include "shell/MediationController.h"

#include <algorithm>
#include <utility>

namespace lumkin {
namespace {

// The lookup works on the string_view; a std::string key is built only for a topic's first
// listener.
template <class Map, class Item>
void append(Map& map, std::string_view topic, Item item) {
    auto it = map.find(topic);
    if (it == map.end()) {
        it = map.emplace(std::string(topic), typename Map::mapped_type{}).first;
    }
    it->second.push_back(std::move(item));
}

// An unbound listener has no owner to outlive and always counts as alive. Broadcast asks right
// before each call, so a controller destroyed by an earlier callback of the same delivery is
// skipped.
template <class Item>
bool alive(const Item& item) {
    return !item.bound || !item.target.expired();
}

}  // namespace

void MediationController::Subscribe(std::string_view topic, NoDataListener listener) {
    append(_noDataListeners, topic, std::move(listener));
    subscribed();
}

void MediationController::Subscribe(std::string_view topic, Listener listener) {
    append(_listeners, topic, std::move(listener));
    subscribed();
}

void MediationController::subscribed() {
    ++_sincePrune;
    if (_delivering == 0) pruneIfDue();
}

void MediationController::pruneIfDue() {
    // Every controller made subscribes and most go again: without pruning the lists would only grow.
    // Pruning waits for a size worth sweeping and never runs during a delivery, whose lists must not move.
    if (_sincePrune < std::max<size_t>(64, _liveAfterPrune)) return;
    // The survivors set the next threshold: after a sweep that leaves 200, another 200
    // subscriptions must come before the next one, and never fewer than 64. Sweeping thus stays in
    // proportion to growth.
    _liveAfterPrune = 0;
    for (auto& [topic, list] : _listeners) {
        std::erase_if(list, [](const Listener& l) { return !alive(l); });
        _liveAfterPrune += list.size();
    }
    for (auto& [topic, list] : _noDataListeners) {
        std::erase_if(list, [](const NoDataListener& l) { return !alive(l); });
        _liveAfterPrune += list.size();
    }
    _sincePrune = 0;
}

size_t MediationController::ListenerCount() const {
    size_t count = 0;
    for (const auto& [topic, list] : _listeners) count += list.size();
    for (const auto& [topic, list] : _noDataListeners) count += list.size();
    return count;
}

void MediationController::Subscribe(std::string_view topic, const Controller& target, std::function<void()> call) {
    Subscribe(topic, NoDataListener(std::move(call), target.LifeToken()));
}

void MediationController::Subscribe(std::string_view topic, const Controller& target,
                                    std::function<void(std::string_view)> call) {
    Subscribe(topic, Listener(std::move(call), target.LifeToken()));
}

void MediationController::Broadcast(std::string_view topic) {
    Broadcast(topic, std::string_view{});
}

void MediationController::Broadcast(std::string_view topic, std::string_view data) {
    // Only the listeners present when the delivery starts are called: a callback that subscribes to
    // the topic being delivered joins from the next broadcast on.
    struct Delivering {
        // Counts nested broadcasts and steps back even when a callback throws. With one broadcast
        // inside another the count goes from 2 to 1 without a sweep; only the outermost one,
        // reaching 0, may prune.
        MediationController& bus;
        explicit Delivering(MediationController& b) : bus(b) { ++bus._delivering; }
        ~Delivering() {
            if (--bus._delivering == 0) bus.pruneIfDue();
        }
    } delivering{*this};
    if (auto it = _listeners.find(topic); it != _listeners.end()) {
        auto& list = it->second;
        // The count is fixed before the loop because callbacks may append to this list; a deque's
        // push_back leaves references to existing entries valid, so the running callback stays in
        // place.
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            if (alive(list[i]) && list[i].call) list[i].call(data);
        }
    }
    if (auto it = _noDataListeners.find(topic); it != _noDataListeners.end()) {
        auto& list = it->second;
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            if (alive(list[i]) && list[i].call) list[i].call();
        }
    }
}

}  // namespace lumkin
