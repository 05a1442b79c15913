#pragma once

// The street the interactable tests play on, built in code: a main camera over a floor with
// optional sound kit, smoke pool and room; interactables made of the children the game's objects
// have; receivers on the receiver layer; and one finger to press, drag and tap with.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/camera/camera.h"
#include "engine/core/core.h"
#include "engine/log/log.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "game/core/effects_controller.h"
#include "game/core/scene_sound.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/interactables/receiver_cluster.h"
#include "game/town/scene_controller.h"

namespace interactabletest {

// A short steady tone named `name`, for the sound registry and the receivers.
std::shared_ptr<const engine::AudioClip> makeClip(const char* name, float seconds = 0.01f);

// Keeps the error lines logged while it lives, those starting with `prefix` when one is given.
class ErrorCapture : public engine::log::Sink {
  public:
    explicit ErrorCapture(std::string prefix = {});
    ~ErrorCapture() override;
    void write(engine::log::Level level, std::string_view text) override;
    std::vector<std::string> lines;

  private:
    std::string m_prefix;
};

// Where a new object goes: among the scene's roots or under another object.
class Parent {
  public:
    Parent(engine::Runtime& rt) : m_runtime(&rt) {}
    Parent(engine::SceneObject& object) : m_object(&object) {}
    engine::SceneObject& create(const std::string& name) const;

  private:
    engine::Runtime* m_runtime = nullptr;
    engine::SceneObject* m_object = nullptr;
};

enum class OverlapTrigger { None, Box, Sphere };

// The children's details; the defaults make a draggable half-metre box with no overlap trigger.
struct InteractableShape {
    engine::Vec3 bodySize{0.5f, 0.5f, 0.5f};  // the surface and between-interactables boxes
    engine::Vec2 touchSize{1, 1};
    OverlapTrigger trigger = OverlapTrigger::None;
    bool draggable = true;  // an InteractableDragAndDrop on the touch detector
    int surfaceLayer = 0;
    bool worldPosition = false;  // `at` is in the world, not under the parent
    bool switchOn = true;        // else it is left inactive, for the caller to finish first
};

// Adds the object's own parts; it runs after the children are made and before the hub, as
// a scene's parts come before the Interactable that finds them.
using AddParts = std::function<void(engine::SceneObject& root)>;

// An interactable with RigidBody root, "SurfaceCollider", "BetweenInteractablesCollider",
// optional "BetweenInteractablesTrigger", "View" and "TouchDetector", built inactive and then
// switched on unless the shape says otherwise.
Interactable& makeInteractable(Parent parent, const std::string& name, engine::Vec3 at,
                               const AddParts& parts = {}, const InteractableShape& shape = {});

// An object on the receiver layer (13) at `at` whose box a carried object's ray can hit.
engine::SceneObject& makeReceiverObject(Parent parent, const std::string& name, engine::Vec3 at,
                                        engine::Vec3 boxSize, bool trigger = false);

// A pile at `at`, left inactive for the caller to fill: members go under its "Group", slots one
// unit apart along x; a drag on its 4 x 2 "TouchArea", 0.6 in front of it, pulls one out.
ReceiverCluster& makePile(Parent parent, const std::string& name, engine::Vec3 at, int slots);

// Builds `text` into a new scene named `sceneName` and puts it live, failing the test on each
// problem; null when the text does not parse or the scene has problems.
engine::Scene* loadLiveScene(engine::Runtime& rt, const char* sceneName, std::string_view text,
                             const std::string& file);

// One finger on the screen; every event is followed by one frame.
class Finger {
  public:
    explicit Finger(engine::Runtime& rt, int pointerId = 0) : m_runtime(rt), m_pointerId(pointerId) {}
    void press(engine::Vec2 at);
    void moveTo(engine::Vec2 at);
    void moveBy(int moves, engine::Vec2 step);  // `moves` moves of `step` pixels each
    void release() { releaseAt(m_at); }
    void releaseAt(engine::Vec2 at);
    void tap(engine::Vec2 at);
    void drag(engine::Vec2 from, int moves, engine::Vec2 step);  // press, move, let go

  private:
    engine::Runtime& m_runtime;
    int m_pointerId;
    engine::Vec2 m_at;
};

// The receivers a carried object is over, nearest first.
std::vector<IDragAndDropEvents*> receiversUnder(const InteractableDragAndDrop& drag);

// A dust pool of one puff, which either waits to be shown or plays from the start, drawing
// random numbers every frame as a scene's looping puff does.
enum class SmokePool { None, StillPuff, PlayingPuff };
enum class Room { None, Bare, WithInteractablesGroup };

struct WorldParts {
    bool soundKit = false;  // a GameManager with its SoundKit and a SceneSound, audio headless
    SmokePool smoke = SmokePool::None;
    Room room = Room::None;  // a "Street" SceneController whose one outdoor room is "Shop"
};

// Built in this order: the sound kit, the main camera at (0, 2, -17.2) with its raycaster, a
// 40 m floor with its top at y 0, the smoke pool and the street. No frame is stepped.
class InteractableWorld : public ::testing::Test {
  protected:
    explicit InteractableWorld(const WorldParts& parts = {});

    engine::Vec2 onScreen(engine::Vec3 world) const;
    // The sounds started since the last call, by clip name or by the label the game gives them.
    std::vector<std::string> startedClipNames();
    std::vector<std::string> startedSoundLabels();

    engine::Runtime rt;
    engine::Camera* camera = nullptr;
    SceneSound* sceneSound = nullptr;
    EffectsController* effects = nullptr;
    engine::ParticleSystem* puff = nullptr;
    RoomController* room = nullptr;
    Finger finger{rt};

  private:
    std::vector<engine::StartedSound> m_started;
};

// How often `label` stands among the names of the sounds started.
inline int timesStarted(const std::vector<std::string>& labels, const std::string& label) {
    return static_cast<int>(std::count(labels.begin(), labels.end(), label));
}

// Degrees between an object's local rotation and the pose of the Euler `angles`.
inline float degreesFrom(const engine::SceneObject& o, engine::Vec3 angles) {
    return engine::angleBetween(o.transform().localRotation(), engine::Quat::euler(angles));
}

}  // namespace interactabletest
