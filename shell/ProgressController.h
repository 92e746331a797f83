#pragma once
// The player's progress, on the scene object "State": the selected world, its next puzzle and every
// solved puzzle. Loaded at the early creation step, written whole after every change.
//
// The file is JSON with a "version" member, written to a temporary file, flushed and renamed over
// "progress", so a crash or a full disk never leaves half a record. A file that does not read as a
// sound record is renamed "progress.damaged", never overwritten, and the game starts afresh with what
// could be salvaged from it. A file the game may not open is left where it is and never written over.
//
// Several copies may share the file (two windows on one folder, tabs of the page): each save first adds
// the solves stored by the others. A known limit: a reset in one copy is undone by another copy that
// still holds the old solves in memory and saves after it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Scene.h"
#include "shell/PuzzleCollectionController.h"

namespace lumkin {

class MediationController;

// The lines of the puzzle in play, kept so that a player who quits finds them again.
struct SavedBoard {
    std::string world;
    int32_t puzzle = 0;
    bool tryMode = false;
    struct Line {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int32_t count = 0;     // fixed strands
        int32_t tryCount = 0;  // tentative strands
        bool operator==(const Line&) const = default;
    };
    std::vector<Line> lines;
    // The steps of play that can be undone (oldest first) and redone (the next one last), each in the
    // board's own written form; the board checks them when it lays the lines again.
    std::vector<std::string> undo;
    std::vector<std::string> redo;
    bool operator==(const SavedBoard&) const = default;
};

struct Progress {
    std::string selectedWorld{PuzzleCollectionController::WORLD_MEADOW};
    int32_t selectedPuzzle = 0;
    // Per world played, its solved puzzle numbers in ascending order, each once.
    std::map<std::string, std::vector<int32_t>, std::less<>> completedLevels;
    // The board of the puzzle in play when the game last saved it; none between puzzles.
    std::optional<SavedBoard> board;
    // The days whose puzzle of the day was solved, as "YYYY-MM-DD", ascending, each once.
    std::vector<std::string> dailySolved;
    // Top-level members this game does not know (a newer game's), as JSON text, written back unchanged.
    std::map<std::string, std::string, std::less<>> otherMembers;

    bool operator==(const Progress&) const = default;
};

class ProgressController : public Controller {
public:
    static constexpr int FILE_VERSION = 1;

    // Finds the collection and the bus, subscribes to "puzzle-solved" and loads the file.
    void Awake() override;

    // The selected world; "The Meadow" when none is stored.
    const std::string& SelectedWorld() const;
    // Selects a world and its lowest unsolved puzzle (puzzle 0 when all are solved), then saves.
    // Announces nothing on the bus. std::invalid_argument ("Unknown world") for a name outside WORLDS.
    void SetSelectedWorld(std::string_view world);
    // Selects one puzzle of a world directly (the headless runner's "play"), then saves.
    // std::invalid_argument for a world outside WORLDS, std::out_of_range for a puzzle outside it.
    void SelectPuzzle(std::string_view world, int puzzle);
    // The puzzle the continue button plays, from 0.
    int SelectedPuzzle() const { return _progress.selectedPuzzle; }

    // Records the selected puzzle as solved, announces "new-puzzle-solved" for a first solve or
    // "puzzle-closed" for a repeat, moves to the next puzzle (or the next world after the last) and
    // saves. Runs on "puzzle-solved".
    void PuzzleSolved();
    // A puzzle outside the worlds is in play (the puzzle of the day dailyDate, or with "" one opened
    // from a code): its solve records the day, if any, instead of a world's puzzle (a first solve of
    // a day adds a lumkin), and no board is kept for it. Ends with the puzzle's solve or close.
    // own: one of the player's own puzzles (else, without a day, one from a code).
    void PlayOutsideWorlds(std::string dailyDate, bool own = false);
    bool OutsideWorlds() const { return _outside.has_value(); }
    // What the analytics call the puzzle outside the worlds in play: "Daily-YYYY-MM-DD", "Own" or "Code".
    std::string OutsideLevelName() const;
    // The day of the puzzle of the day in play, or "".
    std::string DailyInPlay() const { return _outside ? *_outside : std::string(); }
    // One of the player's own puzzles is in play.
    bool OwnInPlay() const { return _outside && _outsideOwn; }
    int GetSolvedCount(std::string_view world) const;
    int GetTotalSolvedCount() const;
    // Forgets everything, announces "progress-reset", then saves.
    void ResetProgress();
    // The board kept for the puzzle in play, and keeping a new one (or none), saved at once.
    // None while a puzzle outside the worlds is in play: the world's board is not laid on it.
    const std::optional<SavedBoard>& Board() const { return _outside ? kNoBoard : _progress.board; }
    void KeepBoard(std::optional<SavedBoard> board);

    // Another copy of the game (a second window on the same folder, another tab of the page) may have
    // saved since this one read the file: its solves are added to ours, the selection and the board stay
    // ours. Announces "progress-merged" when anything was new; true then.
    bool MergeSolved(const Progress& other);
    // The same for the record as it is stored now (an unreadable or missing file adds nothing).
    bool MergeStored();
    // The same for a record another copy sent as the file's text.
    bool MergeStoredText(std::string_view text);

    const Progress& CurrentProgress() const { return _progress; }
    const std::filesystem::path& ProgressPath() const { return _progressPath; }

    // The file's JSON form, and the check that reads it back. Nothing, with error set, for a file that
    // is no progress record of this version. With `repaired` given, unsound entries (a world or puzzle
    // these archives do not have, a selection out of range) are dropped or mended and counted there,
    // and a text the strict parser refuses or that gives a key twice is read tolerantly for every
    // world's solved puzzles; without it, any such entry fails the read.
    static std::string WriteProgressJson(const Progress& progress);
    static std::optional<Progress> ReadProgressJson(std::string_view text, const PuzzleCollectionController& puzzles,
                                                    std::string* error, int* repaired = nullptr);

private:
    // SetSelectedWorld without the save, for callers that save once at their own end.
    void selectWorld(std::string_view world);
    void LoadProgress();
    // Saves, first adding what another copy stored (merge false only for a reset, which forgets).
    bool SaveProgress(bool merge = true);
    // pattern is the English text with "{0}"... for the arguments; the player reads it in their own
    // language, looked up by that English text in the "Notices" table.
    // The data folder, as the player's messages name it.
    std::string folder() const;

    std::filesystem::path _progressPath;
    Progress _progress;
    PuzzleCollectionController* _puzzleCollectionController = nullptr;
    MediationController* _mediationController = nullptr;
    // Set when a damaged file could not be moved aside: saving would destroy it, so nothing is saved.
    std::optional<std::string> _outside;
    bool _outsideOwn = false;
    static inline const std::optional<SavedBoard> kNoBoard;
    bool _saveBlocked = false;
    bool _toldSaveFailure = false;
    // Whether the folder holds a progress record of ours: read at the start or saved since.
    bool _stored = false;
};

}  // namespace lumkin
