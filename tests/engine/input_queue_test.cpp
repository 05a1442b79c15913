/*
 * Checks when queued input becomes visible to components. Events pushed from outside wait in Input
 * until the next frame takes them, pointer handlers then run before onUpdate, and a key counts as
 * pressed for that one frame. A watcher component samples the state from onUpdate, so each watched
 * frame adds one entry to the list compared at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/input/input.h"

using namespace engine;

namespace {

// Looks at the input every frame from onUpdate, after the pointer stage.
class FrameWatcher : public Component {
    SUNNY_COMPONENT(FrameWatcher)
  public:
    std::function<void()> atUpdate;

  protected:
    void onUpdate() override {
        if (atUpdate) atUpdate();
    }
};

class Presses : public Component, public IPointerDownHandler {
    SUNNY_COMPONENT(Presses)
  public:
    int count = 0;
    void onPointerDown(PointerEventData&) override { ++count; }
};

TEST(InputQueueTest, EventsPushedBetweenFramesAreDispatchedEarlyInTheNextFrame) {
    Runtime rt;
    SceneObject& camera = rt.createObject("Camera");
    camera.transform().setPosition({0, 0, -10});
    camera.addComponent<Camera>();
    camera.addComponent<TouchRaycaster>();
    SceneObject& box = rt.createObject("Box");
    box.addComponent<BoxCollider2D>().size = {50, 50};
    auto& presses = box.addComponent<Presses>();
    auto& watcher = rt.createObject("Watcher").addComponent<FrameWatcher>();
    Input& input = rt.service<Input>();
    // Runs with the watcher's callback still empty, so this frame leaves no entry.
    rt.stepFrames(1);

    std::vector<int> seenInUpdate;
    watcher.atUpdate = [&] {
        seenInUpdate.push_back(presses.count);
        // True once, in the first watched frame, after its pointer events have gone out; this
        // press is therefore dispatched in the second.
        if (presses.count == 1 && seenInUpdate.size() == 1) input.pointerDown(1, {900, 500});  // mid-frame
    };
    input.pointerDown(0, {960, 540});
    EXPECT_EQ(presses.count, 0);
    rt.stepFrames(1);
    EXPECT_EQ(input.framePointerEvents().size(), 1u);
    rt.stepFrames(1);
    // Dispatched before onUpdate of its frame; the one pushed during a frame waits for the next.
    EXPECT_EQ(seenInUpdate, (std::vector<int>{1, 2}));
}

TEST(InputQueueTest, KeyPressIsSeenForExactlyOneFrame) {
    Runtime rt;
    Input& input = rt.service<Input>();
    auto& watcher = rt.createObject("Watcher").addComponent<FrameWatcher>();
    std::vector<bool> seen;
    watcher.atUpdate = [&] { seen.push_back(input.wasPressedThisFrame(Key::Back)); };
    rt.stepFrames(1);
    input.keyDown(Key::Back);
    EXPECT_FALSE(input.wasPressedThisFrame(Key::Back));  // not before its frame takes it
    // No key up is sent: the press lapses by itself in the second of these frames.
    rt.stepFrames(2);
    input.keyDown(Key::Back);
    // Two downs in one frame still read as one press.
    input.keyDown(Key::Back);
    rt.stepFrames(1);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
}

}  // namespace
