// The puzzle of the day arrives from its worker some frames after it was asked for; what the player
// did meanwhile decides what becomes of it. A maker that holds the puzzle back until the test lets it
// go puts each of those moments exactly where the test wants it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "board/PuzzleController.h"
#include "menus/AlertDialogController.h"
#include "menus/ConfirmationController.h"
#include "menus/DailyController.h"
#include "menus/MenuController.h"
#include "platform/Ui.h"
#include "shell/DialogStateController.h"
#include "shell/ProgressController.h"
#include "shell/ShareCode.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

// The date every game here is set to, so no result depends on the clock of the machine.
const CalendarDate kDay{2027, 3, 1};
// Another day's puzzle, opened from its code.
const std::string kOtherCode = "4628S12092PJK3NQHBNT0W";

// Made on the first call and kept, so all cases share one puzzle. The worker and the test thread
// both call this; the language lets only one of them build the static while the other waits for
// it.
const Puzzle& dayPuzzle() {
    static const Puzzle puzzle = MakeDailyPuzzle(kDay);
    return puzzle;
}

// A started game whose day's puzzle stays unmade until deliver() is called. Each instance serves
// one delivery, because its promise can be fulfilled only once.
struct DailyGame : ScriptedGame {
    DailyGame() : ScriptedGame("daily-delivery") {
        game.services.app.todayOverride = FormatDate(kDay);
        daily = game.scene->FindController<DailyController>("State");
        board = game.scene->FindController<PuzzleController>("Puzzle");
        menu = game.scene->FindController<MenuController>("Menu");
        dialogs = game.scene->FindController<DialogStateController>("State");
        alert = game.scene->FindController<AlertDialogController>(AlertDialogController::OBJECT_NAME);
        confirmation = game.scene->FindController<ConfirmationController>(ConfirmationController::OBJECT_NAME);
        // A shared_future can be copied along with the lambda that captures it, which a plain
        // future cannot, and it can be waited on repeatedly.
        std::shared_future<void> held = release.get_future().share();
        // Blocks the thread that makes the puzzle until the promise is fulfilled. The date passed
        // in is ignored, since dayPuzzle() already stands for kDay.
        daily->SetMaker([held](const CalendarDate&) {
            held.wait();
            return dayPuzzle();
        });
        // A world past the lessons, whose puzzles open no dialog of their own.
        game.scene->FindController<ProgressController>("State")->SelectPuzzle("The Moorland", 0);
        runner.RunFrames(70);  // the menu's fade
    }
    // This body runs before the base class takes the game down, so a worker still waiting is let
    // go in time. The flag matters because a second set_value() throws, which in a destructor
    // would end the whole test program.
    ~DailyGame() {
        // The scene joins the worker when it goes: it must not wait for a release that never came.
        if (!released) release.set_value();
    }

    void frames(int n) { runner.RunFrames(n); }
    // False when no object has that name or PressButton refuses it. The frame is played in either
    // case, so the effects of a press are in place when this returns.
    bool press(const std::string& name) {
        SceneObject* o = game.scene->Find(name);
        const bool pressed = o && PressButton(*o);
        frames(1);
        return pressed;
    }
    // Queues a notice as the game itself would and plays the frame in which it turns into the open
    // alert.
    void tell(const std::string& text) {
        game.services.notices.push_back(text);
        frames(1);
    }
    // Lets the puzzle go and plays the frame that takes it: played, shown, dropped, or held back.
    void deliver() {
        released = true;
        release.set_value();
        // Comes after the release on purpose: until then the maker is blocked and there is no
        // result to finish with.
        daily->FinishMaking();
        frames(1);
        // A puzzle held back behind a dialog still counts as being made, so Making() alone would
        // report a failure here; Held() tells the two apart.
        EXPECT_TRUE(!daily->Making() || daily->Held()) << "the made puzzle was not taken";
        frames(1);
    }
    // Solved() is also true of a board with nothing laid on it, so it has to be false before the
    // code is compared. The cases below use Solved() in the same sense, as "nothing is being
    // played".
    bool dayInPlay() const { return !board->Solved() && daily->CodeInPlay() == EncodeShareCode(dayPuzzle()); }
    // Looks for the code anywhere in the alert, so the wording around it is free to change.
    bool shareShown() const {
        return alert->IsShown() && alert->Text().find(EncodeShareCode(dayPuzzle())) != std::string::npos;
    }
    // Searches everything copied since the game started, so a false result means the day's code
    // was not copied at any point.
    bool codeCopied() const {
        const auto& copied = game.services.app.copiedTexts;
        return std::find(copied.begin(), copied.end(), EncodeShareCode(dayPuzzle())) != copied.end();
    }

