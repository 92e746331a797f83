#pragma once
// The board, on the scene object "Puzzle": the puzzle in play and its numbers and lines on screen. The
// rules live in the plain Board it holds; this controller applies the moves to it, lays the line
// objects out to match, marks what the check found, and does the sounds, topics, analytics, fitting,
// saving and undo. The board's local space is the puzzle grid: the number of point (x, y) sits at
// local (x, y, 0), row 0 at the bottom.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/Board.h"
#include "board/Direction.h"
#include "board/OrderedMap.h"
#include "board/SolutionFinder.h"
#include "platform/LocalizedString.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "shell/Puzzle.h"
#include "shell/PuzzleState.h"
#include "solver/Hint.h"
#include "solver/SolverInput.h"

namespace lumkin {

class Camera;
class HintCaptionDisplay;
class LineController;
class MediationController;
class NumberController;
class ProgressController;
class SoundEffectController;

// Numbers by x, then by y; lines by x, then by y of an end point. Every level walks in insertion order,
// and each line is listed under both of its ends.
using NumberMap = OrderedMap<int32_t, OrderedMap<int32_t, NumberController*>>;
using LineMap = OrderedMap<int32_t, OrderedMap<int32_t, std::vector<LineController*>>>;

class PuzzleController : public Controller, public PuzzleState {
public:
    // Messages for a hint that cannot be given; set by the scene.
    LocalizedString HintUnavailableInTryModeString;
    LocalizedString HintUnavailableErrorInPuzzleString;
    LocalizedString HintUnavailableCouldNotFindString;

    void Start() override;
    // Fits the board in play again when the screen changed (a resized window, a turned phone).
    void Update() override;

    // The board keeps this many times the vertical scale of the object "PuzzleMenu" free at the top of
    // the safe area, for the in-puzzle menu bar; the bar scales its object to the room it needs. Where
    // the bar's canvas is drawn larger to keep its text readable, the room grows with it.
    static constexpr float MENU_BAR_RESERVE = 100.0f;

    // True whenever no puzzle is in play; false from LoadPuzzle until the solved puzzle is dismissed
    // or the puzzle is closed.
    bool Solved() const override { return _solved; }
    // Every number has its lines and all are one group; stays so until the next puzzle is laid.
    bool Completed() const { return _completed; }

    // Starts a puzzle; expects none in play.
    void LoadPuzzle(Puzzle puzzle);
    // The number at a grid position, or at the neighbouring grid point the position leans towards.
    NumberController* GetNumberAt(float x, float y) const;
    // The line between two grid positions, in either direction.
    LineController* GetLineAt(Vec2 from, Vec2 to) const;

    // A drag from one number to a neighbour: refuses a crossing, otherwise adds or cycles strands
    // (tentative ones in try mode), then checks the solution.
    void AddLine(Vec2 from, Vec2 to);
    // The first line the segment would cross; z is ignored. Lines meeting at a number do not cross.
    LineController* _getIntersectingLine(Vec3 from, Vec3 to) const;

    // The player has dismissed the level-complete dialog: announces the solve, then clears the board.
    void CloseSolvedPuzzle();
    // On: new strands are tentative. Off: every tentative strand is dropped, then the check runs.
    void SetTryMode(bool tryMode);
    // Try mode off, keeping every tentative strand as a fixed one.
    void FixTry();
    // Removes every line; the numbers and the mode stay.
    void RestartPuzzle();

    // The hint button: asks the solver for the next step and sends the hint creature to it, or tells
    // the player through the alert dialog why there is none (try mode, wrong lines, no step found).
    void GetHint();
    // Sets the hint's lines when the creature arrives. The player may have drawn meanwhile, so a
    // line that no longer fits (it would cross a line, give a pair more than two strands or a number
    // more lines than it wants) is left out.
    void ApplyHint(const Hint& hint);
    // Closes the puzzle: announces it, then removes every line and number at once.
    void DestroyPuzzle();
    // Takes back the last step of play (a drag's strand, a hint, keeping or dropping the tentative
    // lines), try mode included, or does the last undone one again. Nothing while no puzzle is in play
    // or once it is complete; a hint on its way is dropped, it was found for another board.
    bool Undo();
    bool Redo();
    std::size_t UndoCount() const { return _board.UndoCount(); }
    std::size_t RedoCount() const { return _board.RedoCount(); }
    // The board's rules and state as plain data.
    const lumkin::Board& PlainBoard() const { return _board; }

    // Keeps the board's lines with the progress now, if they changed since they were last kept (at
    // quit; while playing this happens at most once a second by itself).
    void KeepBoardNow();

    static Direction GetDirection(Vec3 from, Vec3 to);
    static Direction GetOppositeDirection(Direction direction);
    // Nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4).
    static float RoundHalfEven(float value);

