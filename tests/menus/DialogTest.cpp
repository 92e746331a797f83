/*
 * Drives the confirmation, alert and level-complete dialogs in a small scene without the rest of
 * the game, then checks the string tables behind their texts. A test calls start() first, because
 * the scene, bus and state pointers are empty until then. After that it acts through broadcasts on
 * the bus, presses on named buttons, and frames with or without the back key. The dialogs answer
 * with topics, which are recorded in order, while the shared open flag and the UiGlobalVolume
 * object show whether anything is still open. The last two tests need no scene and read the
 * content folder directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Scene.h"
#include "menus/AlertDialogController.h"
#include "menus/ConfirmationController.h"
#include "menus/LevelCompleteDialogController.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"

namespace lumkin {
namespace {

using M = MediationController;

// Asks its question when the back key goes down while no dialog is open, in its per-frame step, as the
// in-puzzle menu does.
class BackKeyAsker : public Controller {
public:
    // The test sets both pointers after adding the controller. They must be there before the first
    // frame with the back key down, the only time Update follows them.
    MediationController* bus = nullptr;
    DialogStateController* state = nullptr;
    void Update() override {
        // Without the check for an open dialog, the press meant as an answer could raise the
        // question once more.
        if (Svc().input.backPressed && !state->IsDialogOpen()) {
            bus->Broadcast(M::TOPIC_CONFIRMATION_REQUIRED, "Close the puzzle?");
        }
    }
};

class DialogTest : public ::testing::Test {
protected:
    // Declared before the scene, which is built on it, so that the scene is destroyed first.
    Services services;
    std::unique_ptr<Scene> scene;
    // Both point into the current scene. A second start() replaces that scene, so copies taken
    // before it must not be used afterwards.
    MediationController* bus = nullptr;
    DialogStateController* state = nullptr;
    // Grows with each recorded broadcast and is not emptied by start(); a test that compares it
    // per round clears it itself.
    std::vector<std::string> topics;

    void start(std::vector<std::string> notices = {}) {
        services.notices = std::move(notices);
        scene = std::make_unique<Scene>(services);
        bus = &scene->Create("State").Add<MediationController>();
        scene->Create("Puzzle");
        BuildDialogContent(*scene);
        state = scene->FindController<DialogStateController>("State");
        scene->Start();
        // Subscribing after Start leaves anything broadcast during start-up out of the record. The
        // topic is captured by value because the loop variable is gone when the listener runs.
        for (auto topic : {M::TOPIC_CONFIRMATION_YES, M::TOPIC_CONFIRMATION_NO, M::TOPIC_ALERT_DIALOG_CLOSED,
                           M::TOPIC_ALERT_DIALOG_OPENED}) {
            bus->Subscribe(topic, NoDataListener([this, topic] { topics.emplace_back(topic); }));
        }
    }

    // Runs one step of a sixtieth of a second. The key state is written on every call, so a press
    // given to one frame does not carry over into the next call.
    void frame(bool back = false) {
        services.input.backPressed = back;
        scene->Frame(1.0f / 60.0f);
        services.input.EndFrame();
    }
    // Dereferences the result unchecked: the named object must exist and carry a controller of
    // type T.
    template <class T>
    T& dialog(std::string_view name) {
        return *scene->FindController<T>(name);
    }
    // Returns whether the button took the press; a button of a closed dialog gives false.
    bool press(const char* name) { return PressButton(*scene->Find(name)); }
    bool volumeActive() { return scene->Find("UiGlobalVolume")->ActiveSelf(); }
};

TEST_F(DialogTest, EveryDialogStartsClosedWithItsButtonsOutOfReach) {
    start();
    EXPECT_FALSE(state->IsDialogOpen());
    EXPECT_FALSE(volumeActive());
    for (const char* button : {"Confirmation Yes", "Confirmation No", "Alert OK", "Level Complete OK"}) {
        // The buttons exist even while their dialogs are closed. This has to be an ASSERT, since
        // the next two checks dereference the object.
        ASSERT_NE(scene->Find(button), nullptr) << button;
        EXPECT_FALSE(IsInteractable(*scene->Find(button))) << button;
        EXPECT_EQ(EffectiveGroupAlpha(*scene->Find(button)), 0.0f) << button;
    }
}

TEST_F(DialogTest, QuestionRaisedByTheBackKeyNeedsASecondPressToBeAnsweredNo) {
    start();
    auto& asker = scene->Create("Asker").Add<BackKeyAsker>();
    asker.bus = bus;
    asker.state = state;
    frame();
    // The asker raises the question inside this frame. The confirmation reacts to the same key, so
    // if it took this press as well, the question would vanish unanswered by the player and topics
    // would hold a No.
    frame(true);
    auto& confirmation = dialog<ConfirmationController>(ConfirmationController::OBJECT_NAME);
    EXPECT_TRUE(confirmation.IsShown());
    EXPECT_EQ(confirmation.Text(), "Close the puzzle?");
    EXPECT_TRUE(state->IsDialogOpen());
    EXPECT_TRUE(volumeActive());
    EXPECT_TRUE(topics.empty());

    // A fresh press counts as one No, and the asker must not raise the question again in the frame
    // that closes it.
    frame(true);
    EXPECT_FALSE(confirmation.IsShown());
    EXPECT_EQ(topics, (std::vector<std::string>{"confirmation-no"}));
    EXPECT_FALSE(state->IsDialogOpen());
    EXPECT_FALSE(volumeActive());
}

TEST_F(DialogTest, YesAndNoButtonsCloseTheQuestionAndAnswerIt) {
    start();
    for (const char* button : {"Confirmation Yes", "Confirmation No"}) {
        SCOPED_TRACE(button);
        // Both rounds share one scene, so the first answer has to go before the second is
        // compared.
        topics.clear();
        bus->Broadcast(M::TOPIC_CONFIRMATION_REQUIRED, "Restart?");
        EXPECT_TRUE(state->IsDialogOpen());
        EXPECT_TRUE(press(button));
        EXPECT_FALSE(state->IsDialogOpen());
        EXPECT_FALSE(dialog<ConfirmationController>(ConfirmationController::OBJECT_NAME).IsShown());
        // Comparing the whole list also catches an answer sent twice, or both answers sent for one
        // press.
        EXPECT_EQ(topics, (std::vector<std::string>{std::string(button) == "Confirmation Yes" ? "confirmation-yes"
                                                                                              : "confirmation-no"}));
        EXPECT_FALSE(press(button));  // closed: out of reach
    }
}

TEST_F(DialogTest, BackKeyClosesAnAlertAndConfirmsTheLevelCompleteDialogButNotWithThePressThatOpenedIt) {
    start();
    // start() does not record this topic, so the test adds it for the level-complete case.
    bus->Subscribe(M::TOPIC_LEVEL_COMPLETED_DIALOG_CLOSED,
                   NoDataListener([this] { topics.emplace_back(M::TOPIC_LEVEL_COMPLETED_DIALOG_CLOSED); }));
    struct Case {
        const char* dialog;
        std::function<void()> open;
        std::function<bool()> shown;
        std::string_view closedTopic;
    };
    const Case cases[] = {
        {"alert", [this] { bus->Broadcast(M::TOPIC_ALERT_DIALOG_OPENED, "No hint could be found."); },
         [this] { return dialog<AlertDialogController>(AlertDialogController::OBJECT_NAME).IsShown(); },
         M::TOPIC_ALERT_DIALOG_CLOSED},
        {"level complete", [this] { bus->Broadcast(M::TOPIC_LEVEL_COMPLETED_DIALOG_OPENED); },
         [this] { return dialog<LevelCompleteDialogController>(LevelCompleteDialogController::OBJECT_NAME).IsShown(); },
         M::TOPIC_LEVEL_COMPLETED_DIALOG_CLOSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        topics.clear();
        // Opened during a frame in which the back key is down: that press is not the answer.
        services.input.backPressed = true;
        // Opening before the step means the dialog is already up when the scene first sees the key
        // down.
        c.open();
        scene->Frame(1.0f / 60.0f);
        services.input.EndFrame();
        EXPECT_TRUE(c.shown());
        EXPECT_TRUE(state->IsDialogOpen());
        // A frame with the key up must leave the dialog alone; only the new press after it may
        // close the dialog.
        frame();
        EXPECT_TRUE(c.shown());
        frame(true);
        EXPECT_FALSE(c.shown());
        EXPECT_FALSE(state->IsDialogOpen());
        // Searched rather than compared whole, because the alert round also records its own opened
        // topic.
        EXPECT_TRUE(std::find(topics.begin(), topics.end(), c.closedTopic) != topics.end());
        EXPECT_TRUE(std::find(topics.begin(), topics.end(), "confirmation-no") == topics.end());
    }
    // The level-complete panel had its full height while it was shown.
    EXPECT_EQ(scene->Find("Level Complete Dialog/Overlay")->Get<RectTransform>()->sizeDelta, Vec2(0, 450));
}

TEST_F(DialogTest, AlertShowsItsTextBeforeTheDialogCountsAsOpen) {
    start();
    // Tells three outcomes apart: "unset" if the listener never ran, an empty text if the flag was
    // not yet up, and the alert's text if both were ready.
    std::string textWhenOpen = "unset";
    bus->Subscribe(M::TOPIC_ALERT_DIALOG_OPENED, NoDataListener([&] {
                       textWhenOpen = state->IsDialogOpen() ? dialog<AlertDialogController>("Alert Dialog").Text() : "";
                   }));
    bus->Broadcast(M::TOPIC_ALERT_DIALOG_OPENED, "Marked lines cannot be right.");
    EXPECT_EQ(textWhenOpen, "Marked lines cannot be right.");
    EXPECT_EQ(dialog<AlertDialogController>("Alert Dialog").Text(), "Marked lines cannot be right.");
    // A broadcast without payload shows an empty text.
    press("Alert OK");
    bus->Broadcast(M::TOPIC_ALERT_DIALOG_OPENED);
    EXPECT_EQ(dialog<AlertDialogController>("Alert Dialog").Text(), "");
}

TEST_F(DialogTest, TheFlagStaysWhileAnyDialogIsOpen) {
    start();
    bus->Broadcast(M::TOPIC_ALERT_DIALOG_OPENED, "first");
    bus->Broadcast(M::TOPIC_CONFIRMATION_REQUIRED, "second");
    EXPECT_TRUE(state->IsDialogOpen());
    press("Confirmation No");
    // The alert is still on screen, so a dialog is still open.
    EXPECT_TRUE(state->IsDialogOpen());
    EXPECT_TRUE(dialog<AlertDialogController>("Alert Dialog").IsShown());
    EXPECT_TRUE(volumeActive());
    press("Alert OK");
    EXPECT_FALSE(state->IsDialogOpen());
    EXPECT_FALSE(volumeActive());

    // The same dialog opened twice is one dialog: one answer closes it.
    bus->Broadcast(M::TOPIC_ALERT_DIALOG_OPENED, "again");
    bus->Broadcast(M::TOPIC_ALERT_DIALOG_OPENED, "and again");
    press("Alert OK");
    EXPECT_FALSE(state->IsDialogOpen());

    // The tutorial menu raises the same flag and volume through its own topics, with no alert or
    // confirmation open. A menu change in between must not switch the volume off.
    bus->Broadcast(M::TOPIC_TUTORIAL_MENU_OPENED);
    EXPECT_TRUE(state->IsDialogOpen());
    EXPECT_TRUE(volumeActive());
    bus->Broadcast(M::TOPIC_MENU_CHANGED);
    EXPECT_TRUE(volumeActive());
    bus->Broadcast(M::TOPIC_TUTORIAL_MENU_CLOSED);
    EXPECT_FALSE(state->IsDialogOpen());
    EXPECT_FALSE(volumeActive());
}

TEST_F(DialogTest, NoticesAreShownOneAfterTheOtherThroughTheAlert) {
    start({"Your progress could not be read.", "Your settings could not be read."});
    // Starting the scene only leaves the notices queued; it takes a frame to raise the first.
    EXPECT_FALSE(state->IsDialogOpen());
    frame();
    auto& alert = dialog<AlertDialogController>("Alert Dialog");
    EXPECT_TRUE(alert.IsShown());
    EXPECT_TRUE(state->IsDialogOpen());
    EXPECT_EQ(alert.Text(), "Your progress could not be read.");
    // Both notices have been taken from the services by now, although only the first is on screen.
    // The second has to be kept until OK is pressed and another frame runs.
    EXPECT_TRUE(services.notices.empty());
    press("Alert OK");
    frame();
    EXPECT_EQ(alert.Text(), "Your settings could not be read.");
    EXPECT_TRUE(state->IsDialogOpen());
    press("Alert OK");
    frame();
    EXPECT_FALSE(alert.IsShown());
    EXPECT_FALSE(state->IsDialogOpen());

    // A notice that comes later waits while another dialog is open.
    bus->Broadcast(MediationController::TOPIC_CONFIRMATION_REQUIRED, "Restart?");
    services.notices.push_back("Your progress could not be saved.");
    frame();
    EXPECT_FALSE(alert.IsShown());
    press("Confirmation No");
    frame();
    EXPECT_TRUE(alert.IsShown());
    EXPECT_EQ(alert.Text(), "Your progress could not be saved.");
}

TEST_F(DialogTest, TextsComeFromThePlayersLanguageWithEnglishBehindIt) {
    // Languages are tried in order: "fr-FR" has no table, so "de" behind it gives Ja, while "fr"
    // alone or an empty list ends at the English Yes. A region suffix, as in "de_DE", does not
    // hinder the match.
    for (const auto& [languages, yes] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"de_DE"}, "Ja"}, {{"fr-FR", "de"}, "Ja"}, {{"fr"}, "Yes"}, {{}, "Yes"}}) {
        SCOPED_TRACE(languages.empty() ? "none" : languages.front());
        services.resources.contentDir = LUMKIN_CONTENT_DIR;
        // The table must be loaded before start(), which builds the labels from it.
        services.strings.Load(services.resources, languages);
        start();
        EXPECT_EQ(scene->Find("Confirmation Yes/Label")->Get<UiText>()->text, yes);
    }
}

// What the level-complete dialog says after a normal, a world-final and a game-final solve.
TEST(LevelCompleteText, NamesThePuzzleAndCountsTheWorldOrSaysWhatIsFinished) {
    struct Case {
        const char* language;
        int solvedAfter, gameSolvedAfter;
        LevelCompleteText want;
    };
    const Case cases[] = {
        {"en", 38, 300, {"Puzzle solved!", "The Moorland · 38", "38 / 200 solved"}},
        {"en", 200, 900, {"World finished!", "The Moorland · 38", "All 200 puzzles solved"}},
        {"en", 200, 1210, {"Every puzzle solved!", "The Moorland · 38", "All seven worlds: 1,210 puzzles"}},
        {"de", 38, 300, {"Rätsel gelöst!", "Das Moorland · 38", "38 / 200 gelöst"}},
        {"de", 200, 900, {"Welt geschafft!", "Das Moorland · 38", "Alle 200 Rätsel gelöst"}},
        {"de", 200, 1210, {"Alle Rätsel gelöst!", "Das Moorland · 38", "Alle sieben Welten: 1.210 Rätsel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.language << " " << c.solvedAfter << " " << c.gameSolvedAfter);
        Resources resources;
        resources.contentDir = LUMKIN_CONTENT_DIR;
        Localization strings;
        strings.Load(resources, {c.language});
        // The puzzle index counts from zero, so 37 is shown as 38. The world goes in by its
        // English name and comes out translated. With 200 puzzles in the world and 1210 in the
        // game, 200 solved and 900 overall finishes the world only, while 1210 overall takes
        // precedence as the finished game.
        const LevelCompleteText text =
            ComposeLevelCompleteText(strings, "The Moorland", 37, c.solvedAfter, 200, c.gameSolvedAfter, 1210);
        EXPECT_EQ(text.title, c.want.title);
        EXPECT_EQ(text.puzzle, c.want.puzzle);
        EXPECT_EQ(text.count, c.want.count);
    }
}

// Every text the English table has, the German one has too, so no German player meets English.
TEST(StringTables, GermanCoversEveryEnglishKey) {
    Resources resources;
    resources.contentDir = LUMKIN_CONTENT_DIR;
    // A file that cannot be read becomes an empty object, which the checks below report as a
    // failure instead of a parse exception.
    const auto en = nlohmann::json::parse(resources.Read("Strings/en.json").value_or("{}"));
    const auto de = nlohmann::json::parse(resources.Read("Strings/de.json").value_or("{}"));
    ASSERT_FALSE(en.empty());
    for (const auto& [table, keys] : en.items()) {
        // Must stop the test here, because indexing a const JSON object with a key it lacks is
        // undefined.
        ASSERT_TRUE(de.contains(table)) << table;
        for (const auto& [key, text] : keys.items()) {
            // An EXPECT lets one run list all missing keys of the tables it reaches. The check
            // goes one way: a key found only in German passes.
            EXPECT_TRUE(de[table].contains(key))
                << "add the German text of " << table << "/" << key << " to content/strings/de.json";
        }
    }
}

}  // namespace
}  // namespace lumkin
