#pragma once
// The overlay where the player makes a puzzle: a grid where a tap places a number and raises it, its
// size, the exact solver's verdict as it changes (with the line where two solutions differ marked),
// the grade the game's own hints give a puzzle with one solution, and saving, playing and sharing it.
// The player's saved puzzles are listed on a screen of their own (OwnPuzzlesMenuController), from
// which one opens in the grid; the one the grid shows can be deleted here too.
//
// The hints grade a puzzle with one solution on a worker thread where the build has threads (a full
// 25 x 25 puzzle takes them a good part of a second); on a page without threads, and without a window
// (so that scripts see the same frames everywhere), in the frame the verdict comes in.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Scene.h"
#include "shell/OwnPuzzles.h"
#include "shell/PuzzleEditor.h"

namespace lumkin {

class UiButton;
class UiImage;
class UiText;

// What the hints made of a puzzle with one solution.
struct EditorGrade {
    bool solved = false;  // the hints alone reach the solution
    int hints = 0;
    int trialHints = 0;
    std::string difficulty;  // a "Difficulty/..." key of the "Environments" table, "" when not solved
};

class EditorMenuController : public Controller {
public:
    static constexpr int MAX_SIDE = kOwnPuzzleMaxSide;
    static constexpr int CELLS = MAX_SIDE * MAX_SIDE;

    void Start() override;
    void Update() override;
    ~EditorMenuController() override;

    // A tap on the cell (x, y), row 0 at the bottom as on the board.
    void Tap(int32_t x, int32_t y);
    void Smaller();
    void Larger();
    void Clear();
    // Keeps a puzzle with one solution among the player's own.
    void Save();
    // Plays it; only a puzzle with one solution.
    void Play();
    // Copies its code; only a puzzle with one solution.
    void Share();
    // The list of the player's saved puzzles.
    void ShowOwn();
    // Shows a saved puzzle in the grid, as it was saved.
    void OpenOwn(const OwnPuzzle& own);
    // The saved puzzles changed elsewhere (one deleted from the list).
    void OwnChanged();
    // Asks, then deletes the saved puzzle the grid shows.
    void DeleteOwn();
    void Back();

    EditorVerdict Verdict() const { return _verdict; }
    const std::optional<EditorGrade>& Grade() const { return _grade; }
    // The saved puzzle the grid shows unchanged, or "".
    const std::string& OwnId() const { return _ownId; }

    // Set by the scene content: the grid's rectangle, one cell object per place (row by row from the
    // bottom, MAX_SIDE a row) with its image and number, and the mark of a line two solutions differ on.
    SceneObject* Grid = nullptr;
    std::array<SceneObject*, CELLS> Cells{};
    std::array<UiImage*, CELLS> CellImages{};
    std::array<UiText*, CELLS> CellNumbers{};
    SceneObject* DifferenceMark = nullptr;
    UiText* SizeLabel = nullptr;
    UiText* VerdictLabel = nullptr;
    UiText* GradeLabel = nullptr;
    UiText* OwnCaption = nullptr;
    UiButton* OwnButton = nullptr;
    UiButton* SaveButton = nullptr;
    UiButton* PlayButton = nullptr;
    UiButton* ShareButton = nullptr;
    UiButton* DeleteButton = nullptr;

private:
    void changed();
    // Asks the check for its verdict; grades a puzzle with one solution once.
    void poll(double sliceMs);
    void startGrading();
    void reloadOwn();
    void layout();
    void refreshLabels();
    void alert(const std::string& message);
    std::string text(const std::string& key) const;
    void deleteConfirmed();

    struct GradeJob;
    std::unique_ptr<PuzzleEditor> _editor;
    std::shared_ptr<GradeJob> _grading;
    std::thread _gradeWorker;
    EditorVerdict _verdict = EditorVerdict::Empty;
    std::optional<EditorGrade> _grade;
    std::vector<OwnPuzzle> _own;
    std::string _ownId;
    bool _laidOut = false;
    bool _waitingForDelete = false;
};

}  // namespace lumkin
