#include "content/Scene.h"

namespace lumkin {

void BuildScene(Scene& scene) {
    // The long-lived objects the controllers find each other on, created first so that every area
    // can attach its controllers to them.
    scene.Create("State");
    scene.Create("Puzzle");
    scene.Create("Audio");

    BuildShellContent(scene);
    BuildBoardContent(scene);
    BuildAudioContent(scene);
    BuildMenuContent(scene);
    BuildDialogContent(scene);
    BuildCreatureContent(scene);
    BuildBoardViewContent(scene);
    BuildTutorialContent(scene);
    BuildJarContent(scene);
}

}  // namespace lumkin
