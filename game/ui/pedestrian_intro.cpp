/*
 * Walks one passer-by along the street until the game's introduction begins. StartAnimation draws
 * a look, a direction and a short wait, then walk activates the figure and moves it from one end
 * to the other. At the end HidePedestrian switches it off and asks the introduction for the next
 * passer-by. Once the game state turns to Intro, a stop flag is set for good, and from then on
 * each path ends with the object destroyed instead of another round. All draws go through one
 * helper, which keeps them out of the game's own random sequence.
 */
#include "game/ui/pedestrian_intro.h"

#include <cmath>

#include "engine/animation/animation.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/core/location_messages.h"
#include "game/core/message_kit.h"
#include "game/ui/introduction.h"

using namespace engine;
using NimbalooKit::MessageKit;

namespace {
constexpr float kTurnSeconds = 0.5f;
constexpr float kWalkBackSeconds = 3;

// A missing group counts as empty.
int childCount(const Weak<SceneObject>& group) {
    return group ? group->childCount() : 0;
}

// Shows the child at `index` alone; an index past the end shows nothing in the group.
void showOnly(const Weak<SceneObject>& group, int index) {
    SceneObject* g = group.get();
    if (!g) return;
    // Every child is set, not just the chosen one, so whatever an earlier look had switched on
    // goes off.
    for (int i = 0; i < g->childCount(); ++i) g->child(i).setActive(i == index);
}
}  // namespace

// When the scene comes alive: the introduction switches the passers-by off before their first
// frame, and even one that never walks must go when the introduction starts.
void PedestrianIntro::onCreate() {
    // Without a game manager no state change arrives here, so the stop flag stays unset.
    if (GameManager* manager = GameManager::instance())
        manager->subscribe(*this, &PedestrianIntro::OnGameStateChanged);
    MessageKit<>::AddObserver(kMessageLocationChanged, this, &PedestrianIntro::OnLocationChanged);
}

// Uses the introduction's own generator; only a passer-by with no introduction falls back to the
// game's shared one.
Random& PedestrianIntro::draws() const {
    Introduction* intro = introduction.get();
    return intro ? intro->passersByRandom() : engine::random();
}

void PedestrianIntro::StartAnimation() {
    SetRandomLook();
    // 1 walks right and 0 walks left; the upper bound is left out of the draw.
    m_randomDir = draws().range(0, 2);
    // Also 0 or 1, here in seconds, so the walker sets off at once or after one second.
    const float delay = static_cast<float>(draws().range(0, 2));
    Weak<PedestrianIntro> self(this);
    // A second call before the wait is over replaces it, so only one walk is started.
    m_wait.kill(false);
    m_wait = tween::sequence()
                 .appendInterval(delay)
                 .appendCallback([self] {
                     // The wait may outlast the passer-by, so it holds it weakly.
                     if (!self) return;
                     if (self->m_randomDir == 1)
                         self->MoveRight();
                     else
                         self->MoveLeft();
                 })
                 .link(*this);
}

// The five numbers are drawn up front, whether or not the groups exist, so each look uses the same
// number of draws.
void PedestrianIntro::SetRandomLook() {
    const int a = draws().range(1, 5);
    const int b = draws().range(0, 6);
    // At least 1 as the bound, so an empty or missing group still gives a valid range; showOnly
    // then finds nothing to show.
    const int c = draws().range(0, std::max(1, childCount(eyesGroup)));
    const int d = draws().range(0, 4);
    const int e = draws().range(0, 5);
    // Hair children lie in blocks of four: a (1 to 4) picks the place in the block and b (0 to 5)
    // the block. With a = 3 and b = 2 the index is 2 + 8 = 10, and the highest is 23.
    showOnly(hairGroup, (a - 1) + 4 * b);
    showOnly(eyesGroup, c);
    // One number for all the clothing groups, so the pieces match. The legs below use it too.
    for (const Weak<SceneObject>* group : {&topGroup, &bottomGroup, &sleeveLGroup, &sleeveRGroup})
        showOnly(*group, e);
    // The leg groups are dressed only on a figure that has a beard group.
    if (beardGroup) {
        for (const Weak<SceneObject>* group : {&legUpLGroup, &legUpRGroup, &legDwLGroup, &legDwRGroup})
            showOnly(*group, e);
        // Shares a with the hair, so beard and hair take the same place in their blocks: a = 3 and
        // d = 1 give 2 + 4 = 6.
        showOnly(beardGroup, (a - 1) + 4 * d);
    }
}

void PedestrianIntro::MoveRight() {
    walk(leftEnd, rightEnd, -90);
}

void PedestrianIntro::MoveLeft() {
    walk(rightEnd, leftEnd, 90);
}

