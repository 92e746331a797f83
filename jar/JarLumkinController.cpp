/*
 * Flies a single lumkin. Each frame Update matches the sprite and light to Alpha, which the jar
 * sets, and then move turns the heading partly towards the first waypoint and steps forward along
 * it. A waypoint counts as passed when the distance has stopped shrinking and enough turning has
 * added up. What follows depends on MovementType: pick a new point, go on into the glass, or leave
 * and be destroyed.
 */
#include "jar/JarLumkinController.h"

#include <algorithm>
#include <cmath>

#include "jar/JarController.h"
#include "jar/JarCountController.h"
#include "platform/Services.h"
#include "platform/Views.h"

namespace lumkin {

void JarLumkinController::Start() {
    _triggerJarCount = true;
    Alpha = 1.0f;
    Scene& scene = GetScene();
    _jarController = scene.FindController<JarController>("Jar");
    _spriteView = Owner().Get<SpriteView>();
    _jarCountcontroller = scene.FindController<JarCountController>("Jar Count Canvas");
    _light = Owner().Get<Light2D>();
    if (_light) {
        // Kept because Update scales from these; scaling the current values would compound from
        // frame to frame.
        _defaultLightIntensity = _light->intensity;
        _defaultLightRadius = _light->radius;
    }
    if (!HasLight && _light) {
        // Gone for good: the sprite alone fades.
        _light->enabled = false;
        _light = nullptr;
    }
}

void JarLumkinController::Update() {
    // The sprite fades with the square: Alpha 0.5 gives it 0.25, while the light keeps half its
    // intensity.
    if (_spriteView && _spriteView->color.a != Alpha * Alpha) {
        _spriteView->color = Color{1.0f, 1.0f, 1.0f, Alpha * Alpha};
        if (_light) _light->intensity = Alpha * _defaultLightIntensity;
    }
    // A light's reach is in world units: it grows with the lumkin's size and the jar's scale.
    if (_light) _light->radius = _defaultLightRadius * Owner().transform.WorldScale().x;
    if (Alpha > 0.0f) move();
    // Only Start sets this to true, so a lumkin that has once faded passes the mouth without
    // showing the count.
    if (Alpha < 1.0f) _triggerJarCount = false;
}

void JarLumkinController::move() {
    if (Waypoints.empty()) return;
    Transform& t = Owner().transform;
    const float dt = float(Svc().time.FrameTime());
    const Vec3 target = Waypoints.front();
    const Vec3 position = t.Position();
    const Vec3 d0 = target - position;

    // Turn a share of the way towards the target, the short way round.
    const float wanted = std::atan2(d0.y, d0.x) * 57.29578f;
    const float before = t.localRotation;
    // At 90 degrees off and dt 0.1 it turns 9; the cap at 1 keeps a long frame from overshooting.
    const float turn = DeltaAngle(before, wanted) * std::min(1.0f, dt * ROTATE_SPEED);
    t.localRotation = before + turn;
    _rotationSinceWaypointChange += std::abs(turn);

    const bool fast =
        MovementType == JarMovementType::Exit || (MovementType == JarMovementType::Enter && Waypoints.size() > 1);
    const float speed = fast ? ENTER_EXIT_MOVE_SPEED : MOVE_SPEED;
    const float heading = t.WorldRotation() * 3.14159265f / 180.0f;
    Vec3 local = t.localPosition + Vec3{std::cos(heading), std::sin(heading), 0.0f} * (speed * dt);
    // Entering and leaving lumkins have to cross the edge of the glass, so only wandering ones are
    // clamped.
    if (MovementType == JarMovementType::Random) {
        local.x = Clamp(local.x, JarController::MIN_X, JarController::MAX_X);
        local.y = Clamp(local.y, JarController::MIN_Y, JarController::MAX_Y);
    }
    t.localPosition = local;

    if (Distance(t.Position(), target) <= d0.Length()) return;
    // Past the target, or swinging round it.
    if (MovementType == JarMovementType::Exit) {
        if (Waypoints.size() == 1 && _rotationSinceWaypointChange > 90.0f) {
            // The jar dropped its pointer when it sent the lumkin out, so its lists do not refer
            // to this object.
            GetScene().Destroy(Owner());
        } else if (Waypoints.size() == 2 && _rotationSinceWaypointChange > 1.0f) {
            Waypoints.erase(Waypoints.begin());
        }
        return;
    }
    const float threshold = MovementType == JarMovementType::Random ? 180.0f : 20.0f;
    if (_rotationSinceWaypointChange <= threshold) return;
    if (Waypoints.size() >= 2) {
        Waypoints.erase(Waypoints.begin());
        if (_triggerJarCount && _jarCountcontroller) _jarCountcontroller->Show();
    } else {
        Waypoints.front() = _jarController ? _jarController->GetRandomLocationInJar() : target;
        MovementType = JarMovementType::Random;
    }
}

}  // namespace lumkin
