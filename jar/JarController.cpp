/*
 * Runs the jar as a state machine fed by messages on the bus. Start subscribes, scales the jar and
 * fills it; after that the handlers mainly set State, and Update does the fading, waiting and
 * adding frame by frame. A solve runs through SolveAnimation, Visible, ShowMenu and Idle, a
 * started puzzle through Hidden and Idle. The four lists hold the lumkins that count towards the
 * total and fade with the glass, while a lumkin sent out leaves its list at once and finishes its
 * flight by itself.
 */
#include "jar/JarController.h"

#include <algorithm>
#include <cmath>

#include "jar/JarCountController.h"
#include "jar/JarLumkinController.h"
#include "platform/Assert.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/Views.h"
#include "shell/MediationController.h"
#include "shell/Navigation.h"
#include "shell/ProgressController.h"

namespace lumkin {

namespace {

// The rotation that makes a lumkin at `from` face `to`: its local x axis points there.
float facing(Vec3 from, Vec3 to) {
    // atan2 gives radians and 57.29578 is 180/pi, so the result is in degrees: from (0, 0) to (0,
    // 2) it is 90.
    return std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
}

// Turns the lumkin at once, where its own move() turns only a share each frame. The angle comes
// from world points but goes into localRotation, so it fits as long as the jar itself is not
// rotated.
void face(JarLumkinController& lumkin, Vec3 point) {
    Transform& t = lumkin.Owner().transform;
    t.localRotation = facing(t.Position(), point);
}

}  // namespace

// 1234 makes 1 huge, 2 large, 3 medium and 4 small; a negative total counts as 0.
JarController::Counts JarController::Split(int total) {
    total = std::max(0, total);
    return {getHugeLumkinCount(total), getLargeLumkinCount(total), getMediumLumkinCount(total),
            getSmallLumkinCount(total)};
}

// Read from the lists, so a lumkin still flying in is counted already and one flying out no longer
// is.
JarController::Counts JarController::Resting() const {
    return {int(_hugeLumkins.size()), int(_largeLumkins.size()), int(_mediumLumkins.size()), int(_smallLumkins.size())};
}

void JarController::Start() {
    _alpha = 1.0f;
    State = JarControllerState::Visible;
    if (SceneObject* glass = Owner().FindChild("Glass")) _glassSpriteView = glass->Get<SpriteView>();
    if (_glassSpriteView) _glassSpriteView->color = Color{1.0f, 1.0f, 1.0f, _alpha};
    Scene& scene = GetScene();
    _mediationController = scene.FindController<MediationController>("State");
    LUMKIN_ASSERT(_mediationController, "the bus is on \"State\"");
    _navigation = scene.FindController<Navigation>(Navigation::OBJECT_NAME);
    LUMKIN_ASSERT(_navigation, "the main menu is on \"Menu\"");
    _progressController = scene.FindController<ProgressController>("State");
    using M = MediationController;
    _mediationController->Subscribe(M::TOPIC_PUZZLE_STARTED, *this, [this] { PuzzleStarted(); });
    _mediationController->Subscribe(M::TOPIC_ADD_LUMKIN, *this, [this] { PuzzleSolved(); });
    _mediationController->Subscribe(M::TOPIC_PUZZLE_CLOSED, *this, [this] { PuzzleDestroyed(); });
    _mediationController->Subscribe(M::TOPIC_PROGRESS_RESET, *this, [this] { ProgressReset(); });
    _mediationController->Subscribe(M::TOPIC_PROGRESS_MERGED, *this, [this] { ProgressMerged(); });
    _glassRenderer = scene.FindController<SpriteView>("Glass");

    // Large enough to read as the screen's centrepiece: 80 texture pixels a unit of the half-height,
    // fitted to whichever of the screen's height and width needs more.
    const Camera& camera = Svc().camera;
    const float h = camera.orthographicSize;
    const float a = camera.Aspect();
    if (_glassRenderer) {
        if (const auto size = Svc().resources.ImageSize(_glassRenderer->sprite); size && size->x > 0 && size->y > 0) {
            // With h 5, a 0.5 and a 400 by 400 image the factors are 1 and 0.5, so s is 1; with a
            // 2 the second factor is 2 and wins.
            const float s = std::max(h * 80.0f / size->y, h * a * 80.0f / size->x);
            Owner().transform.localScale = {s, s, s};
        }
    }
    _lumkinTemplate = scene.LoadTemplate("Prefabs/JarLumkin");
    // Must follow the scaling above: waypoints are stored as world points worked out from the
    // jar's transform, and a later change of scale would leave them behind.
    AddLumkins();

    scene.SetDumpSection("jar", *this, [this] {
        static constexpr const char* kStates[] = {"SolveAnimation", "Visible", "Hidden", "ShowMenu", "Idle"};
        int flyingIn = 0, flyingOut = 0;
        // Walks the children instead of the lists, since a lumkin on its way out is in no list.
        for (const auto& child : Owner().Children()) {
            const auto* lumkin = child->Get<JarLumkinController>();
            if (!lumkin || child->IsDestroyed()) continue;
            if (lumkin->MovementType == JarMovementType::Enter) ++flyingIn;
            if (lumkin->MovementType == JarMovementType::Exit) ++flyingOut;
        }
        nlohmann::json count = nlohmann::json::object();
        if (SceneObject* canvas = GetScene().Find("Jar Count Canvas")) {
            static constexpr const char* kStages[] = {"Idle", "FadeIn", "Wait", "FadeOut"};
            const auto* counter = canvas->Get<JarCountController>();
            const auto* group = canvas->Get<UiGroup>();
            const SceneObject* label = canvas->FindDescendant("Jar Count");
            const UiText* text = label ? label->Get<UiText>() : nullptr;
            count = {{"stage", counter ? kStages[int(counter->Stage())] : "Idle"},
                     {"alpha", group ? group->alpha : 0.0f},
                     {"text", text ? text->text : std::string()}};
        }
        return nlohmann::json{{"state", kStates[int(State)]},
                              {"count", count},
                              {"alpha", _alpha},
                              {"huge", _hugeLumkins.size()},
                              {"large", _largeLumkins.size()},
                              {"medium", _mediumLumkins.size()},
                              {"small", _smallLumkins.size()},
                              {"flyingIn", flyingIn},
                              {"flyingOut", flyingOut}};
    });
}

// Appends without clearing, so the lists must be empty beforehand, as they are at start and after
// ProgressReset.
void JarController::AddLumkins() {
    const int total = _progressController ? _progressController->GetTotalSolvedCount() : 0;
    const Counts counts = Split(total);
    for (int i = 0; i < counts.huge; ++i) _hugeLumkins.push_back(_createLumkin(HUGE_LUMKIN_SIZE));
    for (int i = 0; i < counts.large; ++i) _largeLumkins.push_back(_createLumkin(LARGE_LUMKIN_SIZE));
    for (int i = 0; i < counts.medium; ++i) _mediumLumkins.push_back(_createLumkin(MEDIUM_LUMKIN_SIZE));
    for (int i = 0; i < counts.small; ++i) _smallLumkins.push_back(_createLumkin(SMALL_LUMKIN_SIZE));
}

// Between -3.8 and 3.8 in local units, which is MARGIN inside the walls that a wandering lumkin is
// clamped to.
float JarController::_randomX() {
    return Svc().random.Range(MIN_X + MARGIN, MAX_X - MARGIN);
}
float JarController::_randomY() {
    return Svc().random.Range(MIN_Y + MARGIN, MAX_Y - MARGIN);
}

Vec3 JarController::GetRandomLocationInJar() {
    const float x = _randomX();
    const float y = _randomY();
    return Owner().transform.TransformPoint({x, y, 0.0f});
}

// Half the glass sprite's height above the jar's origin, as a world point; without the sprite, the
// origin itself.
Vec3 JarController::mouth() const {
    const float g = _glassSpriteView ? _glassSpriteView->size.y : 0.0f;
    return Owner().transform.TransformPoint({0.0f, g / 2.0f, 0.0f});
}

Vec3 JarController::_getLocationAtTopOfScreen() {
    // Straight above the glass, wherever the screen's shape has put it (beside the menu when wide).
    const float x = Owner().transform.Position().x;
    // The random offset is in local units and has to be scaled by hand here: a jar at x 2 with
    // scale 0.5 and a draw of 3 gives 3.5.
    return {x + Owner().transform.localScale.x * _randomX(), Svc().camera.orthographicSize, 0.0f};
}

JarLumkinController* JarController::_createLumkin(float size) {
    if (!_lumkinTemplate) return nullptr;
    SceneObject& object = GetScene().Instantiate(*_lumkinTemplate, &Owner());
    object.transform.SetPosition(GetRandomLocationInJar());
    auto* lumkin = object.Get<JarLumkinController>();
    lumkin->MovementType = JarMovementType::Random;
    lumkin->Waypoints = {GetRandomLocationInJar()};
    lumkin->HasLight = true;
    object.transform.localScale = {size, size, size};
    return lumkin;
}

// Two waypoints are what move() expects of an exit: it drops the mouth once passed and destroys
// the lumkin after the second. The caller must empty the list afterwards, or its pointers would
// outlive the objects.
void JarController::_exitLumkins(const std::vector<JarLumkinController*>& lumkinControllers) {
    for (JarLumkinController* lumkin : lumkinControllers) {
        lumkin->MovementType = JarMovementType::Exit;
        lumkin->Waypoints = {mouth(), _getLocationAtTopOfScreen()};
        face(*lumkin, lumkin->Waypoints.front());
    }
}

// Adds one with a decimal carry. With 39 lumkins' worth in the jar, nine small ones leave and a
// fourth medium one enters; with 99, nine small and nine medium ones leave and one large one
// enters.
void JarController::_addLumkinWithAnimation() {
    float size = SMALL_LUMKIN_SIZE;
    std::vector<JarLumkinController*>* target = &_smallLumkins;
    if (_smallLumkins.size() == size_t(MEDIUM_LUMKIN_VALUE - 1)) {
        size = MEDIUM_LUMKIN_SIZE;
        target = &_mediumLumkins;
        _exitLumkins(_smallLumkins);
        _smallLumkins = {};
        // 100 / 10 - 1 is nine again: the new medium lumkin would be the tenth, so the carry goes
        // up another size.
        if (_mediumLumkins.size() == size_t(LARGE_LUMKIN_VALUE / MEDIUM_LUMKIN_VALUE - 1)) {
            size = LARGE_LUMKIN_SIZE;
            target = &_largeLumkins;
            _exitLumkins(_mediumLumkins);
            _mediumLumkins = {};
            if (_largeLumkins.size() == size_t(HUGE_LUMKIN_VALUE / LARGE_LUMKIN_VALUE - 1)) {
                size = HUGE_LUMKIN_SIZE;
                target = &_hugeLumkins;
                _exitLumkins(_largeLumkins);
                _largeLumkins = {};
            }
        }
    }
    if (!_lumkinTemplate) return;
    SceneObject& object = GetScene().Instantiate(*_lumkinTemplate, &Owner());
    object.transform.SetPosition(_getLocationAtTopOfScreen());
    auto* lumkin = object.Get<JarLumkinController>();
    lumkin->MovementType = JarMovementType::Enter;
    lumkin->Waypoints = {mouth(), GetRandomLocationInJar()};
    lumkin->HasLight = true;
    object.transform.localScale = {size, size, size};
    face(*lumkin, lumkin->Waypoints.front());
    // Listed while still in flight, so the next solve counts it and a fade reaches it.
    target->push_back(lumkin);
}

void JarController::_updateAlpha() {
    if (_glassSpriteView) _glassSpriteView->color = Color{1.0f, 1.0f, 1.0f, _alpha};
    for (auto* list : {&_hugeLumkins, &_largeLumkins, &_mediumLumkins, &_smallLumkins}) {
        for (JarLumkinController* lumkin : *list) lumkin->Alpha = _alpha;
    }
}

// Update fades from whatever _alpha is now, so a half-finished fade-in turns round without a jump.
void JarController::PuzzleStarted() {
    State = JarControllerState::Hidden;
}

void JarController::PuzzleSolved() {
    // A finished fade-out has deactivated the jar, so it has to be switched on again before it can
    // be seen.
    Owner().SetActive(true);
    State = JarControllerState::SolveAnimation;
    _enterAnimationDelay = 0.5f;
}

void JarController::PuzzleDestroyed() {
    Owner().SetActive(true);
    State = JarControllerState::Visible;
    show();
}

// The lists are emptied along with the objects, so that no later fade or exit touches a destroyed
// lumkin.
void JarController::ProgressReset() {
    for (auto* list : {&_hugeLumkins, &_largeLumkins, &_mediumLumkins, &_smallLumkins}) {
        for (JarLumkinController* lumkin : *list) GetScene().Destroy(lumkin->Owner());
        *list = {};
    }
}

// Rebuilds at once when idle or hidden; otherwise it only sets the flag, and Update calls it again
// once the menu has been shown.
void JarController::ProgressMerged() {
    // A lumkin of our own may be flying in until the menu is back.
    _mergePending = State != JarControllerState::Idle && State != JarControllerState::Hidden;
    if (_mergePending) return;
    ProgressReset();
    AddLumkins();
}

void JarController::show() {
    _navigation->Show();
}

void JarController::Update() {
    const float dt = float(Svc().time.FrameTime());
    switch (State) {
        case JarControllerState::SolveAnimation:
            if (_enterAnimationDelay > 0.0f) {
                _enterAnimationDelay = std::max(0.0f, _enterAnimationDelay - dt);
                return;
            }
            // The jar must be fully visible before the lumkin comes: one whose Alpha drops below 1
            // no longer triggers the count, and one at 0 does not move. From 0 this fade takes
            // 0.75 seconds.
            if (_alpha < 1.0f) {
                _alpha = std::min(_alpha + dt / 0.75f, 1.0f);
                _updateAlpha();
                return;
            }
            _addLumkinWithAnimation();
            State = JarControllerState::Visible;
            return;
        case JarControllerState::Visible:
            _alpha = std::min(_alpha + dt, 1.0f);
            _updateAlpha();
            // std::min ends on exactly 1.0f, so the test for equality is reliable.
            if (_alpha == 1.0f) {
                State = JarControllerState::ShowMenu;
                _showMenuDelay = 2.5f;
            }
            return;
        case JarControllerState::Hidden:
            _alpha = std::max(_alpha - dt, 0.0f);
            _updateAlpha();
            if (_alpha == 0.0f) {
                State = JarControllerState::Idle;
                Owner().SetActive(false);
            }
            return;
        case JarControllerState::ShowMenu:
            _showMenuDelay = std::max(0.0f, _showMenuDelay - dt);
            if (_showMenuDelay == 0.0f) {
                show();
                State = JarControllerState::Idle;
                // State must be Idle by now, or ProgressMerged would put the rebuild off again.
                if (_mergePending) ProgressMerged();
            }
            return;
        case JarControllerState::Idle:
            return;
    }
}

}  // namespace lumkin
