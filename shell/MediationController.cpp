#include "shell/MediationController.h"

#include <utility>

namespace lumkin {
namespace {

template <class Map, class Item>
void append(Map& map, std::string_view topic, Item item) {
    auto it = map.find(topic);
    if (it == map.end()) {
        it = map.emplace(std::string(topic), typename Map::mapped_type{}).first;
    }
    it->second.push_back(std::move(item));
}

template <class Item>
bool alive(const Item& item) {
    return !item.bound || !item.target.expired();
}

}  // namespace

void MediationController::Subscribe(std::string_view topic, NoDataListener listener) {
    append(_noDataListeners, topic, std::move(listener));
}

void MediationController::Subscribe(std::string_view topic, Listener listener) {
    append(_listeners, topic, std::move(listener));
}

void MediationController::Subscribe(std::string_view topic, const Controller& target, std::function<void()> call) {
    Subscribe(topic, NoDataListener(std::move(call), target.LifeToken()));
}

void MediationController::Subscribe(std::string_view topic, const Controller& target,
                                    std::function<void(std::string_view)> call) {
    Subscribe(topic, Listener(std::move(call), target.LifeToken()));
}

void MediationController::Broadcast(std::string_view topic) { Broadcast(topic, std::string_view{}); }

void MediationController::Broadcast(std::string_view topic, std::string_view data) {
    // Only the listeners present when the delivery starts are called: a callback that subscribes to
    // the topic being delivered joins from the next broadcast on.
    if (auto it = _listeners.find(topic); it != _listeners.end()) {
        auto& list = it->second;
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
