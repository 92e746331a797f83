#pragma once
// The game's scene and its templates, built by name. Each area of the game builds its own objects and
// templates in its own file (content/<Area>Content.cpp); BuildScene calls them in a fixed order, which
// is also the order of the early creation steps.

#include "platform/Scene.h"

namespace lumkin {

// Registers every template and creates the scene objects present at start.
void BuildScene(Scene& scene);

// The game shell: the event bus, the puzzle collections and the progress store.
void BuildShellContent(Scene& scene);

// The board: its controller on "Puzzle" and the number, line and crossing templates.
void BuildBoardContent(Scene& scene);

// The sound effects on "Audio".
void BuildAudioContent(Scene& scene);

// The main menu on "Menu" and the world, options and help overlay templates.
void BuildMenuContent(Scene& scene);

// The dialogs, their dimming layer and the dialog state on "State".
void BuildDialogContent(Scene& scene);

// Instead of the game: every menu widget in each of its states, for looking at and scripting them.
void BuildWidgetGallery(Scene& scene);

// The jar between puzzles, its lumkins' template and its count.
void BuildJarContent(Scene& scene);

// The tutorial beside the board on "Puzzle", and its dialog templates.
void BuildTutorialContent(Scene& scene);

// The in-puzzle bar on its object "PuzzleMenu".
void BuildPuzzleMenuContent(Scene& scene, SceneObject& bar);

// The number creatures' template and the digits' waypoint templates.
void BuildCreatureContent(Scene& scene);
// What the board shows around its numbers: backdrop, menu bar room, touch lights, crossing warning.
void BuildBoardViewContent(Scene& scene);
// The caption that says why a hint holds, on its canvas "Hint Caption".
void BuildHintCaptionContent(Scene& scene);

}  // namespace lumkin
