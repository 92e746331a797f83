#pragma once
// The game's publish-and-subscribe hub, on the scene object "State". Delivery is synchronous: payload
// listeners of a topic first, then its no-data listeners, each group in subscription order; a callback
// that broadcasts another topic sees that delivery finish before its own broadcast goes on.
//
// Known limit: there is no unsubscribe. A callback bound to a controller is skipped once that
// controller is destroyed; its entry goes in the next sweep, between deliveries.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Scene.h"

namespace lumkin {

// A callback without payload, optionally bound to the controller it calls into.
struct NoDataListener {
    NoDataListener() = default;
    explicit NoDataListener(std::function<void()> c) : call(std::move(c)) {}
    NoDataListener(std::function<void()> c, std::weak_ptr<void> t)
        : call(std::move(c)), target(std::move(t)), bound(true) {}

    std::function<void()> call;
    std::weak_ptr<void> target;
    bool bound = false;
};

// A callback that takes the topic's message text (empty when the broadcast carries none).
struct Listener {
    Listener() = default;
    explicit Listener(std::function<void(std::string_view)> c) : call(std::move(c)) {}
    Listener(std::function<void(std::string_view)> c, std::weak_ptr<void> t)
        : call(std::move(c)), target(std::move(t)), bound(true) {}

    std::function<void(std::string_view data)> call;
    std::weak_ptr<void> target;
    bool bound = false;
};

class MediationController : public Controller {
public:
    static constexpr std::string_view TOPIC_PUZZLE_STARTED = "puzzle-started";
    static constexpr std::string_view TOPIC_PUZZLE_SOLVED = "puzzle-solved";
    static constexpr std::string_view TOPIC_PUZZLE_CLOSED = "puzzle-closed";
    static constexpr std::string_view TOPIC_ADD_LUMKIN = "new-puzzle-solved";
    static constexpr std::string_view TOPIC_CONFIRMATION_REQUIRED = "confirmation-required";
    static constexpr std::string_view TOPIC_CONFIRMATION_YES = "confirmation-yes";
    static constexpr std::string_view TOPIC_CONFIRMATION_NO = "confirmation-no";
    static constexpr std::string_view TOPIC_PROGRESS_RESET = "progress-reset";
    // Solves another copy of the game saved were added to this one's progress.
    static constexpr std::string_view TOPIC_PROGRESS_MERGED = "progress-merged";
    static constexpr std::string_view TOPIC_WORLD_SELECTED = "world-selected";
    static constexpr std::string_view TOPIC_AMBIENT_SOUND_CHANGED = "ambient-sound-changed";
    static constexpr std::string_view TOPIC_TUTORIAL_MENU_OPENED = "tutorial-menu-opened";
    static constexpr std::string_view TOPIC_TUTORIAL_MENU_CLOSED = "tutorial-menu-closed";
    static constexpr std::string_view TOPIC_ALERT_DIALOG_OPENED = "alert-dialog-opened";
    static constexpr std::string_view TOPIC_ALERT_DIALOG_CLOSED = "alert-dialog-closed";
    static constexpr std::string_view TOPIC_LEVEL_COMPLETED_DIALOG_OPENED = "level-completed-dialog-opened";
    static constexpr std::string_view TOPIC_LEVEL_COMPLETED_DIALOG_CLOSED = "level-completed-dialog-closed";
    // Reserved: nothing sends or receives it.
    static constexpr std::string_view TOPIC_HINT_STARTED = "hint-started";
    static constexpr std::string_view TOPIC_HINT_FINISHED = "hint-finished";
    static constexpr std::string_view TOPIC_MENU_CHANGED = "menu-changed";

    // Appends the listener to the topic's list; subscribing the same callback twice runs it twice.
    void Subscribe(std::string_view topic, NoDataListener listener);
    void Subscribe(std::string_view topic, Listener listener);

    // The usual form: a callback into a controller, which does nothing once that controller is gone.
    //   bus.Subscribe(MediationController::TOPIC_PUZZLE_SOLVED, *this, [this] { PuzzleSolved(); });
    void Subscribe(std::string_view topic, const Controller& target, std::function<void()> call);
    void Subscribe(std::string_view topic, const Controller& target, std::function<void(std::string_view)> call);

    // Delivers the topic with an empty payload (payload listeners are called too).
    void Broadcast(std::string_view topic);
    // Payload listeners first, then no-data listeners. A topic nobody subscribed to does nothing.
    // Failures of a callback are not caught: the rest of the delivery is skipped.
    void Broadcast(std::string_view topic, std::string_view data);

    // Listeners held, live or not yet pruned; for the tests of growth.
    size_t ListenerCount() const;

private:
    void subscribed();
    void pruneIfDue();

    // Deques, so that a subscription made during a delivery never moves a callback that is running.
    std::map<std::string, std::deque<NoDataListener>, std::less<>> _noDataListeners;
    std::map<std::string, std::deque<Listener>, std::less<>> _listeners;
    int _delivering = 0;
    size_t _sincePrune = 0;
    size_t _liveAfterPrune = 0;
};

}  // namespace lumkin
