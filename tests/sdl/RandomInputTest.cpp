// Random mouse and finger events through the SDL input layer into the whole headless game: quick
// taps, lifts and touch-downs in one frame, several fingers, lost focus and points far off the screen.
// Whatever the order, the game must keep running and every line must join two neighbouring numbers.
// LUMKIN_RANDOM_INPUT_FRAMES sets a longer run (a million frames, say) by hand.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

#include "board/LineController.h"
#include "board/NumberController.h"
#include "board/PuzzleController.h"
#include "platform/sdl/SdlInput.h"
#include "shell/PuzzleCollectionController.h"
#include "tests/app/GameTestSupport.h"
#include "tests/sdl/SdlEvents.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

long long framesToRun() {
    const char* text = std::getenv("LUMKIN_RANDOM_INPUT_FRAMES");
    return text ? std::atoll(text) : 30000;
}

class RandomInput {
public:
    RandomInput(Input& input, uint64_t seed, int width, int height)
        : _input(input), _rng(seed), _width(width), _height(height) {}

    // Zero to four events, as many as a frame may hold.
    void Frame() {
        const int events = pick(0, 9) < 5 ? 0 : pick(1, 4);
        for (int i = 0; i < events; ++i) event();
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }

    // Mostly on the screen, now and then far off it.
    float coordinate(int extent) {
        if (pick(0, 19) == 0) return float(pick(-1000000, 1000000));
        return std::uniform_real_distribution<float>(-20.0f, float(extent) + 20.0f)(_rng);
    }

    void event() {
        SDL_Event e{};
        const int kind = pick(0, 9);
        if (kind <= 3) {
            const Uint32 type = kind == 0 ? SDL_MOUSEBUTTONDOWN : kind == 1 ? SDL_MOUSEBUTTONUP : SDL_MOUSEMOTION;
            e = mouse(type, int(coordinate(_width)), int(coordinate(_height)));
        } else if (kind <= 8) {
            const Uint32 type = kind <= 5 ? SDL_FINGERMOTION : kind == 6 ? SDL_FINGERDOWN : SDL_FINGERUP;
            // One finger most of the time, a second or third now and then.
            const SDL_FingerID id = pick(0, 9) < 8 ? 1 : pick(2, 3);
            e = finger(type, id, coordinate(_width) / float(_width), coordinate(_height) / float(_height));
        } else {
            if (pick(0, 9) != 0) return;
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        }
        ApplyInputEvent(e, _input, PixelScale{}, _width, _height);
    }

    Input& _input;
    std::mt19937_64 _rng;
    int _width, _height;
};

// Every line on the board joins a number to its neighbour, holds one or two strands and takes no
// number past its value.
void expectSoundBoard(const PuzzleController& board) {
    for (const NumberController* number : board.Numbers()) {
        EXPECT_LE(number->AdjacentLineCount(), number->n) << "at " << number->x << "," << number->y;
    }
    for (const auto& [x, column] : board.Lines()) {
        for (const auto& [y, list] : column) {
            for (const LineController* line : list) {
                const NumberController* from = board.GetNumberAt(line->From.x, line->From.y);
                const NumberController* to = board.GetNumberAt(line->To.x, line->To.y);
                ASSERT_TRUE(from && to);
                const Direction d = PuzzleController::GetDirection(Vec3(line->From), Vec3(line->To));
                EXPECT_EQ(from->adjacentNumbers[Index(d)], to);
                EXPECT_GE(line->Count + line->TryCount, 1);
                EXPECT_LE(line->Count + line->TryCount, 2);
            }
        }
    }
}

TEST(RandomInput, MixedMouseAndFingersNeverBreakTheBoard) {
    ScriptedGame g("random-input");
    Game& game = g.game;
    auto* board = game.scene->FindController<PuzzleController>("Puzzle");
    auto* collection = game.scene->FindController<PuzzleCollectionController>("Puzzle");
    ASSERT_TRUE(board && collection);

    const long long frames = framesToRun();
    const long long framesAPuzzle = 6000;
    RandomInput input(game.services.input, 7, game.services.camera.screenWidth, game.services.camera.screenHeight);
    std::mt19937_64 choose(11);
    for (long long done = 0; done < frames; done += framesAPuzzle) {
        // Each puzzle in turn from a random world, played afresh while the random input goes on.
        const auto world = PuzzleCollectionController::WORLDS[choose() % 7];
        const int puzzle = int(choose() % uint64_t(collection->GetPuzzleCount(world)));
        SCOPED_TRACE(std::string(world) + " " + std::to_string(puzzle));
        ASSERT_EQ(g.runner.RunText("play \"" + std::string(world) + "\" " + std::to_string(puzzle) + "\n", "s"), 0)
            << g.err.str();
        for (long long f = 0; f < framesAPuzzle && done + f < frames; ++f) {
            input.Frame();
            game.Step(1.0f / 60.0f);
        }
        if (!board->Solved()) {
            expectSoundBoard(*board);
            board->DestroyPuzzle();
        }
        if (HasFatalFailure()) return;
        game.Step(1.0f / 60.0f);
    }
}

}  // namespace
}  // namespace lumkin