    std::promise<void> release;
    // Set together with the promise, which cannot itself be asked whether it has been fulfilled.
    bool released = false;
    // These point at controllers found in the game's scene; nothing here owns or frees them.
    DailyController* daily;
    PuzzleController* board;
    MenuController* menu;
    DialogStateController* dialogs;
    AlertDialogController* alert;
    ConfirmationController* confirmation;
};

TEST(DailyDelivery, WhatThePlayerDidMeanwhileDecidesWhatBecomesOfTheDaysPuzzle) {
    struct Case {
        const char* what;
        const char* button;  // on the Daily screen
        // Runs while the maker is still blocked, so the puzzle cannot arrive halfway through these
        // steps.
        std::function<void(DailyGame&)> meanwhile;
        // Runs once deliver() has played its two frames.
        std::function<void(DailyGame&)> after;
    };
    const std::vector<Case> cases{
        {"played on the Daily screen", "Play Today Button", [](DailyGame&) {},
         [](DailyGame& g) {
             EXPECT_TRUE(g.dayInPlay());
             EXPECT_FALSE(g.menu->IsVisible());
             EXPECT_FALSE(g.dialogs->IsDialogOpen());
         }},
        {"play asked for, then back to the main menu", "Play Today Button",
         [](DailyGame& g) { ASSERT_TRUE(g.press("Daily Back Button")); },
         [](DailyGame& g) {
             EXPECT_TRUE(g.board->Solved()) << "nothing plays on a screen the player has left";
             EXPECT_EQ(g.menu->CurrentMenu(), Menu::Main);
             EXPECT_TRUE(g.menu->IsVisible());
         }},
        {"play asked for, then a world's puzzle started", "Play Today Button",
         [](DailyGame& g) {
             ASSERT_TRUE(g.press("Daily Back Button"));
             ASSERT_TRUE(g.press("Continue Button"));
         },
         [](DailyGame& g) {
             EXPECT_FALSE(g.board->Solved());
             EXPECT_FALSE(g.dayInPlay());
             EXPECT_FALSE(g.dialogs->IsDialogOpen());
         }},
        {"play asked for, another puzzle played and left, back on the Daily screen", "Play Today Button",
         [](DailyGame& g) {
             ASSERT_TRUE(g.press("Daily Back Button"));
             ASSERT_TRUE(g.press("Continue Button"));
             g.board->DestroyPuzzle();
             g.frames(200);
             // The board is empty and the Daily screen is open again, just as when play was asked
             // for; only the puzzle played in between separates this case from the first.
             ASSERT_TRUE(g.press("Daily Button"));
         },
         [](DailyGame& g) { EXPECT_TRUE(g.board->Solved()) << "something else was played meanwhile"; }},
        {"play asked for, then an alert on the Daily screen", "Play Today Button",
         [](DailyGame& g) { g.tell("Your progress was merged."); },
         [](DailyGame& g) {
             EXPECT_TRUE(g.daily->Held());
             EXPECT_TRUE(g.board->Solved()) << "no puzzle is laid under a dialog";
             EXPECT_TRUE(g.alert->IsShown());
             ASSERT_TRUE(g.press("Alert OK"));
             // press() has already played one frame, so the held puzzle has two frames after the
             // answer to reach the board.
             g.frames(1);
             EXPECT_TRUE(g.dayInPlay()) << "the answered alert lets the held puzzle play";
             EXPECT_FALSE(g.dialogs->IsDialogOpen());
         }},
        {"play asked for, then the options' erase question", "Play Today Button",
         [](DailyGame& g) {
             ASSERT_TRUE(g.press("Daily Back Button"));
             ASSERT_TRUE(g.press("Options Button"));
             ASSERT_TRUE(g.press("Reset Progress Button"));
             ASSERT_TRUE(g.confirmation->IsShown());
         },
         [](DailyGame& g) {
             EXPECT_TRUE(g.board->Solved());
             EXPECT_TRUE(g.confirmation->IsShown());
             // Answering closes the dialog, but the player is on the options by now and not on the
             // Daily screen, so the puzzle is dropped instead of played.
             ASSERT_TRUE(g.press("Confirmation No"));
             g.frames(1);
             EXPECT_TRUE(g.board->Solved()) << "nor after the question";
         }},
        {"play asked for, then a code opened on the Daily screen", "Play Today Button",
         [](DailyGame& g) {
             g.game.services.app.CopyText(kOtherCode);
             ASSERT_TRUE(g.press("Enter Code Button"));
             ASSERT_TRUE(g.press("Paste Code Button"));
             ASSERT_TRUE(g.press("Open Code Button"));
             EXPECT_FALSE(g.alert->IsShown()) << "the code waits for nothing";
             // Checked before deliver(), with the maker still blocked: the request is given up at
             // once, without waiting for the puzzle to be finished.
             EXPECT_FALSE(g.daily->Making()) << "the day's puzzle gives way to the code";
         },
         [](DailyGame& g) {
             EXPECT_FALSE(g.board->Solved());
             EXPECT_EQ(g.daily->CodeInPlay(), kOtherCode);
         }},
        {"shared on the Daily screen", "Share Button", [](DailyGame&) {},
         [](DailyGame& g) {
             EXPECT_TRUE(g.shareShown());
             EXPECT_TRUE(g.codeCopied());
             EXPECT_TRUE(g.board->Solved()) << "sharing plays nothing";
         }},
        {"share asked for, then the leave question over a world's puzzle", "Share Button",
         [](DailyGame& g) {
             ASSERT_TRUE(g.press("Daily Back Button"));
             ASSERT_TRUE(g.press("Continue Button"));
             g.frames(200);
             // Stands for the back key during a puzzle, which raises the leave question on the
             // next frame.
             g.game.services.input.backPressed = true;
             g.frames(1);
             ASSERT_TRUE(g.confirmation->IsShown());
         },
         [](DailyGame& g) {
             EXPECT_FALSE(g.alert->IsShown()) << "the code is no news over another puzzle";
             EXPECT_FALSE(g.codeCopied());
             ASSERT_TRUE(g.press("Confirmation Yes"));
             g.frames(1);
             EXPECT_TRUE(g.board->Solved());
             EXPECT_FALSE(g.dialogs->IsDialogOpen()) << "no dialog is left over the menu";
         }},
        {"share asked for, then an alert on the Daily screen", "Share Button",
         [](DailyGame& g) { g.tell("Your progress was merged."); },
         [](DailyGame& g) {
             EXPECT_TRUE(g.daily->Held());
             // The arriving code must not overwrite a message the player has yet to answer.
             EXPECT_EQ(g.alert->Text(), "Your progress was merged.") << "the open alert keeps its text";
             ASSERT_TRUE(g.press("Alert OK"));
             g.frames(1);
             EXPECT_TRUE(g.shareShown()) << "the code follows once the alert is answered";
             EXPECT_TRUE(g.codeCopied());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh game for each case, so dialogs, copied texts and the promise do not carry over.
        DailyGame g;
        ASSERT_TRUE(g.press("Daily Button"));
        ASSERT_TRUE(g.press(c.button));
        // Cannot fail by timing: the maker has no way to finish before deliver() lets it.
        ASSERT_TRUE(g.daily->Making());
        c.meanwhile(g);
        // A failed ASSERT inside a case's function leaves only that function, so the loop has to
        // look for it and stop. The destructor then releases the worker.
        if (::testing::Test::HasFatalFailure()) return;
        g.deliver();
        c.after(g);
        if (::testing::Test::HasFatalFailure()) return;
        g.frames(2);
        EXPECT_FALSE(g.daily->Making()) << "the puzzle is taken once, whatever became of it";
    }
}

}  // namespace
}  // namespace lumkin
