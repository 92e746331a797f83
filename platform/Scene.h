#pragma once
// The scene: named objects in a tree, each with a transform and components; controllers are the
// components that receive the four steps. The scene owns every object; everything else holds plain,
// non-owning pointers that stay valid until the object is destroyed at the end of a frame.
//
// Known limit: early creation runs when a controller is created even if its object starts inactive
// (the game relies on finding its collaborators there); only the creation and per-frame steps wait for
// the object to be active in the hierarchy.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.h"

namespace lumkin {

class Scene;
class SceneObject;
struct Services;

// One address per type, without RTTI.
template <class T>
inline constexpr char kComponentTypeKey = 0;

// Anything attached to a scene object: views, lights, colliders, UI elements, controllers.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Owner() const { return *_owner; }
    Scene& GetScene() const;

    // This component as a T (a final type) when it is one, else null; a pointer comparison.
    template <class T>
    T* As() const {
        static_assert(std::is_final_v<T>);
        return _type == &kComponentTypeKey<std::remove_cv_t<T>> ? static_cast<T*>(const_cast<Component*>(this))
                                                                : nullptr;
    }

private:
    friend class SceneObject;
    SceneObject* _owner = nullptr;
    const void* _type = nullptr;  // the exact type it was added as, for the lookup of final types
};

// A controller: behaviour with the four steps. Early creation runs when it comes into being (for the
// objects present at start, before any creation step); creation runs once before its first frame;
// the per-frame and late per-frame steps run every frame while its object is active in the hierarchy.
class Controller : public Component {
public:
    Controller();
    ~Controller() override;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

    // Expires as soon as the controller's object is destroyed; callbacks held elsewhere check it first.
    std::weak_ptr<void> LifeToken() const { return _life; }

    Services& Svc() const;

private:
    friend class Scene;
    std::shared_ptr<int> _life;
    bool _awoken = false;
    bool _started = false;
    bool _dead = false;
};

// Local position, rotation about z (degrees) and local scale; world values are composed through the
// parents on demand. z is carried separately from the 2D affine part so that a zero z scale (a flat
// sprite) never makes the inverse singular.
class Transform {
public:
    Vec3 localPosition{};
    float localRotation = 0.0f;
    Vec3 localScale{1.0f, 1.0f, 1.0f};

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Vec3 WorldScale() const;
    float WorldRotation() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

private:
    friend class SceneObject;
    struct Affine {
        // x' = a x + b y + tx; y' = c x + d y + ty; z' = sz z + tz
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, sz = 1, tz = 0;
    };
    Affine localMatrix() const;
    Affine worldMatrix() const;
    SceneObject* _object = nullptr;
};

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name, SceneObject* parent);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    SceneObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }
    size_t ChildCount() const { return _children.size(); }
    SceneObject& Child(size_t i) const { return *_children.at(i); }
    // The first direct child with this name, or a path of names separated by '/'.
    SceneObject* FindChild(std::string_view name) const;
    // The first object of that name anywhere below this one, depth first.
    SceneObject* FindDescendant(std::string_view name) const;

    bool ActiveSelf() const { return _active; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active) { _active = active; }
    bool IsDestroyed() const { return _destroyed; }

    Transform transform;
    Scene& GetScene() const { return *_scene; }

    template <class T, class... Args>
    T& Add(Args&&... args);

    template <class T>
    T* Get() const {
        if constexpr (std::is_final_v<T>) {
            // Nothing derives from a final type: a component is one only if it was added as one, and a
            // pointer comparison tells (a dynamic_cast would compare type names on every miss).
            for (const auto& c : _components) {
                if (auto* t = c->template As<T>()) return t;
            }
        } else {
            for (const auto& c : _components) {
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            }
        }
        return nullptr;
    }
    // The first component of that type on this object or any object below it.
    template <class T>
    T* GetInChildren() const {
        if (auto* t = Get<T>()) return t;
        for (const auto& child : _children) {
            if (auto* t = child->GetInChildren<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Creation order across the whole scene; the stable tie-break for drawing.
    uint64_t Serial() const { return _serial; }

private:
    friend class Scene;
    void addComponent(std::unique_ptr<Component> component);

    Scene* _scene;
    std::string _name;
    SceneObject* _parent;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _active = true;
    bool _destroyed = false;
    uint64_t _serial = 0;
};

// A named builder of scene objects ("Prefabs/Number"). The builder fills the root it is given.
struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

class Scene {
public:
    explicit Scene(Services& services);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Services& Svc() const { return _services; }

    // A new object, at the root when parent is null. Controllers added to it after the scene has
    // started run their early creation step at once.
    SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    // The first object with this name, depth first in creation order; a '/' path walks children.
    SceneObject* Find(std::string_view name) const;
    template <class T>
    T* FindController(std::string_view objectName) const {
        auto* object = Find(objectName);
        return object ? object->Get<T>() : nullptr;
    }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }

    // Removed at the end of the current frame, with all its children. A destroyed object's
    // controllers are not stepped again, starting now.
    void Destroy(SceneObject& object);

    void RegisterTemplate(std::string name, std::function<void(SceneObject& root)> build);
    const Template* LoadTemplate(std::string_view name) const;
    // The object is built and its controllers run their early creation step before this returns.
    SceneObject& Instantiate(const Template& tmpl, SceneObject* parent = nullptr);
    SceneObject& Instantiate(std::string_view templateName, SceneObject* parent = nullptr);

    // Start-up: every early creation step of the objects present, then every creation step.
    void Start();
    bool Started() const { return _started; }
    // One frame: time advances by dt seconds of unscaled time, then creation steps still due, the
    // per-frame steps, the late per-frame steps, trail sampling, and the destruction of what was
    // destroyed during the frame.
    void Frame(float dt);

    // Sections of the headless runner's dump, each owned by a controller (skipped once it is gone).
    void SetDumpSection(const std::string& name, const Controller& owner, std::function<nlohmann::json()> fn);
    nlohmann::json Dump() const;

    // Called after every frame (the frame counter has advanced): flushes preferences and the like.
    std::vector<std::function<void()>> afterFrame;

    uint64_t NextSerial() { return ++_serialCounter; }

private:
    friend class SceneObject;
    void registerController(Controller& controller);
    void awakeController(Controller& controller);
    void flushDestroyed();
    void markDestroyed(SceneObject& object);
    static SceneObject* findIn(const std::vector<std::unique_ptr<SceneObject>>& list, std::string_view name);

    Services& _services;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::vector<Controller*> _controllers;
    std::vector<SceneObject*> _pendingDestroy;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> _templates;
    struct DumpSection {
        std::weak_ptr<void> owner;
        std::function<nlohmann::json()> fn;
    };
    std::map<std::string, DumpSection> _dumpSections;
    bool _started = false;
    int _instantiating = 0;
    std::vector<Controller*> _awaitingAwake;
    uint64_t _serialCounter = 0;
};

template <class T, class... Args>
T& SceneObject::Add(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    static_cast<Component&>(ref)._type = &kComponentTypeKey<T>;
    addComponent(std::move(component));
    return ref;
}

}  // namespace lumkin
