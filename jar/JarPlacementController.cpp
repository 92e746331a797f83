#include "jar/JarPlacementController.h"

#include "jar/JarLumkinController.h"
#include "platform/Services.h"
#include "platform/Ui.h"

namespace lumkin {

void JarPlacementController::Update() {
    const Camera& camera = Svc().camera;
    const float h = camera.orthographicSize;
    Transform& t = Owner().transform;
    Vec3 place{0.0f, 0.2f * h, 0.0f};  // the title takes the top quarter and the buttons the lower half
    if (camera.Aspect() > 1.0f) {
        place = {(2.0f * WIDE_JAR_CENTRE - 1.0f) * h * camera.Aspect(), 0.0f, 0.0f};
    }
    const Vec3 delta = place - t.localPosition;
    if (delta.SqrLength() < 1e-10f) return;
    t.localPosition = place;
    // The lumkins' targets are world points: they move with the jar.
    for (const auto& child : Owner().Children()) {
        if (auto* lumkin = child->Get<JarLumkinController>()) {
            for (Vec3& point : lumkin->Waypoints) point = point + delta;
        }
    }
}

}  // namespace lumkin
