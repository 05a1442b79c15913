/*
 * Builds the small worlds the interactable tests run in, drives them with a simulated finger and
 * reads back the sounds they start. Composite objects are put together switched off where a
 * component needs its children or fields ready before it wakes. Finger methods post one pointer
 * event and then step a frame, so the game has handled each event before the next. The two sound
 * readers share one log that empties as it is read, so a sound seen by one is not seen again by
 * the other.
 */
#include "interactable_world.h"

#include <optional>

#include "engine/input/input.h"
#include "game/core/game_manager.h"
#include "game/core/sound_kit.h"
#include "game/interactables/between_interactables_trigger.h"
#include "game/interactables/drag_and_drop_from_cluster.h"
#include "game/interactables/interactable_drag_and_drop.h"

using namespace engine;

namespace interactabletest {

namespace {

// Carried objects look for receivers on this layer only.
constexpr int kReceiverLayer = 13;

}  // namespace

std::shared_ptr<const AudioClip> makeClip(const char* name, float seconds) {
    constexpr int kRate = 44100;
    // Adding a half before the cast rounds to the nearest sample instead of cutting off: 0.5
    // seconds gives 22050.5 and so 22050 samples.
    const auto samples = static_cast<size_t>(seconds * kRate + 0.5f);
    return AudioClip::fromSamples(name, std::vector<float>(samples, 0.1f), 1, kRate);
}

// The prefix is stored before the sink is added, so the first message already has something to be
// compared with.
ErrorCapture::ErrorCapture(std::string prefix) : m_prefix(std::move(prefix)) {
    log::addSink(*this);
}

// Takes the sink off the log before the object dies; otherwise the log would go on writing to it.
ErrorCapture::~ErrorCapture() {
    log::removeSink(*this);
}

void ErrorCapture::write(log::Level level, std::string_view text) {
    // An empty prefix matches every error, since any text starts with it.
    if (level == log::Level::Error && text.starts_with(m_prefix)) lines.emplace_back(text);
}

// With an object the new one becomes its child; without one it is created directly in the runtime.
SceneObject& Parent::create(const std::string& name) const {
    return m_object ? m_object->createChild(name) : m_runtime->createObject(name);
}

// The order matters: children first, then the caller's parts, then the Interactable, and only then
// the switch to active. The Interactable looks its children up by name, so they must exist before
// it is added, and parts can still change them unseen.
Interactable& makeInteractable(Parent parent, const std::string& name, Vec3 at, const AddParts& parts,
                               const InteractableShape& shape) {
    SceneObject& root = parent.create(name);
    root.setActive(false);
    // The two differ only under a parent that is itself moved, turned or scaled.
    if (shape.worldPosition)
        root.transform().setPosition(at);
    else
        root.transform().setLocalPosition(at);
    root.addComponent<RigidBody>();
    SceneObject& surface = root.createChild("SurfaceCollider");
    surface.setLayer(shape.surfaceLayer);
    surface.addComponent<BoxCollider>().size = shape.bodySize;
    root.createChild("BetweenInteractablesCollider").addComponent<BoxCollider>().size = shape.bodySize;
    // With None the child is left out altogether, so the object has no overlap flag to ask for.
    if (shape.trigger != OverlapTrigger::None) {
        SceneObject& overlap = root.createChild("BetweenInteractablesTrigger");
        if (shape.trigger == OverlapTrigger::Box)
            overlap.addComponent<BoxCollider>().isTrigger = true;
        else
            overlap.addComponent<SphereCollider>().isTrigger = true;
        overlap.addComponent<BetweenInteractablesTrigger>();
    }
    root.createChild("View");
    SceneObject& touch = root.createChild("TouchDetector");
    touch.addComponent<BoxCollider2D>().size = shape.touchSize;
    if (shape.draggable) touch.addComponent<InteractableDragAndDrop>();
    if (parts) parts(root);
    Interactable& interactable = root.addComponent<Interactable>();
    // With switchOn off, the caller gets the object still inactive and has to activate it.
    if (shape.switchOn) root.setActive(true);
    return interactable;
}

SceneObject& makeReceiverObject(Parent parent, const std::string& name, Vec3 at, Vec3 boxSize, bool trigger) {
    SceneObject& receiver = parent.create(name);
    // On another layer a carried object would pass over it without noticing.
    receiver.setLayer(kReceiverLayer);
    receiver.transform().setLocalPosition(at);
    auto& box = receiver.addComponent<BoxCollider>();
    box.size = boxSize;
    box.isTrigger = trigger;
    return receiver;
}

// The pile is returned still switched off, so the caller can add members or change fields, and
// must then activate it.
ReceiverCluster& makePile(Parent parent, const std::string& name, Vec3 at, int slots) {
    SceneObject& root = parent.create(name);
    root.setActive(false);
    root.transform().setLocalPosition(at);
    auto& pile = root.addComponent<ReceiverCluster>();
    pile.ClusterGroup = &root.createChild("Group");
    pile.MaxClusterMembers = slots;
    pile.SeparationBetweenMembersInX = 1;
    SceneObject& area = root.createChild("TouchArea");
    // Moved toward negative z, the side where the shared camera stands.
    area.transform().setLocalPosition({0, 0, -0.6f});
    area.addComponent<BoxCollider2D>().size = {4, 2};
    area.addComponent<DragAndDropFromCluster>().Cluster = &pile;
    return pile;
}

// Returns a live scene or null. Bad text gives one test failure, and each build problem gives its
// own. These failures do not stop the calling test, so it must check the pointer. A scene with
// problems never goes live.
Scene* loadLiveScene(Runtime& rt, const char* sceneName, std::string_view text, const std::string& file) {
    std::string error;
    std::optional<JsonValue> document = parseJson(text, file, error);
    if (!document) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    Scene& scene = rt.createScene(sceneName);
    std::vector<std::string> problems = buildScene(scene, *document, file);
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
    if (!problems.empty()) return nullptr;
    scene.goLive();
    return &scene;
}

// Remembers the position, so that later relative moves start from it.
void Finger::press(Vec2 at) {
    m_at = at;
    m_runtime.service<Input>().pointerDown(m_pointerId, m_at);
    m_runtime.stepFrames(1);
}

void Finger::moveTo(Vec2 at) {
    m_at = at;
    m_runtime.service<Input>().pointerMove(m_pointerId, m_at);
    m_runtime.stepFrames(1);
}

void Finger::moveBy(int moves, Vec2 step) {
    // Each move has its own frame, so 6 moves of 20 pixels travel 120 pixels over 6 frames. Zero
    // moves do nothing.
    for (int i = 0; i < moves; ++i) moveTo(m_at + step);
}

void Finger::releaseAt(Vec2 at) {
    m_at = at;
    m_runtime.service<Input>().pointerUp(m_pointerId, m_at);
    m_runtime.stepFrames(1);
}

// Keeps the order of the drag's own list and returns a copy taken at this moment, which later
// frames do not update.
std::vector<IDragAndDropEvents*> receiversUnder(const InteractableDragAndDrop& drag) {
    std::vector<IDragAndDropEvents*> events;
    for (const InteractableDragAndDrop::ReceiverUnder& receiver : drag.receivers())
        events.push_back(receiver.events);
    return events;
}

// No move comes between press and release, so this is a touch without a drag.
void Finger::tap(Vec2 at) {
    press(at);
    release();
}

void Finger::drag(Vec2 from, int moves, Vec2 step) {
    press(from);
    moveBy(moves, step);
    release();
}

namespace {

SceneSound& addSoundKit(Runtime& rt) {
    // Headless output lets the tests run on a machine without a sound device, and is chosen before
    // the sound objects are made.
    AudioSystem::setOutputOptions({.headless = true});
    SceneObject& managerObject = rt.createObject("GameManager");
    auto& manager = managerObject.addComponent<GameManager>();
    manager.soundKit = &managerObject.addComponent<NimbalooKit::SoundKit>();
    return rt.createObject("Sounds").addComponent<SceneSound>();
}

Camera& addCamera(Runtime& rt) {
    SceneObject& cam = rt.createObject("Camera");
    cam.transform().setLocalPosition({0, 2, -17.2f});
    auto& camera = cam.addComponent<Camera>();
    camera.isMain = true;
    cam.addComponent<TouchRaycaster>();
    return camera;
}

void addFloor(Runtime& rt) {
    SceneObject& floor = rt.createObject("Floor");
    floor.transform().setLocalPosition({0, -0.5f, 0});
    // One unit thick and centred at -0.5, so its top lies at height 0. It reaches 20 units each
    // way from the centre.
    floor.addComponent<BoxCollider>().size = {40, 1, 40};
}

// Built switched off so that a still puff does not play as it is made.
EffectsController& addSmokePool(Runtime& rt, SmokePool kind, ParticleSystem*& puff) {
    SceneObject& effectsObject = rt.createObject("Effects");
    effectsObject.setActive(false);
    auto& effects = effectsObject.addComponent<EffectsController>();
    SceneObject& dust = effectsObject.createChild("Dust");
    puff = &dust.createChild("Puff").addComponent<ParticleSystem>();
    if (kind == SmokePool::StillPuff) {
        // Only the still puff changes these settings; the other kind keeps the particle system's
        // defaults.
        puff->playOnEnable = false;
        puff->looping = false;
    }
    effects.DustParticles = &dust;
    effectsObject.setActive(true);
    return effects;
}

RoomController& addStreet(Runtime& rt, Room kind) {
    SceneObject& street = rt.createObject("Street");
    // Kept off until the room list is filled in, so the scene controller does not wake without its
    // rooms.
    street.setActive(false);
    SceneObject& shop = street.createChild("Shop");
    if (kind == Room::WithInteractablesGroup) shop.createChild("Interactables");
    auto& room = shop.addComponent<RoomController>();
    street.addComponent<SceneController>().outdoorRooms = {&room};
    street.setActive(true);
    return room;
}

}  // namespace

// Builds only the parts asked for, plus a camera and floor in every case. A test that uses
// sceneSound, effects, puff or room must have requested that part.
InteractableWorld::InteractableWorld(const WorldParts& parts) {
    if (parts.soundKit) sceneSound = &addSoundKit(rt);
    camera = &addCamera(rt);
    addFloor(rt);
    if (parts.smoke != SmokePool::None) effects = &addSmokePool(rt, parts.smoke, puff);
    if (parts.room != Room::None) room = &addStreet(rt, parts.room);
}

Vec2 InteractableWorld::onScreen(Vec3 world) const {
    Vec3 p = camera->worldToScreenPoint(world);
    // Drops the depth, since pointer events take only x and y.
    return {p.x, p.y};
}

std::vector<std::string> InteractableWorld::startedClipNames() {
    m_started.clear();
    // Draining removes what it returns, so a second call right after reports nothing. Tests use
    // this to discard sounds from their set-up.
    rt.service<AudioSystem>().drainStartedSounds(m_started);
    std::vector<std::string> names;
    for (const StartedSound& s : m_started) names.push_back(s.clipName);
    return names;
}

std::vector<std::string> InteractableWorld::startedSoundLabels() {
    AudioSystem& audio = rt.service<AudioSystem>();
    m_started.clear();
    audio.drainStartedSounds(m_started);
    std::vector<std::string> labels;
    // Asks the audio system for the label instead of the clip's own name: a clip made as
    // "openMetal" is expected as "openMetalicBin" by the bin tests.
    for (const StartedSound& s : m_started) labels.push_back(audio.labelsOf(s).clip);
    return labels;
}

}  // namespace interactabletest
