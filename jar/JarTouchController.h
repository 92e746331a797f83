#pragma once
// A tap on the jar shows the count: on the object whose 2D collider is shaped like the jar.

#include "platform/Scene.h"

namespace lumkin {

class Collider2D;
class DialogStateController;
class JarController;
class JarCountController;
class Navigation;

class JarTouchController : public Controller {
public:
    void Start() override;
    void Update() override;

private:
    bool _isMouseDown = false;
    Collider2D* _collider = nullptr;
    JarController* _jarController = nullptr;
    JarCountController* _jarCountController = nullptr;
    Navigation* _navigation = nullptr;
    DialogStateController* _dialogStateController = nullptr;
};

}  // namespace lumkin