    const Puzzle& CurrentPuzzle() const { return _puzzle; }
    const std::vector<NumberController*>& Numbers() const { return _numbers; }
    const NumberMap& Numbers2D() const { return _numberMap; }
    const LineMap& Lines() const { return _lineMap; }
    bool TryMode() const { return _tryMode; }
    bool ShowingHint() const { return _showingHint; }
    // Counts every change of the lines or the mode (a move, a hint, undo, redo, try mode, a restart).
    uint64_t BoardChanges() const { return _boardChanges; }
    // The hint last shown on this puzzle and what its caption said; Reason None before the first.
    struct ShownHint {
        HintReason Reason = HintReason::None;
        std::string Text;
        float X = 0.0f;
        float Y = 0.0f;
    };
    const ShownHint& LastHint() const { return _lastHint; }
    float PuzzleScale() const { return _puzzleScale; }
    // The board's scale when a puzzle of this size is fitted to the screen (as PuzzleScale is).
    float FitScaleFor(int width, int height) const;
    // The world rectangle the board is fitted into: the screen's width, and the safe area's height
    // below the menu bar.
    struct Area {
        Vec2 min, max;
    };
    Area BoardArea() const;
    // Where the fit put the board, and how often it fitted it: a zoom starts again from every fit.
    Vec3 FittedPosition() const { return _fittedPosition; }
    int FitCount() const { return _fitCount; }
    // Moves and scales the board (a zoom or a pan); creatures on their way follow it.
    void PlaceBoard(Vec3 position, float scale);
    // Glides the board toward the largest place clear of a panel over the screen (`areaMin` to
    // `areaMax`, world units): the fitted place when the panel leaves it free, else the room above the
    // panel or beside it, whichever keeps the board larger. Called each frame while the panel is shown.
    void KeepClearOf(Vec2 areaMin, Vec2 areaMax, float deltaTime);
    // The fixed lines as the solver reads them, in the map's walk order.
    BoardLineMap SolverLineMap() const;
    // The solution found for the puzzle in play, or empty: not yet, or none.
    const std::vector<Line>& KnownSolution() const { return _solutionFinder.Solution(); }

private:
    void AddNumbers();
    void CalculateAdjacentNumbers();
    void AddToLineMap(int32_t x, int32_t y, LineController* lineController);
    NumberController* numberAt(int32_t x, int32_t y) const;
    // The line object of a board line id, null for none.
    LineController* lineObject(int id) const;
    // Lays the line objects, the line map and the numbers' counters out to match the board.
    void syncBoard();
    // Destroys every line's object and empties the map.
    void destroyLines();
    // The lines changed by undo or redo: the sound, the saving and the check a drawn line gets.
    void historyStepped(const BoardStep& step, bool undone);
    void fitToScreen();
    // The world height kept free at the top of the safe area for the in-puzzle bar.
    float menuBarReserve() const;
    // The board moved from there at that scale: the numbers' flying creatures move with it.
    void remapCreatures(Vec3 oldPosition, float oldScale);
    // The lines changed: they are kept with the progress within a second.
    void boardChanged() {
        _boardDirty = true;
        ++_boardChanges;
    }
    void keepBoard();
    // Lays the kept board of this puzzle again, or drops it when it does not fit the puzzle.
    void restoreBoard();

    void _checkSolution();
    void _markIsolatedGroup(const std::vector<NumberController*>& numberControllers,
                            const std::vector<LineController*>& lineControllers);
    void _hideErrors();
    void _hintFinished();
    // Marks the lines the solution of the empty board does not have, or has with fewer strands.
    void _markIncorrectLines(const std::vector<Line>& solution);
    // Records the hint as the last shown and puts up its caption.
    void showCaption(ShownHint shown, std::vector<Line> focus);
    void showHintMessage(const LocalizedString& message);
    // The board's name of the puzzle in play for analytics: "<world>-<puzzle from 1>".
    std::string levelName() const;
    // The keyboard's cursor for the dump: [x, y], or null while it is hidden.
    nlohmann::json cursorJson() const;
    nlohmann::json zoomJson() const;

    Puzzle _puzzle;
    lumkin::Board _board;
    // A solution of the puzzle, looked for in the first frames: hints on a board that fits it stop
    // searching once they have their answer.
    SolutionFinder _solutionFinder;
    // The line object of each board line id on the board.
    std::unordered_map<int, LineController*> _lineObjects;
    SoundEffectController* _soundEffectController = nullptr;
    MediationController* _mediationController = nullptr;
    // Absent from a board on its own, with no puzzle archives behind it (the board's view tests build
    // one): it then neither keeps nor restores the board, nor tells the tutorial's steps.
    ProgressController* _progressController = nullptr;
    const Camera* _camera = nullptr;
    float _puzzleScale = 1.0f;
    Vec3 _fittedPosition;
    int _fitCount = 0;
    // The screen the board was last fitted to.
    int _fittedWidth = 0;
    int _fittedHeight = 0;
    Camera::SafeArea _fittedSafeArea;
    float _fittedPixelRatio = 1.0f;
    const Template* _numberTemplate = nullptr;
    const Template* _lineTemplate = nullptr;
    const Template* _hintLumkinTemplate = nullptr;
    const Template* _intersectingLineHintTemplate = nullptr;
    bool _solved = true;
    std::vector<NumberController*> _numbers;
    NumberMap _numberMap;
    LineMap _lineMap;
    bool _tryMode = false;
    bool _showingHint = false;
    // The check has found this puzzle solved. Checks can still run until it is closed (a hint landing,
    // try mode left on "puzzle-solved"); the solve must not be counted, heard and asked for again.
    bool _completed = false;
    bool _boardDirty = false;
    double _boardKeptAt = -1e9;
    uint64_t _boardChanges = 0;
    ShownHint _lastHint;
    HintCaptionDisplay* _hintCaption = nullptr;
};

}  // namespace lumkin
