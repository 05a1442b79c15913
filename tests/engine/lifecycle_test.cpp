/*
 * Pins down when the engine calls component hooks, by comparing a recorded list of calls with the
 * expected one. Recorder components append to one shared list, so it shows order across objects as
 * well as within one. The fixture clears the list before a test, and take() hands over what has
 * gathered and leaves it empty, so a comparison covers just the calls since the previous take().
 * Tests change the scene through a Runtime, step frames where the effect needs one, and then read
 * the list; a comparison with no step before it proves that the hooks ran at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"

using namespace engine;

namespace {

// It outlives each test's Runtime, so anything left over stays here until the next SetUp clears
// it.
std::vector<std::string> g_calls;

// Records every hook as "name:hook"; optional actions run inside a hook.
class Recorder : public Component {
    SUNNY_COMPONENT(Recorder)
  public:
    explicit Recorder(std::string name) : m_name(std::move(name)) {}
    // An empty function is skipped. The actions that tests assign capture their locals by
    // reference, so they must not run after the test body has returned, even though the component
    // lives on in the fixture's Runtime.
    std::function<void()> atCreate, atStart, atUpdate;

  protected:
    void onCreate() override {
        // The name is noted before the action runs, so calls that the action sets off are listed
        // after this hook.
        note("create");
        if (atCreate) atCreate();
    }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override {
        note("start");
        if (atStart) atStart();
    }
    void onUpdate() override {
        note("update");
        if (atUpdate) atUpdate();
    }
    void onLateUpdate() override { note("late"); }
    void onDestroy() override { note("destroy"); }

  private:
    void note(const char* hook) { g_calls.push_back(m_name + ":" + hook); }
    std::string m_name;
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { g_calls.clear(); }
    // Moves the list out and leaves an empty one. Some tests ignore the result, to drop the setup
    // calls before the part they check.
    std::vector<std::string> take() { return std::exchange(g_calls, {}); }
    Runtime rt;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInOrderOverAFrame) {
    SceneObject& o = rt.createObject("A");
    o.addComponent<Recorder>("a");
    EXPECT_EQ(take(), (Calls{"a:create", "a:enable"}));
    rt.stepFrames(1);
    // Start waits for the first frame and comes before that frame's update; the next frame shows
    // that it does not repeat.
    EXPECT_EQ(take(), (Calls{"a:start", "a:update", "a:late"}));
    rt.stepFrames(1);
    EXPECT_EQ(take(), (Calls{"a:update", "a:late"}));
    o.destroy();
    // destroy() runs no hook by itself. The object still gets a whole frame of update and late
    // update, and is disabled and destroyed at its end.
    EXPECT_EQ(take(), Calls{});
    rt.stepFrames(1);
    EXPECT_EQ(take(), (Calls{"a:update", "a:late", "a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, ObjectsMadeDuringAFrameStartOnTheNext) {
    SceneObject& o = rt.createObject("A");
    auto& a = o.addComponent<Recorder>("a");
    bool spawned = false;
    a.atUpdate = [&] {
        // Without this guard each later frame would spawn another B, and the second expectation
        // would hold extra create and enable calls.
        if (spawned) return;
        spawned = true;
        rt.createObject("B").addComponent<Recorder>("b");
    };
    rt.stepFrames(1);
    // B is created and enabled inside A's update, at once, but gets no start, update or late call
    // in this frame.
    EXPECT_EQ(take(),
              (Calls{"a:create", "a:enable", "a:start", "a:update", "b:create", "b:enable", "a:late"}));
    rt.stepFrames(1);
    // Pending starts run before any update, so b:start precedes a:update although A is the older
    // object.
    EXPECT_EQ(take(), (Calls{"b:start", "a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(LifecycleTest, InactiveParentHoldsBackCreationUntilActivated) {
    SceneObject& parent = rt.createObject("P");
    parent.setActive(false);
    SceneObject& child = parent.createChild("C");
    child.addComponent<Recorder>("c");
    // Stepping frames shows that time alone does not create the component; only the activation
    // below does, and it needs no frame.
    rt.stepFrames(2);
    EXPECT_EQ(take(), Calls{});
    parent.setActive(true);
    EXPECT_EQ(take(), (Calls{"c:create", "c:enable"}));
    parent.setActive(false);
    EXPECT_EQ(take(), (Calls{"c:disable"}));
    // The child's own flag was never touched; it is off only because its parent is.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
    SceneObject& o = rt.createObject("A");
    // Built by hand so that it can be disabled before it is attached. addComponent on an active
    // object would run create and enable straight away.
    auto owned = std::make_unique<Recorder>("a");
    owned->setEnabled(false);
    // Taken before the move: ownership passes to the object, but the component itself stays at the
    // same address.
    Recorder& a = *owned;
    o.attachComponent(std::move(owned));
    rt.stepFrames(1);
    EXPECT_EQ(take(), (Calls{"a:create"}));
    a.setEnabled(true);
    rt.stepFrames(1);
    EXPECT_EQ(take(), (Calls{"a:enable", "a:start", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, DisablingALaterComponentDuringUpdateSkipsIt) {
    SceneObject& o = rt.createObject("A");
    auto& a = o.addComponent<Recorder>("a");
    auto& b = o.addComponent<Recorder>("b");
    rt.stepFrames(1);
    take();
    a.atUpdate = [&] { b.setEnabled(false); };
    rt.stepFrames(1);
    // b:disable appears inside A's update because disabling takes effect at once. The case relies
    // on a being added first, so that its update runs before b's turn.
    EXPECT_EQ(take(), (Calls{"a:update", "b:disable", "a:late"}));
}

TEST_F(LifecycleTest, DestroyDuringAHookIsDeferredToTheFrameEnd) {
    SceneObject& o = rt.createObject("A");
    auto& a = o.addComponent<Recorder>("a");
    SceneObject& child = o.createChild("C");
    child.addComponent<Recorder>("c");
    rt.stepFrames(1);
    take();
    a.atUpdate = [&] { o.destroy(); };
    Weak<SceneObject> weakObject(&o);
    Weak<Recorder> weakChildComponent(child.getComponent<Recorder>());
    rt.stepFrames(1);
    // The doomed parent and its child both finish the frame. Then all disables run before the
    // first destroy, parent before child in both passes.
    EXPECT_EQ(take(), (Calls{"a:update", "c:update", "a:late", "c:late", "a:disable", "c:disable",
                             "a:destroy", "c:destroy"}));
    // Weak references read as empty once their target is gone, the child's component included,
    // though destroy() was called on the parent alone.
    EXPECT_FALSE(weakObject);
    EXPECT_FALSE(weakChildComponent);
    EXPECT_EQ(weakObject.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentThenItsChildInOneFrameEndsEachOnce) {
    SceneObject& parent = rt.createObject("P");
    SceneObject& child = parent.createChild("C");
    child.addComponent<Recorder>("c");
    rt.stepFrames(1);
    take();
    parent.destroy();
    // The child is already due to go with its parent, so this second request must not give it a
    // second disable and destroy.
    child.destroy();
    rt.stepFrames(1);
    EXPECT_EQ(take(), (Calls{"c:update", "c:late", "c:disable", "c:destroy"}));
    EXPECT_EQ(rt.activeScene()->rootCount(), 0);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    SceneObject& o = rt.createObject("A");
    auto& a = o.addComponent<Recorder>("a");
    o.addComponent<Recorder>("b");
    rt.stepFrames(1);
    take();
    a.destroy();
    rt.stepFrames(1);
    // A destroyed component also finishes its frame, and its sibling b gets neither disable nor
    // destroy.
    EXPECT_EQ(take(), (Calls{"a:update", "b:update", "a:late", "b:late", "a:disable", "a:destroy"}));
    EXPECT_EQ(o.componentCount(), 1);
}

TEST_F(LifecycleTest, DeactivatingItselfInCreateSkipsEnable) {
    SceneObject& o = rt.createObject("A");
    // Switched off first so that create is held back until atCreate has been set.
    o.setActive(false);
    auto& a = o.addComponent<Recorder>("a");
    a.atCreate = [&] { o.setActive(false); };
    o.setActive(true);
    EXPECT_EQ(take(), (Calls{"a:create"}));
    // Create has already run and does not repeat, so the second activation brings just the enable
    // that was skipped.
    o.setActive(true);
    EXPECT_EQ(take(), (Calls{"a:enable"}));
}

TEST_F(LifecycleTest, ReparentingIntoAnInactiveParentDisables) {
    SceneObject& inactive = rt.createObject("Off");
    inactive.setActive(false);
    SceneObject& o = rt.createObject("A");
    o.addComponent<Recorder>("a");
    take();
    o.transform().setParent(&inactive.transform());
    EXPECT_EQ(take(), (Calls{"a:disable"}));
    EXPECT_EQ(o.path(), "Off/A");
}

// Moved out of a switched-off parent into a live one, keeping its place in the world: it wakes
// where it stands, not at its old local offset from the new parent.
TEST_F(LifecycleTest, ReparentingOutOfAnInactiveParentWakesItWhereItStands) {
    SceneObject& off = rt.createObject("Off");
    off.setActive(false);
    off.transform().setLocalPosition({2, 0, 0});
    SceneObject& o = off.createChild("A");
    // In the world this is (2, 0, 0) + (10, 0.25, -8) = (12, 0.25, -8).
    o.transform().setLocalPosition({10, 0.25f, -8});
    Vec3 seenAtCreate;
    o.addComponent<Recorder>("a").atCreate = [&] { seenAtCreate = o.transform().position(); };
    SceneObject& live = rt.createObject("Live");
    live.transform().setLocalPosition({12, 0, -8});
    // The true keeps the world position, so the local one becomes (0, 0.25, 0) under the new
    // parent. Keeping the old local offset would put the object at (22, 0.25, -16). The new pose
    // must be in place before the wake-up, as the create hook reads it.
    o.transform().setParent(&live.transform(), true);
    EXPECT_EQ(take(), (Calls{"a:create", "a:enable"}));
    EXPECT_EQ(seenAtCreate, (Vec3{12, 0.25f, -8}));
}

TEST_F(LifecycleTest, SceneIsBuiltQuietlyAndGoesLiveInSceneOrder) {
    Scene& scene = rt.createScene("Held");
    SceneObject& first = scene.createRoot("First");
    first.addComponent<Recorder>("1");
    first.createChild("Child").addComponent<Recorder>("1.1");
    scene.createRoot("Second").addComponent<Recorder>("2");
    EXPECT_EQ(take(), Calls{});
    scene.goLive();
    EXPECT_EQ(take(), (Calls{"1:create", "1:enable", "1.1:create", "1.1:enable", "2:create", "2:enable"}));
    rt.destroyScene(scene);
    // Roots go in the reverse of scene order. Within a root the whole subtree is disabled before
    // any of it is destroyed, parent first.
    EXPECT_EQ(take(),
              (Calls{"2:disable", "2:destroy", "1:disable", "1.1:disable", "1:destroy", "1.1:destroy"}));
}

TEST_F(LifecycleTest, LookUpsFindSameObjectAncestorAndDescendants) {
    SceneObject& root = rt.createObject("Root");
    auto& top = root.addComponent<Recorder>("top");
    SceneObject& mid = root.createChild("Mid");
    SceneObject& leaf = mid.createChild("Leaf");
    auto& deep = leaf.addComponent<Recorder>("deep");
    EXPECT_EQ(leaf.getComponentInParent<Recorder>(), &deep);
    // The search upwards starts at the object itself, so leaf finds its own component, while mid
    // has none and gets the root's.
    EXPECT_EQ(mid.getComponentInParent<Recorder>(), &top);
    EXPECT_EQ(mid.getComponentInChildren<Recorder>(), &deep);
    leaf.setActive(false);
    // Inactive objects are skipped unless the caller passes true.
    EXPECT_EQ(mid.getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid.getComponentInChildren<Recorder>(true), &deep);
    std::vector<Recorder*> all;
    rt.findComponents(all, true);
    EXPECT_EQ(all, (std::vector<Recorder*>{&top, &deep}));
}

}  // namespace
