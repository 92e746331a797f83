#include "content/Scene.h"
#include "menus/DailyController.h"
#include "platform/Services.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"

namespace lumkin {

void BuildShellContent(Scene& scene) {
    // Creation order is early-creation order: the bus first, then the archives, which the progress
    // store needs open to check the stored puzzle numbers against.
    scene.Find("State")->Add<MediationController>();
    scene.Find("Puzzle")->Add<PuzzleCollectionController>();
    scene.Find("State")->Add<ProgressController>();
    scene.Find("State")->Add<DailyController>();
}

}  // namespace lumkin
