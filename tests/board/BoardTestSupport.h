#pragma once
// A scene with the board, the shell's bus, collections and progress, and the sound effects, over
// fixture archives, for the board's tests. Puzzles are built in code and handed to LoadPuzzle.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/LineController.h"
#include "board/NumberController.h"
#include "board/PuzzleController.h"
#include "content/Scene.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumkin::testing {

inline Puzzle MakePuzzle(int width, int height, std::vector<Point> points) {
    Puzzle p;
    p.width = width;
    p.height = height;
    p.points = std::move(points);
    return p;
}

class BoardTest : public ::testing::Test {
protected:
    TempDir content{"board-content"};
    TempDir data{"board-data"};
    std::unique_ptr<Services> services;
    std::unique_ptr<Scene> scene;
    MediationController* bus = nullptr;
    ProgressController* progress = nullptr;
    PuzzleController* board = nullptr;
    std::vector<std::string> topics;
    // Builds the dialogs too, for the flows that go through them.
    bool withDialogs = false;

    // Builds and starts the scene; the progress store starts at world and puzzle.
    void startScene(const std::string& world = "The Moorland", int puzzle = 0) {
        for (const auto w : PuzzleCollectionController::WORLDS) {
            // Ten tutorial puzzles, so that the last tutorial step can be selected.
            const int count = w == PuzzleCollectionController::WORLD_MEADOW ? 10 : 4;
            WriteBytes(content.path() / std::string(PuzzleCollectionController::ArchiveOf(w)), FixtureArchive(count));
        }
        Progress stored;
        stored.selectedWorld = world;
        stored.selectedPuzzle = puzzle;
        WriteBytes(data.path() / "progress", ProgressController::WriteProgressJson(stored));

        services = std::make_unique<Services>();
        services->resources.contentDir = content.path();
        services->dataDir = data.path();
        scene = std::make_unique<Scene>(*services);
        scene->Create("State");
        scene->Create("Puzzle");
        scene->Create("Audio");
        bus = &scene->Find("State")->Add<MediationController>();
        scene->Find("State")->Add<DialogStateController>();
        scene->Find("Puzzle")->Add<PuzzleCollectionController>();
        progress = &scene->Find("State")->Add<ProgressController>();
        BuildBoardContent(*scene);
        BuildAudioContent(*scene);
        if (withDialogs) BuildDialogContent(*scene);
        BuildCreatureContent(*scene);
        BuildBoardViewContent(*scene);
        board = scene->FindController<PuzzleController>("Puzzle");
        scene->Start();
        // After start-up, so that the record shows what was delivered inside each broadcast first.
        for (auto topic : {MediationController::TOPIC_PUZZLE_STARTED, MediationController::TOPIC_PUZZLE_SOLVED,
                           MediationController::TOPIC_PUZZLE_CLOSED, MediationController::TOPIC_ADD_LUMKIN,
                           MediationController::TOPIC_LEVEL_COMPLETED_DIALOG_OPENED}) {
            bus->Subscribe(topic, NoDataListener([this, topic] { topics.emplace_back(topic); }));
        }
    }

    void load(Puzzle puzzle) {
        if (!scene) startScene();
        board->LoadPuzzle(std::move(puzzle));
        played().clear();
        topics.clear();
    }

    RecordingAudio& audio() { return static_cast<RecordingAudio&>(*services->audio); }
    std::vector<std::string>& played() { return audio().played; }

    NumberController& number(int x, int y) {
        auto* n = board->GetNumberAt(float(x), float(y));
        EXPECT_TRUE(n && n->x == x && n->y == y) << "no number at " << x << "," << y;
        return *n;
    }
    // The line record between two grid points, or null.
    LineController* line(float x1, float y1, float x2, float y2) { return board->GetLineAt({x1, y1}, {x2, y2}); }
    void drag(float x1, float y1, float x2, float y2) { board->AddLine({x1, y1}, {x2, y2}); }

    // Every distinct line object in the board's map.
    int lineRecords() const {
        std::vector<const LineController*> seen;
        for (const auto& [x, column] : board->Lines()) {
            for (const auto& [y, list] : column) {
                for (const auto* l : list) {
                    if (std::find(seen.begin(), seen.end(), l) == seen.end()) seen.push_back(l);
                }
            }
        }
        return int(seen.size());
    }
    // Scene objects named name under the board that are not destroyed.
    int liveChildren(const std::string& name) const {
        int count = 0;
        for (const auto& child : scene->Find("Puzzle")->Children()) {
            if (child->Name() == name && !child->IsDestroyed()) ++count;
        }
        return count;
    }
    void frame() { scene->Frame(1.0f / 60.0f); }
};

}  // namespace lumkin::testing
