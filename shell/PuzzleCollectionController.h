#pragma once
// The seven worlds, their order and labels, and their puzzle archives, on the scene object "Puzzle".
// The archives are opened and checked at the early creation step, so every later caller finds them
// open and every puzzle sound. Where the first frame must come quickly (Application::checkPuzzlesLater,
// a web page) they are opened then and checked a few entries a frame afterwards, each world's archive
// whole before its first puzzle is read.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Scene.h"
#include "shell/Puzzle.h"
#include "shell/PuzzleArchive.h"

namespace lumkin {

class PuzzleCollectionController : public Controller {
public:
    static constexpr std::string_view WORLD_MEADOW = "The Meadow";
    static constexpr std::string_view WORLD_MOORLAND = "The Moorland";
    static constexpr std::string_view WORLD_BAYOU = "The Bayou";
    static constexpr std::string_view WORLD_BLACKWATER_RIVER = "Blackwater River";
    static constexpr std::string_view WORLD_FLOODED_FOREST = "Flooded Forest";
    static constexpr std::string_view WORLD_SWAMP = "The Swamp";
    static constexpr std::string_view WORLD_DARK_FOREST = "Dark Forest";

    // The order in which the game moves on from a finished world.
    static constexpr std::array<std::string_view, 7> WORLDS{
        WORLD_MEADOW,         WORLD_MOORLAND, WORLD_BAYOU,       WORLD_BLACKWATER_RIVER,
        WORLD_FLOODED_FOREST, WORLD_SWAMP,    WORLD_DARK_FOREST,
    };

    // Size and difficulty labels by world name; they are keys of the localised "Environments" table.
    static const std::map<std::string, std::string, std::less<>> PuzzleSize;
    static const std::map<std::string, std::string, std::less<>> PuzzleDifficulty;

    // Opens the seven archives; throws StartupError for one that is missing or damaged.
    void Awake() override;
    // Checks the next few entries of an archive opened unchecked; throws StartupError for damage, in
    // the words Awake uses.
    void Update() override;

    // Entries checked per frame where the checks come after the first frame: about a millisecond's work.
    static constexpr int kChecksPerFrame = 12;
    // Every archive has passed every check.
    bool AllChecked() const;

    // The number of puzzles of a world; std::out_of_range for a name outside WORLDS.
    int GetPuzzleCount(std::string_view world) const;
    // A fresh copy of puzzle number puzzle (from 0) of the world; std::out_of_range for a name outside
    // WORLDS or a number outside the world; StartupError when the world's archive, checked only now,
    // is damaged.
    Puzzle GetPuzzle(std::string_view world, int puzzle) const;

    // The world after this one, "Dark Forest" wrapping to "The Meadow"; std::invalid_argument
    // ("Unknown world") for a name outside WORLDS.
    static std::string_view GetNextWorld(std::string_view world);
    // "tutorial", or "Size: ..." and "Difficulty: ..." on two lines; "Unknown world" as above.
    static std::string_view GetWorldDetails(std::string_view world);
    // The archive resource of a world, such as "Puzzles/tutorial.zip"; "Unknown world" as above.
    static std::string_view ArchiveOf(std::string_view world);

private:
    std::unique_ptr<PuzzleArchive> LoadPuzzles(std::string_view puzzleZipPath) const;
    // Checks up to `entries` more entries of a world's archive, damage told as the player's notice.
    bool check(std::string_view world, const PuzzleArchive& archive, int entries) const;
    const PuzzleArchive& archive(std::string_view world) const;

    std::map<std::string, std::unique_ptr<PuzzleArchive>, std::less<>> _puzzles;
};

}  // namespace lumkin
