/*
 * Checks the rules by which the bus delivers topics between controllers. A listener subscribes to
 * a topic text, either for a controller or as a free NoDataListener, and Broadcast runs the
 * matching callbacks before it returns. Most tests let callbacks append words to a shared log, so
 * the order of calls can be compared as one list. They cover the order of the two kinds of
 * listener, broadcasts and subscriptions made from inside a callback, exceptions, and listeners
 * whose controller has been destroyed. Destruction needs a scene, so the bus lives in a real one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "shell/MediationController.h"

namespace lumkin {
namespace {

using M = MediationController;

// Has no behaviour of its own; it gives a subscription a controller whose life the test can end by
// destroying its object.
class Subscriber : public Controller {};

class MediationControllerTest : public ::testing::Test {
protected:
    // Declared before the scene, which is built on it: members are made in this order and
    // destroyed in reverse.
    Services services;
    Scene scene{services};
    // A reference into the scene, which owns the controller, so it must not be used after the
    // scene is gone.
    MediationController& bus = scene.Create("State").Add<MediationController>();
    std::vector<std::string> log;
};

TEST(MediationTopics, ValuesAreTheGamesOwnTexts) {
    const std::vector<std::pair<std::string_view, std::string_view>> topics{
        {M::TOPIC_PUZZLE_STARTED, "puzzle-started"},
        {M::TOPIC_PUZZLE_SOLVED, "puzzle-solved"},
        {M::TOPIC_PUZZLE_CLOSED, "puzzle-closed"},
        {M::TOPIC_ADD_LUMKIN, "new-puzzle-solved"},
        {M::TOPIC_CONFIRMATION_REQUIRED, "confirmation-required"},
        {M::TOPIC_CONFIRMATION_YES, "confirmation-yes"},
        {M::TOPIC_CONFIRMATION_NO, "confirmation-no"},
        {M::TOPIC_PROGRESS_RESET, "progress-reset"},
        {M::TOPIC_WORLD_SELECTED, "world-selected"},
        {M::TOPIC_AMBIENT_SOUND_CHANGED, "ambient-sound-changed"},
        {M::TOPIC_TUTORIAL_MENU_OPENED, "tutorial-menu-opened"},
        {M::TOPIC_TUTORIAL_MENU_CLOSED, "tutorial-menu-closed"},
        {M::TOPIC_ALERT_DIALOG_OPENED, "alert-dialog-opened"},
        {M::TOPIC_ALERT_DIALOG_CLOSED, "alert-dialog-closed"},
        {M::TOPIC_LEVEL_COMPLETED_DIALOG_OPENED, "level-completed-dialog-opened"},
        {M::TOPIC_LEVEL_COMPLETED_DIALOG_CLOSED, "level-completed-dialog-closed"},
        {M::TOPIC_HINT_STARTED, "hint-started"},
        {M::TOPIC_HINT_FINISHED, "hint-finished"},
        {M::TOPIC_MENU_CHANGED, "menu-changed"},
    };
    // Nineteen rows must give nineteen different texts. Two topics sharing a text would reach each
    // other's listeners, and a row lost from the table also shows in the count.
    std::set<std::string_view> distinct;
    for (const auto& [constant, value] : topics) {
        EXPECT_EQ(constant, value);
        distinct.insert(constant);
    }
    EXPECT_EQ(distinct.size(), 19u);
}

TEST_F(MediationControllerTest, PayloadListenersRunFirstThenNoDataListenersEachInSubscriptionOrder) {
    auto& a = scene.Create("A").Add<Subscriber>();
    // Subscribed before any payload listener, yet expected after both of them: the kind of
    // listener counts first, the order of subscription second.
    bus.Subscribe(M::TOPIC_ALERT_DIALOG_OPENED, a, [this] { log.push_back("plain1"); });
    bus.Subscribe(M::TOPIC_ALERT_DIALOG_OPENED, a,
                  [this](std::string_view d) { log.push_back("data1:" + std::string(d)); });
    bus.Subscribe(M::TOPIC_ALERT_DIALOG_OPENED, a, [this] { log.push_back("plain2"); });
    bus.Subscribe(M::TOPIC_ALERT_DIALOG_OPENED, a,
                  [this](std::string_view d) { log.push_back("data2:" + std::string(d)); });
    // Subscribing the same callback twice runs it twice.
    NoDataListener twice{[this] { log.push_back("twice"); }};
    bus.Subscribe(M::TOPIC_ALERT_DIALOG_OPENED, twice);
    bus.Subscribe(M::TOPIC_ALERT_DIALOG_OPENED, twice);

    bus.Broadcast(M::TOPIC_ALERT_DIALOG_OPENED, "No hint");
    EXPECT_EQ(log, (std::vector<std::string>{"data1:No hint", "data2:No hint", "plain1", "plain2", "twice", "twice"}));

    // Without a payload the payload listeners still run, with an empty text.
    log.clear();
    // The prefix "data1:" with nothing after it shows that the callback ran and got an empty text.
    bus.Broadcast(M::TOPIC_ALERT_DIALOG_OPENED);
    EXPECT_EQ(log, (std::vector<std::string>{"data1:", "data2:", "plain1", "plain2", "twice", "twice"}));
}

TEST_F(MediationControllerTest, TopicsAreExactTextAndUnknownOnesDoNothing) {
    bus.Subscribe(M::TOPIC_PUZZLE_SOLVED, NoDataListener{[this] { log.push_back("solved"); }});
    // A different case, a trailing space, a topic nobody uses and a real topic with no listener:
    // none may reach the "solved" callback or fail.
    bus.Broadcast("Puzzle-Solved");
    bus.Broadcast("puzzle-solved ");
    bus.Broadcast("no such topic", "text");
    bus.Broadcast(M::TOPIC_PUZZLE_CLOSED);
    EXPECT_TRUE(log.empty());
    // The text is put together at run time, so the match must compare characters and not the
    // address of the constant.
    bus.Broadcast(std::string("puzzle-") + "solved");
    EXPECT_EQ(log, std::vector<std::string>{"solved"});
}

TEST_F(MediationControllerTest, NestedBroadcastIsDeliveredCompletelyBeforeTheOuterOneGoesOn) {
    // The shape of a solved puzzle: progress is the first "puzzle-solved" listener and announces the
    // new lumkin, which the jar must see before the in-puzzle menu hears "puzzle-solved".
    bus.Subscribe(M::TOPIC_PUZZLE_SOLVED, NoDataListener{[this] {
                      log.push_back("progress");
                      // Runs both new-lumkin listeners, and the menu broadcast inside the first,
                      // before it returns. That is why "jar", "volume" and "count" all stand
                      // before "progress-done", and "menu" comes last.
                      bus.Broadcast(M::TOPIC_ADD_LUMKIN);
                      log.push_back("progress-done");
                  }});
    bus.Subscribe(M::TOPIC_PUZZLE_SOLVED, NoDataListener{[this] { log.push_back("menu"); }});
    bus.Subscribe(M::TOPIC_ADD_LUMKIN, NoDataListener{[this] {
                      log.push_back("jar");
                      bus.Broadcast(M::TOPIC_MENU_CHANGED);
                  }});
    bus.Subscribe(M::TOPIC_ADD_LUMKIN, NoDataListener{[this] { log.push_back("count"); }});
    bus.Subscribe(M::TOPIC_MENU_CHANGED, NoDataListener{[this] { log.push_back("volume"); }});

    bus.Broadcast(M::TOPIC_PUZZLE_SOLVED);
    EXPECT_EQ(log, (std::vector<std::string>{"progress", "jar", "volume", "count", "progress-done", "menu"}));
}

TEST_F(MediationControllerTest, SameTopicBroadcastFromInsideItsOwnDeliveryNests) {
    int depth = 0;
    bus.Subscribe(M::TOPIC_HINT_FINISHED, NoDataListener{[&] {
                      log.push_back("first@" + std::to_string(depth));
                      // The first call sees depth 0, raises it to 1 and broadcasts; the nested
                      // call sees 1 and does not, which ends the recursion. The inner delivery
                      // then runs "second", and the outer one runs it again.
                      if (depth++ == 0) bus.Broadcast(M::TOPIC_HINT_FINISHED);
                  }});
    bus.Subscribe(M::TOPIC_HINT_FINISHED, NoDataListener{[&] { log.push_back("second"); }});
    bus.Broadcast(M::TOPIC_HINT_FINISHED);
    EXPECT_EQ(log, (std::vector<std::string>{"first@0", "first@1", "second", "second"}));
}

TEST_F(MediationControllerTest, SubscribingDuringADeliveryJoinsFromTheNextBroadcast) {
    bus.Subscribe(M::TOPIC_PUZZLE_CLOSED, NoDataListener{[this] {
                      log.push_back("old");
                      // Many subscriptions at once would move a vector's elements under the running callback.
                      for (int i = 0; i < 100; ++i) {
                          bus.Subscribe(M::TOPIC_PUZZLE_CLOSED, NoDataListener{[this] { log.push_back("new"); }});
                      }
                      log.push_back("old-done");
                  }});
    bus.Broadcast(M::TOPIC_PUZZLE_CLOSED);
    // None of the hundred listeners added during this delivery has run in it.
    EXPECT_EQ(log, (std::vector<std::string>{"old", "old-done"}));
    log.clear();
    bus.Broadcast(M::TOPIC_PUZZLE_CLOSED);
    // Two entries from the old listener and one from each of the hundred added last time. The old
    // listener adds a hundred more in this round, and counting them too would give 202.
    ASSERT_EQ(log.size(), 102u);
    EXPECT_EQ(log[0], "old");
    EXPECT_EQ(log[1], "old-done");
    EXPECT_EQ(log[2], "new");
}

TEST_F(MediationControllerTest, DestroyedSubscriberIsSkippedAndTheOthersStillHearTheTopic) {
    auto& hintObject = scene.Create("HintLumkin");
    auto& hint = hintObject.Add<Subscriber>();
    auto& jar = scene.Create("Jar").Add<Subscriber>();
    // The callbacks of a destroyed controller would touch freed memory if they ran; the counters
    // outlive it so that the test can see whether they did.
    int hintCalls = 0;
    int hintDataCalls = 0;
    int jarCalls = 0;
    bus.Subscribe(M::TOPIC_PUZZLE_CLOSED, hint, [&] { ++hintCalls; });
    // The destroyed controller has a listener of each kind, because both lists must skip it.
    bus.Subscribe(M::TOPIC_PUZZLE_CLOSED, hint, [&](std::string_view) { ++hintDataCalls; });
    bus.Subscribe(M::TOPIC_PUZZLE_CLOSED, jar, [&] { ++jarCalls; });
    scene.Start();
    bus.Broadcast(M::TOPIC_PUZZLE_CLOSED);
    EXPECT_EQ(hintCalls, 1);
    EXPECT_EQ(hintDataCalls, 1);

    scene.Destroy(hintObject);
    // The object is looked up after a frame has passed, so the second broadcast is known to happen
    // once it is gone from the scene.
    scene.Frame(1.0f / 60);
    ASSERT_EQ(scene.Find("HintLumkin"), nullptr);
    bus.Broadcast(M::TOPIC_PUZZLE_CLOSED);
    // Both hint counters stay at 1 from the first broadcast, while the jar's goes on to 2.
    EXPECT_EQ(hintCalls, 1);
    EXPECT_EQ(hintDataCalls, 1);
    EXPECT_EQ(jarCalls, 2);
}

TEST_F(MediationControllerTest, AFailingCallbackStopsTheDeliveryAndReachesTheBroadcaster) {
    // Subscribed first, so the exception leaves Broadcast before the second listener has its turn
    // and the log stays empty.
    bus.Subscribe(M::TOPIC_PUZZLE_STARTED, NoDataListener{[] { throw std::runtime_error("boom"); }});
    bus.Subscribe(M::TOPIC_PUZZLE_STARTED, NoDataListener{[this] { log.push_back("after"); }});
    EXPECT_THROW(bus.Broadcast(M::TOPIC_PUZZLE_STARTED), std::runtime_error);
    EXPECT_TRUE(log.empty());
}

// Controllers come and go all game long; the listeners of the gone ones must not pile up, not even
// when the newcomers subscribe inside a delivery.
TEST_F(MediationControllerTest, ListenersOfDestroyedControllersArePrunedBetweenDeliveries) {
    auto& keeper = scene.Create("Jar").Add<Subscriber>();
    int kept = 0;
    bus.Subscribe(M::TOPIC_PUZZLE_CLOSED, keeper, [&] { ++kept; });
    scene.Start();
    bus.Subscribe(M::TOPIC_HINT_STARTED, NoDataListener{[&] {
                      for (int i = 0; i < 5; ++i) {
                          auto& hint = scene.Create("HintLumkin").Add<Subscriber>();
                          // Five newcomers with two listeners each make ten a round, 2000 over the
                          // 200 rounds.
                          bus.Subscribe(M::TOPIC_PUZZLE_CLOSED, hint, [] {});
                          bus.Subscribe(M::TOPIC_HINT_FINISHED, hint, [](std::string_view) {});
                          // Destroyed while the delivery that made it is still running, so its
                          // listeners are already doomed when the delivery ends.
                          scene.Destroy(hint.Owner());
                      }
                  }});
    for (int round = 0; round < 200; ++round) {
        bus.Broadcast(M::TOPIC_HINT_STARTED);
        scene.Frame(1.0f / 60);
        // Counts the keeper once a round, which shows that sweeping out the dead never takes a
        // live listener with them.
        bus.Broadcast(M::TOPIC_PUZZLE_CLOSED);
    }
    EXPECT_EQ(kept, 200);
    // Two thousand were made; what is held is the two live ones and at most a sweep's worth of dead.
    EXPECT_LT(bus.ListenerCount(), 100u);
}

}  // namespace
}  // namespace lumkin
