#include "app/GameCommands.h"

#include "app/DragCommand.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "board/NumberController.h"
#include "board/PuzzleController.h"
#include "menus/DailyController.h"
#include "menus/MenuController.h"
#include "shell/DialogStateController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"

namespace lumkin {

namespace {

using Words = std::vector<std::string>;

bool isWorld(const std::string& name) {
    const auto& worlds = PuzzleCollectionController::WORLDS;
    return std::find(worlds.begin(), worlds.end(), name) != worlds.end();
}

// The number exactly at a grid point, or null.
NumberController* numberExactlyAt(const PuzzleController& board, float x, float y) {
    NumberController* number = board.GetNumberAt(x, y);
    if (!number || float(number->x) != PuzzleController::RoundHalfEven(x) ||
        float(number->y) != PuzzleController::RoundHalfEven(y)) {
        return nullptr;
    }
    return number;
}

void addPlay(ScriptRunner& runner) {
    runner.AddCommand(
        "play",
        {[](const Words& w) {
             long long n = 0;
             // The run step takes the number as an int; a larger one would wrap to a negative puzzle.
             if (w.size() != 3 || !ParseScriptInt(w[2], n) || n < 0 || n > std::numeric_limits<int>::max()) {
                 return std::string("usage: play \"WORLD\" N (N the puzzle number from 0)");
             }
             if (!isWorld(w[1])) return "unknown world \"" + w[1] + "\"";
             return std::string();
         },
         [&runner](const Words& w) {
             Scene& scene = *runner.game().scene;
             auto* collection = scene.FindController<PuzzleCollectionController>("Puzzle");
             auto* progress = scene.FindController<ProgressController>("State");
             auto* board = scene.FindController<PuzzleController>("Puzzle");
             if (!collection || !progress || !board) return std::string("this game has no board to play on");
             const int puzzle = int(std::stoll(w[2]));
             const int count = collection->GetPuzzleCount(w[1]);
             if (puzzle >= count) {
                 return w[1] + " has " + std::to_string(count) + " puzzles, numbered from 0";
             }
             if (!board->Solved()) return std::string("a puzzle is already in play");
             // As the continue button does, from the selection that the solve will be recorded under.
             progress->SelectPuzzle(w[1], puzzle);
             // The continue button's way in, so that the main menu steps aside as it does for a player.
             if (auto* menu = scene.FindController<MenuController>("Menu")) {
                 menu->Continue();
             } else {
                 board->LoadPuzzle(collection->GetPuzzle(progress->SelectedWorld(), progress->SelectedPuzzle()));
             }
             return std::string();
         }});
}

void addLine(ScriptRunner& runner) {
    runner.AddCommand("line", {[](const Words& w) {
                                   if (w.size() != 5)
                                       return std::string("usage: line X1 Y1 X2 Y2 (grid points of two neighbours)");
                                   // Bounded like drag's grid points, so that the float the board compares is not out
                                   // of range.
                                   if (!ParseScriptNumbers(w, 1, 4, kGridPointLimit)) {
                                       return std::string("X1 Y1 X2 Y2 must be numbers from -1000 to 1000");
                                   }
                                   return std::string();
                               },
                               [&runner](const Words& w) {
                                   Scene& scene = *runner.game().scene;
                                   auto* board = scene.FindController<PuzzleController>("Puzzle");
                                   if (!board || board->Solved()) return std::string("no puzzle is in play");
                                   if (auto* dialogs = scene.FindController<DialogStateController>("State");
                                       dialogs && dialogs->IsDialogOpen()) {
                                       return std::string("a dialog is open");
                                   }
                                   float c[4] = {};
                                   ParseScriptNumbers(w, 1, 4, kGridPointLimit, c);
                                   NumberController* from = numberExactlyAt(*board, c[0], c[1]);
                                   NumberController* to = numberExactlyAt(*board, c[2], c[3]);
                                   if (!from || !to) return std::string("there is no number at both ends");
                                   const Direction d = PuzzleController::GetDirection({c[0], c[1], 0}, {c[2], c[3], 0});
                                   if (from->adjacentNumbers[Index(d)] != to)
                                       return std::string("the two numbers are not neighbours");
                                   // The drag's end, exactly as touch input hands it to the board.
                                   board->AddLine({c[0], c[1]}, {c[2], c[3]});
                                   return std::string();
                               }});
}

// The puzzle of a date, played as the Daily button plays today's: frames run while it is made, so
// the next line finds it in play.
void addDaily(ScriptRunner& runner) {
    runner.AddCommand("daily", {[](const Words& w) {
                                    if (w.size() != 2 || !ParseDate(w[1]))
                                        return std::string("usage: daily YYYY-MM-DD (a day of the calendar)");
                                    return std::string();
                                },
                                [&runner](const Words& w) {
                                    auto* daily = runner.game().scene->FindController<DailyController>("State");
                                    auto* board = runner.game().scene->FindController<PuzzleController>("Puzzle");
                                    if (!daily || !board) return std::string("this game has no puzzle of the day");
                                    if (!daily->PlayDaily(*ParseDate(w[1])))
                                        return std::string("a puzzle is already in play");
                                    // Generous: the making takes well under a second. Headless frames
                                    // outrun the worker on a busy machine, so after a minute of frames
                                    // each waits a little, up to a minute more.
                                    for (int frame = 0; daily->Making() && frame < 2 * 60 * 60; ++frame) {
                                        if (frame >= 60 * 60)
                                            std::this_thread::sleep_for(std::chrono::milliseconds(16));
                                        runner.RunFrames(1);
                                    }
                                    if (daily->Making())
                                        return std::string("the puzzle of the day was not made in a minute");
                                    return std::string();
                                }});
}

// A share code, opened as "Enter a code" opens it; a code that does not open stops the script with
// the player's message.
void addCode(ScriptRunner& runner) {
    runner.AddCommand("code",
                      {[](const Words& w) { return w.size() == 2 ? std::string() : std::string("usage: code TEXT"); },
                       [&runner](const Words& w) {
                           auto* daily = runner.game().scene->FindController<DailyController>("State");
                           if (!daily) return std::string("this game opens no codes");
                           ShareCodeError error;
                           if (!daily->PlayCode(w[1], &error)) return error.English();
                           return std::string();
                       }});
}

}  // namespace

void AddGameCommands(ScriptRunner& runner) {
    addPlay(runner);
    addDaily(runner);
    addCode(runner);
    addLine(runner);
    AddDragCommand(runner);
}

}  // namespace lumkin
