#pragma once
// One lumkin of the jar ("Prefabs/JarLumkin"): it always flies forward along its heading and turns
// smoothly towards its next waypoint, wandering inside the glass, flying in through the mouth, or out
// of it and off the top of the screen, where it ends.

#include <vector>

#include "platform/Math.h"
#include "platform/Scene.h"

namespace lumkin {

class JarController;
class JarCountController;
class Light2D;
class SpriteView;

enum class JarMovementType : int32_t { Random = 0, Enter = 1, Exit = 2 };

class JarLumkinController : public Controller {
public:
    static constexpr float ROTATE_SPEED = 1.0f;
    // Jar-local units a second.
    static constexpr float ENTER_EXIT_MOVE_SPEED = 3.0f;
    static constexpr float MOVE_SPEED = 1.0f;

    JarMovementType MovementType = JarMovementType::Random;
    // World positions still to reach; the first is the current target.
    std::vector<Vec3> Waypoints;
    bool HasLight = true;
    float Alpha = 1.0f;

    void Start() override;
    void Update() override;

    float RotationSinceWaypointChange() const { return _rotationSinceWaypointChange; }
    bool HasLightNow() const { return _light != nullptr; }

private:
    void move();

    JarController* _jarController = nullptr;
    SpriteView* _spriteView = nullptr;
    JarCountController* _jarCountcontroller = nullptr;
    Light2D* _light = nullptr;
    float _defaultLightIntensity = 0.0f;
    float _defaultLightRadius = 0.0f;
    float _rotationSinceWaypointChange = 0.0f;
    bool _triggerJarCount = true;
};

}  // namespace lumkin
