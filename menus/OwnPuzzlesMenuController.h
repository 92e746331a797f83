#pragma once
// The list of the player's own puzzles, newest first: each row shows the puzzle's islands small, its
// size and when it was made, and opens it in the editor, plays it or deletes it (after a question).
// The rows are built by the scene content as they are first needed and kept; the list scrolls, and
// follows the keyboard's ring so that the rows beside the one with the ring are always in reach.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "shell/OwnPuzzles.h"

namespace lumkin {

class UiImage;
class UiScrollView;
class UiText;

class OwnPuzzlesMenuController : public Controller {
public:
    // What the content gives the controller of one row.
    struct Row {
        SceneObject* root = nullptr;
        SceneObject* preview = nullptr;  // a square the islands are drawn in
        UiText* size = nullptr;
        UiText* made = nullptr;
        std::vector<UiImage*> dots;  // one per island, made as needed
    };

    void Start() override;
    void Update() override;

    // Reads the saved puzzles again and shows them.
    void Reload();
    // Opens row's puzzle in the editor.
    void Edit(size_t row);
    void Play(size_t row);
    // Asks, then deletes row's puzzle.
    void Delete(size_t row);
    void Back();

    const std::vector<OwnPuzzle>& Puzzles() const { return _own; }

    // Set by the scene content: the scrolled list, the text shown when it is empty, the height of a
    // row with its gap, and the builders of a row (its buttons call back with its index) and of an
    // island in a row's preview.
    UiScrollView* List = nullptr;
    SceneObject* EmptyNote = nullptr;
    float RowStep = 400.0f;
    std::function<Row(SceneObject& content, size_t index)> MakeRow;
    std::function<UiImage&(SceneObject& preview)> MakeDot;

private:
    void show();
    void fill(Row& row, const OwnPuzzle& own);
    void followRing();
    void deleteConfirmed();
    std::string text(const std::string& key) const;
    void alert(const std::string& message);

    std::vector<OwnPuzzle> _own;
    std::vector<Row> _rows;
    std::string _waitingForDelete;  // the id asked about
    int _ringRow = -1;
};

}  // namespace lumkin
