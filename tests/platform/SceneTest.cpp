/*
 * Pins down how a scene steps, finds, builds and destroys its objects, plus its transforms, its
 * clocks and the seeded random ranges. The step-order tests hang recorders on scene objects; these
 * append to one log shared through the fixture, and the whole log is compared, so a missing, extra
 * or misplaced step fails. Objects are made first, then the scene is started, then frames are run
 * by hand. Where only the frames matter, the log is cleared after the start. The lookup and
 * transform tests need no recorded steps and check pointers and positions directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Views.h"
#include "platform/Widgets.h"

namespace lumkin {
namespace {

// Records every step it receives, by name, in a shared log.
class Recorder : public Controller {
public:
    // The log is held by reference, so it must outlive the last step the recorder receives.
    Recorder(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Awake() override {
        _log.push_back(_name + ".awake");
        // The hook runs after the recorder's own entry, so whatever it causes is logged behind
        // that entry.
        if (onAwake) onAwake();
    }
    void Start() override { _log.push_back(_name + ".start"); }
    void Update() override {
        _log.push_back(_name + ".update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { _log.push_back(_name + ".late"); }

    std::function<void()> onAwake;
    std::function<void()> onUpdate;

private:
    std::vector<std::string>& _log;
    std::string _name;
};

// Members are built in this order because the scene needs the services. They go in reverse, so the
// log dies before the scene and a recorder must not write to it from a destructor.
class SceneTest : public ::testing::Test {
protected:
    Services services;
    Scene scene{services};
    std::vector<std::string> log;

    // The name serves both as the object's name for lookup and as the prefix of its log entries.
    Recorder& make(const std::string& name, SceneObject* parent = nullptr) {
        return scene.Create(name, parent).Add<Recorder>(log, name);
    }
};

TEST_F(SceneTest, StartUpRunsEveryEarlyCreationStepBeforeAnyCreationStep) {
    make("a");
    make("b");
    scene.Start();
    EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "b.awake", "a.start", "b.start"}));
    log.clear();
    scene.Frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late"}));
}

// The child's awake falls between a's two entries, ahead of b, which was created earlier but has
// not had its turn. Its start comes last, behind those of a and b.
TEST_F(SceneTest, ObjectInstantiatedFromEarlyCreationAwakesInsideTheInstantiation) {
    scene.RegisterTemplate("Prefabs/Child", [this](SceneObject& root) { root.Add<Recorder>(log, "child"); });
    auto& a = make("a");
    make("b");
    // Setting the hook after the object is made still works, because objects made before the scene
    // starts get their awake only then.
    a.onAwake = [this] {
        scene.Instantiate("Prefabs/Child");
        log.push_back("a.after-instantiate");
    };
    scene.Start();
    EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "child.awake", "a.after-instantiate", "b.awake", "a.start",
                                             "b.start", "child.start"}));
}

// In the frame that creates it the child only awakes, with neither update nor late update. The
// next frame runs its start ahead of all updates, even that of a.
TEST_F(SceneTest, ObjectInstantiatedDuringAFrameStartsBeforeItsFirstUpdate) {
    scene.RegisterTemplate("Prefabs/Child", [this](SceneObject& root) { root.Add<Recorder>(log, "child"); });
    auto& a = make("a");
    bool once = true;
    a.onUpdate = [&] {
        // Without the flag the second frame would build another child and add its awake to the
        // log.
        if (once) scene.Instantiate("Prefabs/Child");
        once = false;
    };
    scene.Start();
    log.clear();
    scene.Frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "child.awake", "a.late"}));
    log.clear();
    scene.Frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"child.start", "a.update", "child.update", "a.late", "child.late"}));
}

// Being inactive holds back start, update and late update, but not awake. Once the parent is
// active the next frame catches up with the start, and awake is not repeated.
TEST_F(SceneTest, InactiveObjectsAndTheirChildrenAreNotStepped) {
    auto& parent = scene.Create("parent");
    make("child", &parent);
    parent.SetActive(false);
    scene.Start();
    scene.Frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"child.awake"}));
    parent.SetActive(true);
    scene.Frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"child.awake", "child.start", "child.update", "child.late"}));
}

// Destroying has two stages: the life tokens of the object and its children expire at once, while
// the objects leave the scene by the end of the frame.
TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrameWithChildren) {
    auto& a = make("a");
    auto& doomed = scene.Create("doomed");
    make("inner", &doomed);
    a.onUpdate = [&] {
        // The lookup protects the captured reference, which would dangle if a further frame ran
        // this hook.
        if (scene.Find("doomed")) scene.Destroy(doomed);
    };
    auto innerToken = scene.Find("inner")->Get<Controller>()->LifeToken();
    bool expiredAtDestroy = false;
    // Made after the doomed object, b updates later in the same frame than a, so it sees the token
    // between the destroy call and the frame's end.
    auto& b = make("b");
    b.onUpdate = [&] { expiredAtDestroy = innerToken.expired(); };
    scene.Start();
    log.clear();
    scene.Frame(0.1f);
    EXPECT_TRUE(expiredAtDestroy) << "callbacks must stop as soon as the object is destroyed";
    // Destroyed before its turn came: the inner controller is not stepped in that frame either.
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late"}));
    EXPECT_TRUE(innerToken.expired());
    EXPECT_EQ(scene.Find("doomed"), nullptr);
    EXPECT_EQ(scene.Find("inner"), nullptr);
}

// Building under a destroyed parent still returns a usable object for the rest of the frame, but
// its controllers get no step, not even awake. The glow checks the same for a child nested inside
// the new object.
TEST_F(SceneTest, ObjectBuiltUnderAParentDestroyedThisFrameGoesWithIt) {
    scene.RegisterTemplate("Prefabs/Lumkin", [this](SceneObject& root) {
        root.Add<Recorder>(log, "lumkin");
        root.GetScene().Create("Glow", &root).Add<Recorder>(log, "glow");
    });
    auto& a = make("a");
    auto& number = scene.Create("number");
    std::weak_ptr<void> lumkinToken;
    a.onUpdate = [&] {
        if (!scene.Find("number")) return;
        scene.Destroy(number);
        auto& lumkin = scene.Instantiate("Prefabs/Lumkin", &number);
        lumkinToken = lumkin.Get<Controller>()->LifeToken();
    };
    scene.Start();
    log.clear();
    scene.Frame(0.1f);
    EXPECT_TRUE(lumkinToken.expired());
    EXPECT_EQ(scene.Find("Lumkin"), nullptr);
    EXPECT_EQ(scene.Find("Glow"), nullptr);
    scene.Frame(0.1f);  // the freed controllers must not be in the step list
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "a.late", "a.update", "a.late"}));
}

TEST_F(SceneTest, LookupByNameAndByNamedChild) {
    auto& root = scene.Create("Menu");
    auto& panel = scene.Create("Panel", &root);
    auto& button = scene.Create("Button", &panel);
    // This second button at the top level makes the name ambiguous; the nested one must win
    // although it lies deeper.
    scene.Create("Button");
    EXPECT_EQ(scene.Find("Panel"), &panel);
    EXPECT_EQ(scene.Find("Button"), &button);  // depth first, in creation order
    EXPECT_EQ(root.FindChild("Panel/Button"), &button);
    EXPECT_EQ(root.FindChild("Button"), nullptr);  // not a direct child
    EXPECT_EQ(root.FindDescendant("Button"), &button);
    EXPECT_EQ(scene.Find("Menu/Panel"), &panel);
    EXPECT_EQ(scene.Find("Nothing"), nullptr);
}

// Final types are found by the type they were added as, everything else through its bases.
TEST_F(SceneTest, ComponentsAreFoundByTheirOwnTypeAndTheirBases) {
    auto& object = scene.Create("Widget");
    auto& sprite = object.Add<SpriteView>();
    auto& toggle = object.Add<UiToggle>();
    // This local log hides the fixture's; nothing is read from it, it only satisfies the
    // recorder's constructor.
    std::vector<std::string> log;
    auto& recorder = object.Add<Recorder>(log, "r");
    const SceneObject& view = object;
    EXPECT_EQ(view.Get<SpriteView>(), &sprite);
    EXPECT_EQ(view.Get<const SpriteView>(), &sprite);
    EXPECT_EQ(view.Get<UiToggle>(), &toggle);
    EXPECT_EQ(view.Get<UiPointerHandler>(), static_cast<UiPointerHandler*>(&toggle));
    EXPECT_EQ(view.Get<Controller>(), &recorder);
    EXPECT_EQ(view.Get<Recorder>(), &recorder);
    EXPECT_EQ(view.Get<LineStripView>(), nullptr);
    EXPECT_EQ(view.Get<UiSlider>(), nullptr);
    const Component& first = *view.Components().front();
    EXPECT_EQ(first.As<SpriteView>(), &sprite);
    EXPECT_EQ(first.As<TrailView>(), nullptr);
    auto& child = scene.Create("Child", &object);
    auto& trail = child.Add<TrailView>();
    // The parent has no trail of its own, so the result has to come from the child.
    EXPECT_EQ(object.GetInChildren<TrailView>(), &trail);
}

// The layers above find each other by small interfaces: a controller that also derives from one is
// found by it, by a controller base it shares, and not by an interface it lacks.
class Backable {
public:
    virtual bool Back() = 0;

protected:
    // Protected and not virtual: nobody can delete a controller through the interface, so finding
    // one this way never hands over ownership.
    ~Backable() = default;
};
class Unrelated {
public:
    virtual void Nothing() = 0;

protected:
    ~Unrelated() = default;
};
class Creature : public Controller {};
class MenuLike final : public Creature, public Backable {
public:
    bool Back() override { return true; }
};

TEST_F(SceneTest, ControllersAreFoundByTheirBaseTypesAndInterfaces) {
    auto& object = scene.Create("Menu");
    scene.Create("Plain").Add<Recorder>(log, "plain");
    MenuLike& menu = object.Add<MenuLike>();
    // The interface is a second base and may sit at another address than the object itself, so the
    // cast gives the pointer the lookup must return.
    EXPECT_EQ(scene.FindController<Backable>("Menu"), static_cast<Backable*>(&menu));
    EXPECT_TRUE(scene.FindController<Backable>("Menu")->Back());
    EXPECT_EQ(object.Get<Creature>(), &menu);
    EXPECT_EQ(scene.FindController<Unrelated>("Menu"), nullptr);
    EXPECT_EQ(scene.FindController<Backable>("Plain"), nullptr);
    EXPECT_EQ(scene.Find("Menu")->GetInChildren<Backable>(), static_cast<Backable*>(&menu));
}

void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Going out multiplies by the parent's scale and adds its position: x is -2.25 + 0.75 * 3 = 0 and
// y is -3.9792 + 0.75 * 2 = -2.4792. The way back has to cope with a z scale of zero, where a
// plain division would give no number.
TEST_F(SceneTest, ChildTransformUnderAMovedAndScaledParent) {
    auto& board = scene.Create("board");
    board.transform.localPosition = {-2.25f, -3.9792f, 0.0f};
    board.transform.localScale = {0.75f, 0.75f, 0.0f};  // flat, as the board is
    auto& number = scene.Create("number", &board);
    number.transform.localPosition = {3.0f, 2.0f, 0.0f};
    number.transform.localScale = {0.1f, 0.1f, 0.0f};

    expectNear(number.transform.Position(), {0.0f, -2.4792f, 0.0f});
    expectNear(number.transform.WorldScale(), {0.075f, 0.075f, 0.0f});
    expectNear(board.transform.InverseTransformPoint({0.0f, -2.4792f, 0.0f}), {3.0f, 2.0f, 0.0f});
    expectNear(number.transform.TransformPoint({10.0f, 0.0f, 0.0f}), {0.75f, -2.4792f, 0.0f});

    // Setting a world position solves for the local one: (1.5 + 2.25) / 0.75 = 5 and 3.9792 / 0.75
    // = 5.3056.
    number.transform.SetPosition({1.5f, 0.0f, 0.0f});
    expectNear(number.transform.localPosition, {5.0f, 5.3056f, 0.0f});

    // Rotation is in degrees, counterclockwise: the unit x step becomes 0.75 upwards, and -3.9792
    // + 0.75 = -3.2292.
    board.transform.localRotation = 90.0f;
    expectNear(board.transform.TransformPoint({1.0f, 0.0f, 0.0f}), {-2.25f, -3.2292f, 0.0f});
    expectNear(board.transform.InverseTransformPoint({-2.25f, -3.2292f, 0.0f}), {1.0f, 0.0f, 0.0f});
}

TEST_F(SceneTest, TemplatesInstantiateWithAndWithoutAParent) {
    scene.RegisterTemplate("Prefabs/Line", [](SceneObject& root) {
        root.transform.localPosition = {1.0f, 2.0f, 0.0f};
        root.GetScene().Create("Line1", &root);
        root.GetScene().Create("Line2", &root);
    });
    auto& board = scene.Create("Puzzle");
    board.transform.localPosition = {10.0f, 0.0f, 0.0f};
    scene.Start();
    const Template* tmpl = scene.LoadTemplate("Prefabs/Line");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(scene.LoadTemplate("Prefabs/Missing"), nullptr);

    // The name is the last part of the template's path, and the parent's 10 is added to the
    // template's own 1.
    auto& child = scene.Instantiate(*tmpl, &board);
    EXPECT_EQ(child.Name(), "Line");
    EXPECT_EQ(child.Parent(), &board);
    ASSERT_NE(child.FindChild("Line2"), nullptr);
    expectNear(child.transform.Position(), {11.0f, 2.0f, 0.0f});  // template's local values kept

    auto& loose = scene.Instantiate(*tmpl);
    EXPECT_EQ(loose.Parent(), nullptr);
    expectNear(loose.transform.Position(), {1.0f, 2.0f, 0.0f});
}

// Two frames of 0.2 at half speed give a frame time of 0.1, a game time of 0.2 and an unscaled
// time of 0.4. The start itself counts as no frame.
TEST_F(SceneTest, FrameAdvancesTheThreeClocks) {
    scene.Start();
    services.time.timeScale = 0.5f;
    scene.Frame(0.2f);
    scene.Frame(0.2f);
    EXPECT_FLOAT_EQ(services.time.FrameTime(), 0.1f);
    EXPECT_NEAR(services.time.GameTime(), 0.2, 1e-6);
    EXPECT_NEAR(services.time.UnscaledTime(), 0.4, 1e-6);
    EXPECT_EQ(services.time.FrameCount(), 2u);
}

// Both generators must draw in the same order, as each draw moves the sequence on. The integer
// draws must reach both ends, 1 and 3; the float draws only have to stay inside theirs.
TEST(RandomTest, RangesAreClosedAndRepeatWithTheSeed) {
    Random a(7), b(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.RangeInt(1, 3);
        EXPECT_EQ(v, b.RangeInt(1, 3));
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        sawLow |= v == 1;
        sawHigh |= v == 3;
        const float f = a.Range(-0.02f, 0.02f);
        EXPECT_EQ(f, b.Range(-0.02f, 0.02f));
        ASSERT_GE(f, -0.02f);
        ASSERT_LE(f, 0.02f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

}  // namespace
}  // namespace lumkin