void PedestrianIntro::walk(Vec3 from, Vec3 to, float facing) {
    // HidePedestrian switches the object off after each walk, so it has to be switched on again
    // here.
    object().setActive(true);
    transform().setEulerAngles({0, facing, 0});
    transform().setPosition(from);
    if (Animator* animator = figure ? figure->getComponent<Animator>() : nullptr) animator->play("Walking");
    Weak<PedestrianIntro> self(this);
    m_walk.kill(false);
    // walkSeconds covers the whole way, so moving the ends apart makes the walker faster. Arriving
    // leads to HidePedestrian, which decides between another round and removal.
    m_walk = tween::move(transform(), to, walkSeconds).ease(Ease::Linear).onComplete([self] {
        if (self) self->HidePedestrian();
    });
}

void PedestrianIntro::HidePedestrian() {
    m_walk.kill(false);
    m_wait.kill(false);
    // Also catches tweens on the transform that have no handle here, such as the turn started
    // further down.
    tween::killAll(transform());
    // Before the introduction starts, the object is only switched off so that it can be used
    // again, and AnimPedestrian is told that the street is free.
    if (!m_stopPedestrian) {
        object().setActive(false);
        if (Introduction* intro = introduction.get()) intro->AnimPedestrian();
        return;
    }
    if (!walksRight()) {
        object().destroy();
        return;
    }
    // Sent off mid-walk: turns about and strolls back out of the picture.
    m_randomDir = 0;
    // 90 is the same facing MoveLeft uses.
    tween::rotate(transform(), {0, 90, 0}, kTurnSeconds);
    // Only x changes, so the walker keeps its height and its depth in the street.
    Vec3 away = transform().position();
    away.x = turnBackX;
    Weak<PedestrianIntro> self(this);
    // The delay equals the turn time, so it turns on the spot for 0.5 s, walks for 3 s and is
    // destroyed after 3.5 s in all.
    m_walk = tween::move(transform(), away, kWalkBackSeconds)
                 .delay(kTurnSeconds)
                 .ease(Ease::Linear)
                 .onComplete([self] {
                     if (self) self->object().destroy();
                 });
}

void PedestrianIntro::OnGameStateChanged() {
    GameManager* manager = GameManager::instance();
    // Acts on the first change to Intro only; later changes find the flag set and return.
    if (!manager || manager->gameState() != GameState::Intro || m_stopPedestrian) return;
    // A passer-by already walking is not halted here: the flag takes effect when HidePedestrian
    // next runs.
    m_stopPedestrian = true;
    // One still waiting to set off has nowhere to go.
    if (!object().activeSelf()) object().destroy();
}

void PedestrianIntro::OnLocationChanged() {
    // After the stop a change of location removes the walker at once, even halfway through its
    // stroll; before it, nothing happens.
    if (m_stopPedestrian) object().destroy();
}

// The figure is flat: it faces the camera whichever way the walker turns, mirrored to its way.
void PedestrianIntro::onLateUpdate() {
    SceneObject* f = figure.get();
    if (!f) return;
    // Sets the world rotation, which cancels the turn the figure inherits from the walker. Doing
    // it late in each frame also covers the frames of a turn in progress.
    f->transform().setRotation(Quat{});
    Vec3 s = f->transform().localScale();
    // The absolute value comes first so the sign does not flip from frame to frame: a scale of
    // -0.8 becomes 0.8 walking right and stays -0.8 walking left.
    s.x = std::abs(s.x) * (walksRight() ? 1.0f : -1.0f);
    f->transform().setLocalScale(s);
}

void PedestrianIntro::onDestroy() {
    // The observer was added with a plain pointer to this object, so it has to be taken off before
    // the object goes.
    MessageKit<>::RemoveObserver(kMessageLocationChanged, this, &PedestrianIntro::OnLocationChanged);
}

namespace {
const auto kPedestrianIntroFields = registerComponent<PedestrianIntro>()
                                        .field("introduction", &PedestrianIntro::introduction)
                                        .field("hairGroup", &PedestrianIntro::hairGroup)
                                        .field("eyesGroup", &PedestrianIntro::eyesGroup)
                                        .field("beardGroup", &PedestrianIntro::beardGroup)
                                        .field("topGroup", &PedestrianIntro::topGroup)
                                        .field("bottomGroup", &PedestrianIntro::bottomGroup)
                                        .field("sleeveLGroup", &PedestrianIntro::sleeveLGroup)
                                        .field("sleeveRGroup", &PedestrianIntro::sleeveRGroup)
                                        .field("legUpLGroup", &PedestrianIntro::legUpLGroup)
                                        .field("legUpRGroup", &PedestrianIntro::legUpRGroup)
                                        .field("legDwLGroup", &PedestrianIntro::legDwLGroup)
                                        .field("legDwRGroup", &PedestrianIntro::legDwRGroup)
                                        .field("figure", &PedestrianIntro::figure)
                                        .field("leftEnd", &PedestrianIntro::leftEnd)
                                        .field("rightEnd", &PedestrianIntro::rightEnd)
                                        .field("turnBackX", &PedestrianIntro::turnBackX)
                                        .field("walkSeconds", &PedestrianIntro::walkSeconds);
}  // namespace
