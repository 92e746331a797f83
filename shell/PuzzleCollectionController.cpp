/*
 * Ties each world to its puzzle archive through one constant table and serves puzzles from the
 * archives held in _puzzles. Awake must run first: it opens the archives and fills that map, which
 * every lookup of a puzzle or a count goes through. Checking goes through one helper, called by
 * Awake for a whole archive, by Update for a few entries a frame, or by GetPuzzle for whatever is
 * left when a puzzle is wanted early. The archive itself remembers how far its check has come, so
 * the three can follow one another in any mix.
 */
#include "shell/PuzzleCollectionController.h"

#include <stdexcept>

#include "platform/Errors.h"
#include "platform/Services.h"

namespace lumkin {
namespace {

using P = PuzzleCollectionController;

// The views point at string literals, so the text that GetWorldDetails and ArchiveOf return stays
// valid for the whole run.
struct WorldRow {
    std::string_view world;
    std::string_view archive;
    std::string_view details;
};

constexpr std::array<WorldRow, 7> WORLD_TABLE{{
    {P::WORLD_MEADOW, "Puzzles/tutorial.zip", "tutorial"},
    {P::WORLD_MOORLAND, "Puzzles/small-easy.zip", "Size: small\nDifficulty: easy"},
    {P::WORLD_BAYOU, "Puzzles/small-hard.zip", "Size: small\nDifficulty: hard"},
    {P::WORLD_BLACKWATER_RIVER, "Puzzles/medium-easy.zip", "Size: medium\nDifficulty: easy"},
    {P::WORLD_FLOODED_FOREST, "Puzzles/medium-hard.zip", "Size: medium\nDifficulty: hard"},
    {P::WORLD_SWAMP, "Puzzles/large-easy.zip", "Size: large\nDifficulty: easy"},
    {P::WORLD_DARK_FOREST, "Puzzles/large-hard.zip", "Size: large\nDifficulty: hard"},
}};

// What is wrong inside the archive is for developers; the player learns which file and what helps.
StartupError damaged(const std::string& path, const StartupError& e) {
    return StartupError(Notice{"The puzzle file {0} is damaged. Reinstalling the game repairs it.", {path}, e.what()});
}

const WorldRow& row(std::string_view world) {
    for (const auto& r : WORLD_TABLE) {
        if (r.world == world) return r;
    }
    throw std::invalid_argument("Unknown world");
}

}  // namespace

const std::map<std::string, std::string, std::less<>> PuzzleCollectionController::PuzzleSize{
    {std::string(WORLD_MEADOW), "Tutorial"},       {std::string(WORLD_MOORLAND), "Small"},
    {std::string(WORLD_BAYOU), "Small"},           {std::string(WORLD_BLACKWATER_RIVER), "Medium"},
    {std::string(WORLD_FLOODED_FOREST), "Medium"}, {std::string(WORLD_SWAMP), "Large"},
    {std::string(WORLD_DARK_FOREST), "Large"},
};

// The game's own rating; it does not follow the archive names and does not rise with the world order.
const std::map<std::string, std::string, std::less<>> PuzzleCollectionController::PuzzleDifficulty{
    {std::string(WORLD_MEADOW), "Tutorial"},       {std::string(WORLD_MOORLAND), "Very easy"},
    {std::string(WORLD_BAYOU), "Medium"},          {std::string(WORLD_BLACKWATER_RIVER), "Easy"},
    {std::string(WORLD_FLOODED_FOREST), "Hard"},   {std::string(WORLD_SWAMP), "Medium"},
    {std::string(WORLD_DARK_FOREST), "Very hard"},
};

void PuzzleCollectionController::Awake() {
    for (const auto& r : WORLD_TABLE) {
        auto opened = LoadPuzzles(r.archive);
        // Asking for Count() entries covers the whole archive in one call. It comes before the
        // move below, which leaves opened null.
        if (!Svc().app.checkPuzzlesLater) check(r.world, *opened, opened->Count());
        _puzzles[std::string(r.world)] = std::move(opened);
    }
}

void PuzzleCollectionController::Update() {
    // One archive a frame, the worlds in their order: the first ones are the first played.
    for (const auto& r : WORLD_TABLE) {
        const PuzzleArchive& a = archive(r.world);
        // A finished archive costs only this test, so the loop falls through to the first world
        // still unchecked. An archive of 30 entries takes three frames at 12 a frame: 12, 12 and
        // 6.
        if (a.Checked()) continue;
        check(r.world, a, kChecksPerFrame);
        return;
    }
}

bool PuzzleCollectionController::AllChecked() const {
    // An empty map gives true, so the answer means something only after Awake.
    for (const auto& [world, a] : _puzzles) {
        if (!a->Checked()) return false;
    }
    return true;
}

std::unique_ptr<PuzzleArchive> PuzzleCollectionController::LoadPuzzles(std::string_view puzzleZipPath) const {
    const auto& resources = Svc().resources;
    auto bytes = resources.Read(puzzleZipPath);
    const std::string path = resources.PathOf(puzzleZipPath).string();
    if (!bytes) {
        // Thrown outside the try below, so a missing file keeps its own message and is not
        // reworded as a damaged one.
        throw StartupError(
            Notice{"The puzzle file {0} is missing or cannot be read. Reinstalling the game brings it back.", {path}});
    }
    try {
        return PuzzleArchive::OpenUnchecked(std::string(puzzleZipPath), std::move(*bytes));
    } catch (const StartupError& e) {
        throw damaged(path, e);
    }
}

// CheckSome reports damage in technical terms. The rethrow swaps in the player's message with the
// file's full path and keeps the technical text as the notice's detail.
bool PuzzleCollectionController::check(std::string_view world, const PuzzleArchive& a, int entries) const {
    try {
        return a.CheckSome(entries);
    } catch (const StartupError& e) {
        throw damaged(Svc().resources.PathOf(ArchiveOf(world)).string(), e);
    }
}

const PuzzleArchive& PuzzleCollectionController::archive(std::string_view world) const {
    // The map's std::less<> comparator lets find take the string_view directly, without building a
    // string for each lookup.
    auto it = _puzzles.find(world);
    if (it == _puzzles.end()) {
        throw std::out_of_range("no puzzle archive is open for \"" + std::string(world) + "\"");
    }
    return *it->second;
}

int PuzzleCollectionController::GetPuzzleCount(std::string_view world) const {
    return archive(world).Count();
}

Puzzle PuzzleCollectionController::GetPuzzle(std::string_view world, int puzzle) const {
    const PuzzleArchive& a = archive(world);
    // The total count is always enough, however many entries Update has already been through. This
    // can make one call slow, but no puzzle is read from an archive that has not passed.
    if (!a.Checked()) check(world, a, a.Count());
    return a.Read(puzzle);
}

std::string_view PuzzleCollectionController::GetNextWorld(std::string_view world) {
    for (size_t i = 0; i < WORLDS.size(); ++i) {
        // The modulo closes the circle: index 6, the last, gives 7 % 7 = 0, the first world.
        if (WORLDS[i] == world) return WORLDS[(i + 1) % WORLDS.size()];
    }
    throw std::invalid_argument("Unknown world");
}

std::string_view PuzzleCollectionController::GetWorldDetails(std::string_view world) {
    return row(world).details;
}

std::string_view PuzzleCollectionController::ArchiveOf(std::string_view world) {
    return row(world).archive;
}

}  // namespace lumkin
