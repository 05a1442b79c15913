/*
 * Carries a jar through a live scene with a simulated finger and checks what happens when it is
 * held over, pulled off or dropped into a bin. The fixture builds camera, floor, sounds, smoke and
 * bin first. Each test then calls makeJar, which fills the shared pointers that press,
 * carriedOverBin and the checks read, so nothing may use them earlier. Reading the started sounds
 * also empties their log, so a sound check covers only what began since the previous one. The last
 * two tests need no finger: one disposes of a cluster member directly, the other loads a bin and a
 * litter piece from scene text and calls the bin's drag methods itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "game/interactables/hide_on_dispose.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_cluster.h"
#include "game/interactables/interactable_disposable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/interactables/trash.h"
#include "interactable_world.h"

using namespace engine;
using namespace interactabletest;

namespace {

// Counts the times its object was thrown away.
class DisposeListener : public Component, public IDisposeEvents {
    SUNNY_COMPONENT(DisposeListener)
  public:
    // Counts instead of setting a flag, so that a second notice for one disposal would fail the
    // checks for exactly 1.
    void OnDispose() override { ++heard; }
    int heard = 0;
};

// A camera over a floor, a bin on the receiver layer straight ahead, and a jar between them
// that the pointer can carry over the bin and sideways off it.
class DisposalTest : public InteractableWorld {
  protected:
    DisposalTest() : InteractableWorld({.soundKit = true, .smoke = SmokePool::StillPuff}) {
        sceneSound->openMetalicBin = makeClip("openMetal");
        sceneSound->closeMetalicBin = makeClip("closeMetal");
        sceneSound->openPlasticBin = makeClip("openPlastic");
        sceneSound->closePlasticBin = makeClip("closePlastic");

        // The box is 30 high but only 1.5 wide: lifting the jar keeps it over the bin, while a
        // sideways move soon leaves it.
        SceneObject& binObject = makeReceiverObject(rt, "Bin", {0, 1, -4}, {1.5f, 30, 0.2f});
        lid = &binObject.createChild("Lid");
        bin = &binObject.addComponent<Trash>();
        bin->binTop = lid;
        bin->binTopOpenRotation = {60, 0, 0};
    }

    // The jar's parts go on before the hub, as a scene's do.
    void makeJar(bool disposable, bool respawns = true, bool hides = false) {
        // The callback runs while the jar is still switched off and its Interactable is not yet
        // added, but after its View child exists.
        interactable = &makeInteractable(rt, "Jar", {0, 0.5f, -7.5f}, [&](SceneObject& jar) {
            // The tilt gives the picture a rotation of its own, so the respawn test can see that
            // it survives shrinking and regrowing.
            jar.findChild("View")->transform().setLocalEulerAngles({0, 0, 10});
            // Without the disposable part, dispose and listener stay null, so tests that call
            // makeJar(false) must not touch them.
            if (!disposable) return;
            dispose = &jar.addComponent<InteractableDisposable>();
            dispose->RespawnAfterDispose = respawns;
            listener = &jar.addComponent<DisposeListener>();
            if (hides) jar.addComponent<HideOnDispose>();
            jar.createChild("Label").addComponent<HideOnDispose>();  // not on the object: never told
        });
        drag = interactable->dragAndDrop();
        rt.stepFrames(30);  // settle on the floor
        // The result is dropped on purpose: the call empties the log, so tests hear only what
        // their own gesture starts.
        startedSoundLabels();
    }

    // Aims at where the jar is now, not where it was created, because it has settled on the floor
    // since.
    void press() { finger.press(onScreen(interactable->transform().position())); }
    // Looks the bin up among the receivers the drag currently holds. Tests assert this first, so
    // that a lid that stays shut cannot be explained by a jar that missed the bin.
    bool carriedOverBin() const {
        for (IDragAndDropEvents* r : receiversUnder(*drag))
            if (r == bin) return true;
        return false;
    }

    // Angles are read as 0 to 360, so a lid 5 degrees past closed gives 355, not -5.
    float lidAngle() const { return lid->transform().localEulerAngles().x; }

    SceneObject* lid = nullptr;
    Trash* bin = nullptr;
    InteractableDragAndDrop* drag = nullptr;
    InteractableDisposable* dispose = nullptr;
    DisposeListener* listener = nullptr;
    Interactable* interactable = nullptr;
};

// One bin material with the sound labels expected for it. The labels are the names of the
// SceneSound fields, not the names given to makeClip.
struct BinSounds {
    bool isMetalic;
    const char* open;
    const char* close;
};

class BinSoundTest : public DisposalTest, public ::testing::WithParamInterface<BinSounds> {};

TEST_P(BinSoundTest, CarriedOverAndAwayTheLidOpensThenSwingsShutWithTheBinsOwnSounds) {
    const BinSounds& c = GetParam();
    bin->isMetalic = c.isMetalic;
    makeJar(true);
    press();
    // Six moves of 20 pixels lift the jar 120 pixels, one frame per move.
    finger.moveBy(6, {0, 20});
    ASSERT_TRUE(carriedOverBin());
    rt.stepFrames(15);
    EXPECT_TRUE(bin->IsTrashOpen());
    EXPECT_NEAR(lidAngle(), 60, 0.01f);
    // The whole list must match, so an opening sound repeated on each frame over the bin would
    // fail here.
    EXPECT_EQ(startedSoundLabels(), std::vector<std::string>{c.open});

    finger.moveBy(12, {40, 0});  // off to the side
    ASSERT_FALSE(carriedOverBin());
    EXPECT_FALSE(bin->IsTrashOpen());
    // The open sound was taken out of the log by the check above, so only the close sound remains.
    // It is due as soon as the jar leaves, while the lid is still swinging.
    EXPECT_EQ(startedSoundLabels(), std::vector<std::string>{c.close});
    // An elastic swing: the lid passes its closed angle before it settles there.
    bool swungPast = false;
    for (int frame = 0; frame < 90; ++frame) {
        // Sampled after every frame, because the lid may be past its closed angle only briefly.
        rt.stepFrames(1);
        swungPast = swungPast || lidAngle() > 180;
    }
    EXPECT_TRUE(swungPast);
    // Measures the distance to closed from either side: 359.995 gives min(359.995, 0.005), which
    // is 0.005 and passes.
    EXPECT_NEAR(std::min(lidAngle(), 360 - lidAngle()), 0, 0.01f);
    finger.release();
    EXPECT_TRUE(interactable->object().activeSelf());
    EXPECT_FALSE(interactable->isBusy);
}

// The name function makes the two cases show up as Metal and Plastic instead of by index.
INSTANTIATE_TEST_SUITE_P(Materials, BinSoundTest,
                         ::testing::Values(BinSounds{true, "openMetalicBin", "closeMetalicBin"},
                                           BinSounds{false, "openPlasticBin", "closePlasticBin"}),
                         [](const auto& info) {
                             return std::string(info.param.isMetalic ? "Metal" : "Plastic");
                         });

TEST_F(DisposalTest, WhatCannotBeThrownAwayNeitherOpensTheLidNorGoesIn) {
    makeJar(false);
    press();
    finger.moveBy(8, {0, 20});
    // Proves the jar really is over the bin, so the shut lid below is a refusal and not a miss.
    ASSERT_TRUE(carriedOverBin());
    rt.stepFrames(10);
    EXPECT_FALSE(bin->IsTrashOpen());
    EXPECT_NEAR(lidAngle(), 0, 0.01f);
    finger.release();
    EXPECT_TRUE(interactable->object().activeSelf());
    EXPECT_FALSE(interactable->isBusy);
    // Covers the whole gesture, since the log was last emptied in makeJar.
    EXPECT_TRUE(startedSoundLabels().empty());
}

TEST_F(DisposalTest, DroppedInItVanishesInSmokeAndGrowsBackAtItsStart) {
    makeJar(true);
    // Read before the press, as the place the respawn has to return to.
    const Vec3 home = drag->GetInitialPosition();
    press();
    finger.moveBy(8, {0, 20});
    ASSERT_TRUE(carriedOverBin());
    rt.stepFrames(5);
    // Taken before the release, so the later check compares against the drop point and not a
    // position reached afterwards.
    const Vec3 dropped = interactable->transform().position();
    finger.release();

    // The lid closes first, with its sound, and the puff rises above the bin.
    EXPECT_EQ(startedSoundLabels(), (std::vector<std::string>{"openPlasticBin", "closePlasticBin"}));
    EXPECT_FALSE(bin->IsTrashOpen());
    EXPECT_TRUE(puff->isPlaying());
    Vec2 binOnScreen = onScreen(bin->transform().position());
    Vec2 puffOnScreen = onScreen(puff->transform().position());
    EXPECT_NEAR(puffOnScreen.x, binOnScreen.x, 0.5f);
    // The offset is measured in screen pixels, so both positions are projected before they are
    // compared.
    EXPECT_NEAR(puffOnScreen.y, binOnScreen.y + 100, 0.5f);
    EXPECT_EQ(listener->heard, 1);

    // Frozen where it was dropped while its picture shrinks away.
    SceneObject& view = *interactable->view();
    EXPECT_TRUE(interactable->object().activeSelf());
    EXPECT_TRUE(interactable->isBusy);
    // A kinematic body does not fall and a trigger does not push others, which keeps the shrinking
    // jar in place and out of the way.
    EXPECT_TRUE(interactable->rigidbody()->isKinematic);
    EXPECT_TRUE(interactable->surfaceCollider()->isTrigger);
    rt.stepFrames(6);
    EXPECT_NEAR(distance(interactable->transform().position(), dropped), 0, 0.05f);
    EXPECT_LT(view.transform().localScale().x, 0.9f);

    // At home, the picture hidden as a small sprout until its growth starts.
    int frames = 0;
    while (distance(interactable->transform().position(), home) > 1e-4f && frames++ < 30) rt.stepFrames(1);
    // Reaching home ends the loop before frames is raised again, so 29 steps at most pass. On a
    // timeout the last test reads 30 and leaves 31, which fails here.
    ASSERT_LT(frames, 30);
    EXPECT_FALSE(view.activeSelf());
    EXPECT_EQ(view.transform().localScale(), (Vec3{0.4f, 0.8f, 0.4f}));
    // Still the 10 degrees set in makeJar.
    EXPECT_NEAR(view.transform().localEulerAngles().z, 10, 0.01f);

    // Busy the whole way: a new gesture is refused until it has grown back.
    press();
    finger.moveBy(6, {0, 20});
    EXPECT_FALSE(drag->IsDragging);
    finger.release();

    rt.stepSeconds(1.05);
    EXPECT_TRUE(view.activeSelf());
    // Compared exactly: growth has to end on full scale, not merely near it.
    EXPECT_EQ(view.transform().localScale(), Vec3::one());
    EXPECT_FALSE(interactable->isBusy);
    EXPECT_FALSE(interactable->rigidbody()->isKinematic);
    EXPECT_TRUE(interactable->rigidbody()->useGravity);
    EXPECT_FALSE(interactable->surfaceCollider()->isTrigger);
    rt.stepSeconds(1);  // it settles on the floor below its start, at rest
    Vec3 rest = interactable->transform().position();
    // Only x and z are compared with home, because the jar falls from its start height to the
    // floor.
    EXPECT_NEAR(rest.x, home.x, 0.05f);
    EXPECT_NEAR(rest.z, home.z, 0.05f);
    EXPECT_NEAR(interactable->rigidbody()->velocity().length(), 0, 0.05f);
}

TEST_F(DisposalTest, WithoutRespawnItIsGoneForGood) {
    makeJar(true, false);
    press();
    finger.moveBy(8, {0, 20});
    finger.release();
    // Checked right after the release: with no respawn to wait for, the object is switched off at
    // once and stays busy.
    EXPECT_FALSE(interactable->object().activeSelf());
    EXPECT_TRUE(interactable->isBusy);
    EXPECT_EQ(listener->heard, 1);
    // Longer than the wait the respawn test needs, so a late return would be caught by the check
    // below.
    rt.stepSeconds(2);
    EXPECT_FALSE(interactable->object().activeSelf());
}

TEST_F(DisposalTest, HideOnDisposeKeepsItOutOfSightUntilItGrowsBack) {
    makeJar(true, true, true);
    // Called directly, without a bin or a gesture, so only the jar's own parts take part.
    dispose->Dispose();
    EXPECT_FALSE(interactable->object().activeSelf());
    // activeSelf is the label's own flag, so it stays true although its parent is now switched
    // off.
    EXPECT_TRUE(interactable->object().findChild("Label")->activeSelf());
    EXPECT_EQ(listener->heard, 1);
    rt.stepSeconds(0.25);  // the respawn brings it back at its start
    EXPECT_TRUE(interactable->object().activeSelf());
}

// Runs once with HideAfterCollected off and once on. In both runs the plate must end up free, not
// busy and not kinematic, with its listener told once; only its visibility differs.
TEST(DisposableClusterTest, AClusterMemberGoesBackInsteadOfDyingAndHidesWhenAsked) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide);
        Runtime rt;
        SceneObject& plate = rt.createObject("Plate");
        plate.setActive(false);
        // There is no floor in this world, so gravity would make the plate fall.
        plate.addComponent<RigidBody>().useGravity = false;
        plate.createChild("SurfaceCollider").addComponent<BoxCollider>();
        plate.createChild("View");
        plate.addComponent<InteractableCluster>().HideAfterCollected = hide;
        auto& disposable = plate.addComponent<InteractableDisposable>();
        auto& listener = plate.addComponent<DisposeListener>();
        auto& interactable = plate.addComponent<Interactable>();
        plate.setActive(true);
        rt.stepFrames(1);

        disposable.Dispose();
        EXPECT_EQ(plate.activeSelf(), !hide);
        EXPECT_FALSE(interactable.isBusy);
        EXPECT_FALSE(interactable.rigidbody()->isKinematic);
        EXPECT_EQ(listener.heard, 1);
        rt.stepSeconds(0.3);
        // Full scale after the wait shows that no shrinking was left running on the picture.
        EXPECT_EQ(interactable.view()->transform().localScale(), Vec3::one());
    }
}

// The bin's lid is given as a path and its rotation as a list, so loading has to resolve both.
// Layer 13 is the one the shared receiver builder uses.
constexpr const char* kBinScene = R"({
  "objects": [
    { "name": "Bin", "layer": 13,
      "components": [ { "type": "Trash",
                        "fields": { "binTop": "Bin/Lid", "binTopOpenRotation": [70, 0, 0], "isMetalic": true } } ],
      "children": [ { "name": "Lid" } ] },
    { "name": "Litter",
      "components": [ { "type": "RigidBody" },
                      { "type": "InteractableDisposable", "fields": { "RespawnAfterDispose": false } },
                      { "type": "Garbage" },
                      { "type": "HideOnDispose" },
                      { "type": "Interactable" } ],
      "children": [ { "name": "View" },
                    { "name": "SurfaceCollider", "components": [ { "type": "BoxCollider" } ] } ] }
  ]
})";

TEST(DisposalSceneTest, ABinAndALitterPieceLoadFromAScene) {
    Runtime rt;
    Scene* scene = loadLiveScene(rt, "Street", kBinScene, "bin.scene");
    // The loader has already reported what went wrong; stopping here avoids using a null scene.
    ASSERT_NE(scene, nullptr);
    rt.stepFrames(1);
    Trash& bin = *scene->findByPath("Bin")->getComponent<Trash>();
    Interactable& litter = *scene->findByPath("Litter")->getComponent<Interactable>();
    EXPECT_TRUE(bin.isMetalic);
    // The bin's drag methods are called by hand, because this scene has no camera and the litter
    // no touch detector.
    bin.OnDraggingOver(litter);
    rt.stepSeconds(0.25);
    EXPECT_NEAR(bin.binTop->transform().localEulerAngles().x, 70, 0.01f);
    // True means the bin took the piece, which then stays hidden because its respawn is turned
    // off.
    EXPECT_TRUE(bin.OnDragEndedOverThis(litter));
    EXPECT_FALSE(litter.object().activeSelf());
}

}  // namespace
