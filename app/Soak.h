#pragma once
// The soak run: random play for many frames through the same input the backends write (taps, drags on
// and off the board, rapid repeats, the back, undo and redo keys, every button on the screen, lines of
// the solution, turned screens), with the board, the progress and the dialogs checked after every
// frame. What it finds is a fault of the game, never of the player.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/Game.h"

namespace lumkin {

class PuzzleController;

struct SoakReport {
    long long frames = 0;
    // How often each kind of action was played.
    std::map<std::string, long long> actions;
    int puzzlesStarted = 0;
    int puzzlesSolved = 0;
    // Each finding once with the frame it was first seen in; the count includes repeats.
    std::vector<std::string> findings;
    long long findingCount = 0;

    void Print(std::ostream& out) const;
};

class Soak {
public:
    Soak(Game& game, uint64_t seed);
    ~Soak();
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;
    // Plays `frames` more frames; the report adds up over calls.
    const SoakReport& Run(long long frames);
    // The checks alone, on the game as it stands (what Run does after each frame).
    void Check();
    const SoakReport& Report() const { return _report; }

private:
    struct Frame {
        // Pointer: 0 nothing, 1 press, 2 move, 3 release. Finger: the same for finger 1.
        int pointer = 0;
        int finger = 0;
        Vec2 at;
        bool back = false;
        bool undo = false;
        bool redo = false;
        int wait = 0;  // frames with no input after this one
    };
    struct DailyGate;
    void pickAction();
    // The puzzle of the day reaches the game on a frame the seed picks, so that a run repeats.
    void releaseDaily();
    void play(const Frame& frame);
    void gesture(Vec2 from, Vec2 to, int moves, bool finger);
    void find(const std::string& what);

    Vec2 gridToScreen(float x, float y) const;
    Vec2 randomScreenPoint(bool farOff);
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }

    void actTapNumber();
    void actDragToNeighbour();
    void actDragAnywhere();
    void actTapAnywhere();
    void actRapidTaps();
    void actPressButton();
    void actSolutionLine();
    void actMixedHands();
    void actTurnScreen();

    // A board's lines as (from x, from y, to x, to y, fixed, tentative), to see what a frame changed.
    using LineSet = std::set<std::tuple<int, int, int, int, int, int>>;
    LineSet lineSet() const;
    void checkBoard(const PuzzleController& board);
    void checkProgress();
    // hintLanded: a hint was in flight and a dialog was answered during the frame.
    void checkDialogs(const LineSet& before, bool dialogBefore, bool hintLanded);

    Game& _game;
    std::mt19937_64 _rng;
    std::vector<Frame> _queue;
    size_t _next = 0;
    SoakReport _report;
    std::map<std::string, std::set<int>> _solved;  // completed levels last seen
    std::set<std::string> _seen;                   // findings already written down
    long long _dialogOpenFrames = 0;
    std::string _puzzleInPlay;
    bool _inPlay = false;
    bool _wasCompleted = false;
    std::shared_ptr<DailyGate> _dailyGate;
    long long _dailyReleaseAt = -1;
    // Dialogs answered so far, counted from the bus.
    std::shared_ptr<long long> _dialogCloses = std::make_shared<long long>(0);
};

// The command line's soak: a game started on `options` (in a fresh data folder, removed after, when it
// names none) played for `frames` frames, the report written to out. Returns 0, or 3 with findings.
int RunSoak(GameOptions options, long long frames, std::ostream& out);

}  // namespace lumkin
