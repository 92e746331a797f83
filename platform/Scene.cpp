/*
 * Runs a tree of objects through a fixed frame: time advances, due controllers start, then come
 * updates, late updates, trail sampling and removal. Adding a controller component registers it in
 * a flat step list, which runs in creation order whatever the shape of the tree. Destruction has
 * two stages: marking at once silences an object's subtree, while the memory is freed at the end
 * of the frame, so plain pointers hold until then. Transforms store local values and compose world
 * values through the parents on demand. Start must run once before controllers are stepped.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <cmath>

#include "platform/Assert.h"
#include "platform/Services.h"
#include "platform/Views.h"

namespace lumkin {

namespace {
// Trails follow their owners' world positions, taken after the frame's movement.
void sampleTrails(const std::vector<std::unique_ptr<SceneObject>>& list, double now) {
    // An inactive or destroyed object ends the walk for its whole subtree, so its children's
    // trails are not sampled either.
    for (const auto& o : list) {
        if (o->IsDestroyed() || !o->ActiveSelf()) continue;
        for (const auto& c : o->Components()) {
            if (auto* trail = c->As<TrailView>(); trail && trail->enabled) trail->Sample(now);
        }
        sampleTrails(o->Children(), now);
    }
}
}  // namespace

// Needs the owner that addComponent sets, so neither this nor Svc can be used in a component's
// constructor; Awake is the earliest place.
Scene& Component::GetScene() const {
    return _owner->GetScene();
}

// The number is never read. The shared pointer exists so that resetting it expires the weak tokens
// given out by LifeToken.
Controller::Controller() : _life(std::make_shared<int>(0)) {}
Controller::~Controller() = default;

Services& Controller::Svc() const {
    return GetScene().Svc();
}

// ---- Transform

Transform::Affine Transform::localMatrix() const {
    // Scale applies first, then rotation, then translation. With a rotation of 90 degrees and a
    // scale of (2, 1), a is 0 and c is 2, so the local point (1, 0) lands at (0, 2) before the
    // position is added.
    const float radians = localRotation * kPi / 180.0f;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    Affine m;
    m.a = cs * localScale.x;
    m.b = -sn * localScale.y;
    m.c = sn * localScale.x;
    m.d = cs * localScale.y;
    m.tx = localPosition.x;
    m.ty = localPosition.y;
    m.sz = localScale.z;
    m.tz = localPosition.z;
    return m;
}

Transform::Affine Transform::worldMatrix() const {
    Affine m = localMatrix();
    // Each step puts the parent's matrix on the left of what has been gathered so far. With a
    // parent at x 10 with scale 2 and a child at local x 3, tx becomes 2 * 3 + 10 = 16.
    for (SceneObject* p = _object->Parent(); p != nullptr; p = p->Parent()) {
        const Affine q = p->transform.localMatrix();
        Affine r;
        r.a = q.a * m.a + q.b * m.c;
        r.b = q.a * m.b + q.b * m.d;
        r.c = q.c * m.a + q.d * m.c;
        r.d = q.c * m.b + q.d * m.d;
        r.tx = q.a * m.tx + q.b * m.ty + q.tx;
        r.ty = q.c * m.tx + q.d * m.ty + q.ty;
        r.sz = q.sz * m.sz;
        r.tz = q.sz * m.tz + q.tz;
        // The product is built in r because each line still reads the old m; writing into m
        // directly would mix old and new values.
        m = r;
    }
    return m;
}

Vec3 Transform::Position() const {
    return TransformPoint({0, 0, 0});
}

void Transform::SetPosition(Vec3 world) {
    SceneObject* parent = _object->Parent();
    // Goes through the parent's inverse, as localPosition is in the parent's space: for a parent
    // at x 10 with scale 2, world x 16 is stored as 3. The object's own rotation and scale play no
    // part.
    localPosition = parent ? parent->transform.InverseTransformPoint(world) : world;
}

Vec3 Transform::WorldScale() const {
    // Multiplies axis by axis and takes no account of rotation between the levels, unlike
    // worldMatrix.
    Vec3 s = localScale;
    for (SceneObject* p = _object->Parent(); p != nullptr; p = p->Parent()) {
        s.x *= p->transform.localScale.x;
        s.y *= p->transform.localScale.y;
        s.z *= p->transform.localScale.z;
    }
    return s;
}

float Transform::WorldRotation() const {
    // A plain sum of degrees, not wrapped to one turn: 270 under a parent at 180 gives 450.
    float r = localRotation;
    for (SceneObject* p = _object->Parent(); p != nullptr; p = p->Parent()) {
        r += p->transform.localRotation;
    }
    return r;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const Affine m = worldMatrix();
    return {m.a * local.x + m.b * local.y + m.tx, m.c * local.x + m.d * local.y + m.ty, m.sz * local.z + m.tz};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Affine m = worldMatrix();
    // The 2D part is inverted by its determinant and z by its own scale. An x or y scale of zero
    // makes the determinant zero and skips the division; a zero z scale gives z 0 and leaves x and
    // y unaffected.
    const float det = m.a * m.d - m.b * m.c;
    const float px = world.x - m.tx;
    const float py = world.y - m.ty;
    Vec3 out;
    if (det != 0.0f) {
        out.x = (m.d * px - m.b * py) / det;
        out.y = (-m.c * px + m.a * py) / det;
    }
    out.z = m.sz != 0.0f ? (world.z - m.tz) / m.sz : 0.0f;
    return out;
}

// ---- SceneObject

SceneObject::SceneObject(Scene& scene, std::string name, SceneObject* parent)
    : _scene(&scene), _name(std::move(name)), _parent(parent), _serial(scene.NextSerial()) {
    // Lets the transform climb to the parents. The object cannot be copied, so this pointer stays
    // right for its whole life.
    transform._object = this;
}

SceneObject::~SceneObject() {
    // Children first, then the components, newest first, so a controller can still reach its own
    // views while it goes.
    _children.clear();
    while (!_components.empty()) {
        _components.pop_back();
    }
}

bool SceneObject::ActiveInHierarchy() const {
    // One inactive ancestor is enough to make the object inactive, even when its own flag is set.
    for (const SceneObject* o = this; o != nullptr; o = o->_parent) {
        if (!o->_active) return false;
    }
    return true;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    // For "A/B" the head is "A" and the rest is looked up below it. If the rest is missing there,
    // the loop goes on to the next sibling named "A". Destroyed children are passed over though
    // they are still in the list.
    const auto slash = name.find('/');
    const std::string_view head = name.substr(0, slash);
    for (const auto& child : _children) {
        if (child->_name == head && !child->_destroyed) {
            if (slash == std::string_view::npos) return child.get();
            if (auto* found = child->FindChild(name.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    // Goes to the bottom of one child before trying the next, so a grandchild under the first
    // child wins over a second child of the same name. The name is compared whole, with no
    // splitting at '/'.
    for (const auto& child : _children) {
        if (child->_destroyed) continue;
        if (child->_name == name) return child.get();
        if (auto* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

void SceneObject::addComponent(std::unique_ptr<Component> component) {
    // The owner is set and the component stored before registration, because registering may run
    // Awake at once, and Awake may ask for its owner or look up components on it.
    component->_owner = this;
    Component* raw = component.get();
    _components.push_back(std::move(component));
    if (auto* controller = dynamic_cast<Controller*>(raw)) {
        _scene->registerController(*controller);
    }
}

// ---- Scene

Scene::Scene(Services& services) : _services(services) {}

Scene::~Scene() {
    // Controllers may look at each other while they go; drop the step list first.
    _controllers.clear();
    // Cleared by hand so that objects go while the scene's other members still exist. Those
    // declared after the roots would otherwise be destroyed before them.
    _roots.clear();
}

SceneObject& Scene::Create(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name), parent);
    // The object lives on the heap, so this reference stays valid when ownership moves into a list
    // and when that list grows.
    SceneObject& ref = *object;
    // A child of an object destroyed this frame is freed with it.
    if (parent && parent->_destroyed) object->_destroyed = true;
    if (parent) {
        parent->_children.push_back(std::move(object));
    } else {
        _roots.push_back(std::move(object));
    }
    return ref;
}

SceneObject* Scene::findIn(const std::vector<std::unique_ptr<SceneObject>>& list, std::string_view name) {
    for (const auto& o : list) {
        if (o->_destroyed) continue;
        if (o->_name == name) return o.get();
        if (auto* found = findIn(o->_children, name)) return found;
    }
    return nullptr;
}

SceneObject* Scene::Find(std::string_view name) const {
    const auto slash = name.find('/');
    if (slash != std::string_view::npos) {
        // "Parent/Child": find the head anywhere, then walk the path below it.
        SceneObject* head = findIn(_roots, name.substr(0, slash));
        return head != nullptr ? head->FindChild(name.substr(slash + 1)) : nullptr;
    }
    return findIn(_roots, name);
}

void Scene::registerController(Controller& controller) {
    if (controller.Owner().IsDestroyed()) {
        // Built under an object destroyed this frame: it goes with it and is never stepped, so it must
        // not stay in the step list once it is freed.
        controller._dead = true;
        controller._life.reset();
        return;
    }
    // Listed before Awake runs, so anything Awake creates comes later in the step order.
    _controllers.push_back(&controller);
    if (!_started) {
        return;  // Start() runs every early creation step in creation order.
    }
    if (_instantiating > 0) {
        _awaitingAwake.push_back(&controller);  // after the whole template is built
    } else {
        awakeController(controller);
    }
}

void Scene::awakeController(Controller& controller) {
    // A controller can be reached both from Start's loop and from the waiting list, so the flag
    // keeps Awake to a single run. One destroyed while it waited is skipped.
    if (controller._awoken || controller._dead) return;
    controller._awoken = true;
    controller.Awake();
}

void Scene::Destroy(SceneObject& object) {
    if (object._destroyed) return;
    // Marks the whole subtree but queues just its top. A later call for something inside the
    // subtree returns early, so a queued child always comes before a queued ancestor, which
    // flushDestroyed relies on.
    markDestroyed(object);
    _pendingDestroy.push_back(&object);
}

void Scene::markDestroyed(SceneObject& object) {
    object._destroyed = true;
    for (const auto& c : object._components) {
        if (auto* controller = dynamic_cast<Controller*>(c.get())) {
            controller->_dead = true;
            // Callbacks held elsewhere stop now, not when the object is freed at the end of the frame.
            controller->_life.reset();
        }
    }
    for (const auto& child : object._children) {
        markDestroyed(*child);
    }
}

void Scene::flushDestroyed() {
    if (_pendingDestroy.empty()) return;
    // Dead controllers leave the step list before their memory is freed, so the list holds no
    // dangling pointers while destructors run.
    std::erase_if(_controllers, [](Controller* c) { return c->_dead; });
    // Objects destroyed while others went are handled in the next round of the loop.
    while (!_pendingDestroy.empty()) {
        // Takes the queue away first, because a destructor may call Destroy and add to it.
        auto batch = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (SceneObject* object : batch) {
            // A child whose parent is in the same batch goes with the parent.
            bool ancestorPending = false;
            for (SceneObject* p = object->_parent; p != nullptr; p = p->_parent) {
                if (std::find(batch.begin(), batch.end(), p) != batch.end()) {
                    ancestorPending = true;
                    break;
                }
            }
            if (ancestorPending) continue;
            auto& list = object->_parent ? object->_parent->_children : _roots;
            auto it = std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
            LUMKIN_ASSERT(it != list.end(), "destroyed object is not in its parent's list");
            // Ownership is taken out and the empty slot erased before the object dies, so its
            // destructors see a list that is whole and no longer contains it.
            std::unique_ptr<SceneObject> doomed = std::move(*it);
            list.erase(it);
            doomed.reset();
        }
        std::erase_if(_controllers, [](Controller* c) { return c->_dead; });
    }
}

void Scene::RegisterTemplate(std::string name, std::function<void(SceneObject& root)> build) {
    auto tmpl = std::make_unique<Template>();
    tmpl->name = name;
    tmpl->build = std::move(build);
    // Registering a name again replaces the old template and frees it, so pointers LoadTemplate
    // gave for it no longer hold.
    _templates[std::move(name)] = std::move(tmpl);
}

const Template* Scene::LoadTemplate(std::string_view name) const {
    auto it = _templates.find(name);
    return it == _templates.end() ? nullptr : it->second.get();
}

SceneObject& Scene::Instantiate(const Template& tmpl, SceneObject* parent) {
    std::string_view base = tmpl.name;
    // The object takes the last part of the template's name: "Prefabs/Number" makes an object
    // called "Number".
    if (auto slash = base.rfind('/'); slash != std::string_view::npos) base = base.substr(slash + 1);
    SceneObject& root = Create(std::string(base), parent);
    // A builder may instantiate other templates. The counter lets only the outermost call run the
    // waiting Awake steps, when the whole tree is built and controllers can find one another.
    ++_instantiating;
    tmpl.build(root);
    --_instantiating;
    if (_instantiating == 0 && _started) {
        // The list is moved out before the loop, since an Awake may instantiate a template that
        // fills and empties the list itself.
        auto waiting = std::move(_awaitingAwake);
        _awaitingAwake.clear();
        for (Controller* c : waiting) awakeController(*c);
    }
    return root;
}

SceneObject& Scene::Instantiate(std::string_view templateName, SceneObject* parent) {
    const Template* tmpl = LoadTemplate(templateName);
    LUMKIN_ASSERT(tmpl != nullptr, std::string(templateName).c_str());
    return Instantiate(*tmpl, parent);
}

void Scene::Start() {
    LUMKIN_ASSERT(!_started, "the scene starts once");
    // Set before the loops, so controllers created from an Awake or Start get their own Awake
    // right away.
    _started = true;
    // Early creation steps of everything present; objects instantiated from one of them run theirs
    // during the instantiation (they are appended to the list and skipped here once awake).
    for (size_t i = 0; i < _controllers.size(); ++i) {
        awakeController(*_controllers[i]);
    }
    for (size_t i = 0; i < _controllers.size(); ++i) {
        Controller* c = _controllers[i];
        if (!c->_started && !c->_dead && c->Owner().ActiveInHierarchy()) {
            c->_started = true;
            c->Start();
        }
    }
}

void Scene::Frame(float dt) {
    _services.time.Advance(dt);

    // Creation steps due: controllers created since the last frame, or whose object became active.
    const size_t count = _controllers.size();
    for (size_t i = 0; i < count && i < _controllers.size(); ++i) {
        Controller* c = _controllers[i];
        if (!c->_started && !c->_dead && c->_awoken && c->Owner().ActiveInHierarchy()) {
            c->_started = true;
            c->Start();
        }
    }
    for (size_t i = 0; i < count && i < _controllers.size(); ++i) {
        Controller* c = _controllers[i];
        // Checked again before each step, since an earlier controller may have destroyed or
        // deactivated this one in the same frame.
        if (c->_started && !c->_dead && c->Owner().ActiveInHierarchy()) {
            c->Update();
        }
    }
    for (size_t i = 0; i < count && i < _controllers.size(); ++i) {
        Controller* c = _controllers[i];
        if (c->_started && !c->_dead && c->Owner().ActiveInHierarchy()) {
            c->LateUpdate();
        }
    }
    sampleTrails(_roots, _services.time.GameTime());
    flushDestroyed();
    for (auto& fn : afterFrame) fn();
}

void Scene::SetDumpSection(const std::string& name, const Controller& owner, std::function<nlohmann::json()> fn) {
    // The weak token lets Dump skip the section once its owner is destroyed, without calling into
    // it. Setting the same name again replaces the section.
    _dumpSections[name] = DumpSection{owner.LifeToken(), std::move(fn)};
}

nlohmann::json Scene::Dump() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, section] : _dumpSections) {
        if (!section.owner.expired()) out[name] = section.fn();
    }
    return out;
}

}  // namespace lumkin
