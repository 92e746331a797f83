#include "content/Scene.h"
#include "shell/MediationController.h"

namespace lumkin {

void BuildShellContent(Scene& scene) {
    // The bus comes first on "State" so that every other controller finds it at its early creation step.
    scene.Find("State")->Add<MediationController>();
}

}  // namespace lumkin
