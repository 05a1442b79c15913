/*
 * Steps a scene through simulated time to check the title's animation, where the family is placed,
 * the opening camera flight and the passers-by. The title has its own fixture on the test canvas,
 * while the other tests build on IntroductionTest, which wires the introduction while its Game
 * object is switched off. Switching that object on places the family, so a random seed has to be
 * set before it. The expected numbers go with the times passed to the runtime, so a change to a
 * duration in the animation also changes what these tests should see.
 */
#include "game/ui/introduction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/rigid_body.h"
#include "game/characters/capture_character.h"
#include "game/characters/character.h"
#include "game/characters/character_starting_conditions.h"
#include "game/interactables/interactable.h"
#include "game/town/room_controller.h"
#include "game/ui/game_title_controller.h"
#include "game/ui/pedestrian_intro.h"
#include "grown_ups_fixture.h"

using namespace engine;

namespace {

// The title's pieces on a bare canvas.
class GameTitleTest : public grownupstest::GrownUpsTest {
  protected:
    // The root is switched off last, once the pieces are wired, so the first Show starts from an
    // inactive title, just as the second one does after the title has been put away.
    GameTitleTest() {
        SceneObject& root = element(ui->object(), "Title");
        title = &root.addComponent<GameTitleController>();
        // Makes a new element under the root on each call and returns its transform, so calling it
        // twice with one name would give two separate objects.
        auto rect = [&](const char* name) { return element(root, name).getComponent<RectTransform>(); };
        title->Bag1Transform = rect("Bag1");
        title->Bag1BGTransform = rect("Bag1BG");
        title->Bag2Transform = rect("Bag2");
        title->Bag2BGTransform = rect("Bag2BG");
        title->TitleWord1Transform = rect("Word1");
        title->TitleWord2Transform = rect("Word2");
        title->TitleWord2BGTransform = rect("Word2BG");
        title->TitleWord3Transform = rect("Word3");
        title->TitleWord3Image = &title->TitleWord3Transform->object().addComponent<UiImage>();
        title->ButtonPlayTransform = rect("Play");
        title->ButtonPlayImage = &title->ButtonPlayTransform->object().addComponent<UiImage>();
        root.setActive(false);
    }
    // Reads x alone, which is enough for pieces that scale evenly. The play button stretches and
    // squashes, so its test reads the whole vector.
    static float scaleOf(const Weak<RectTransform>& rect) { return rect->transform().localScale().x; }
    GameTitleController* title = nullptr;
};

TEST_F(GameTitleTest, EveryShowingPopsInFromNothing) {
    // The second round begins with the pieces at the scale and alpha the first one left, so it
    // passes only if Show puts the starting values back.
    for (int showing = 0; showing < 2; ++showing) {
        title->Show();
        EXPECT_TRUE(title->object().activeSelf());
        for (auto* rect : {&title->Bag1Transform, &title->Bag2BGTransform, &title->TitleWord1Transform,
                           &title->TitleWord2BGTransform})
            EXPECT_EQ(scaleOf(*rect), 0) << showing;
        // The third word and the button start with zero alpha, and the word is already at 0.8 of
        // its size, unlike the pieces above that grow from zero.
        EXPECT_FLOAT_EQ(scaleOf(title->TitleWord3Transform), 0.8f);
        EXPECT_EQ(title->TitleWord3Image->color().a, 0);
        EXPECT_EQ(title->ButtonPlayImage->color().a, 0);
        rt.stepSeconds(1.5);
        EXPECT_NEAR(scaleOf(title->Bag1Transform), 1, 1e-4);
        EXPECT_NEAR(scaleOf(title->Bag2Transform), 0.76f, 1e-4) << "the far bag stays smaller";
        EXPECT_NEAR(scaleOf(title->TitleWord3Transform), 1, 1e-4);
        EXPECT_NEAR(title->TitleWord3Transform->transform().localPosition().y, -90, 1e-3);
        EXPECT_NEAR(title->ButtonPlayImage->color().a, 1, 1e-4);
        title->object().setActive(false);  // going back to play; Home shows it again
    }
}

TEST_F(GameTitleTest, ThePiecesBobWhileItShows) {
    title->Show();
    rt.stepSeconds(2);
    const Vec3 bag = title->Bag1Transform->transform().localPosition();
    EXPECT_EQ(bag, title->Bag1BGTransform->transform().localPosition()) << "a bag and its glow move as one";
    EXPECT_NEAR(bag.x, -50, 1e-4);
    // The bob follows the runtime's clock, not the time since Show, so the clock is read after
    // stepping. At a time of 2.0 the cosine of 4 is about -0.654, which puts the bag near 131.08;
    // it stays between 129 and 141.
    EXPECT_NEAR(bag.y, 135 + 6 * std::cos(2 * rt.time().time), 1e-3);
    // A scale of 1.03 across goes with 0.97 down, so the sum stays 2 at whatever point of the
    // cycle the test looks.
    const Vec3 play = title->ButtonPlayTransform->transform().localScale();
    EXPECT_NEAR(play.x + play.y, 2, 1e-4) << "the button squashes as much as it stretches";
}

// The family as bare characters in two rooms, with the camera, the doors and the seats.
class IntroductionTest : public grownupstest::GrownUpsTest {
  protected:
    // Street and Game are both created inactive, so the introduction does not come alive until its
    // references are set and a test calls comeAlive.
    IntroductionTest() {
        SceneObject& street = rt.createObject("Street");
        street.setActive(false);
        cafe = &room(street, "Cafe");
        park = &room(street, "Park");
        // The whole family begins in the cafe. A child found under the park afterwards must
        // therefore have been moved by the introduction.
        for (Character** c : {&father, &mother, &son, &daughter}) *c = &character(*cafe);
        chair = &cafe->object().createChild("Chair").addComponent<CaptureCharacter>();
        bench = &park->object().createChild("Bench").addComponent<CaptureCharacter>();
        SceneObject& game = rt.createObject("Game");
        game.setActive(false);
        camera = &game.createChild("Camera");
        left = &game.createChild("DoorLeft");
        right = &game.createChild("DoorRight");
        intro = &game.addComponent<Introduction>();
        intro->cameraTransform = camera;
        intro->doorLeft = left;
        intro->doorRight = right;
        intro->maleAdult = father;
        intro->femaleAdult = mother;
        intro->maleKid = son;
        intro->femaleKid = daughter;
        // The second position is the one the tests expect for the parent who walks out; the other
        // parent gets the chair as captor.
        intro->characterStartingPosition = {{-3, 0, 5}, {1.4f, 0, 7.4f}};
        intro->characterStartingRoom = {cafe, cafe};
        intro->adultReceiver = chair;
        intro->kidStartingPosition = {-1, 0, 5.5f};
        intro->kidReceiver = bench;
        intro->kidStartingRoom = cafe;
        intro->kidReceiverRoom = park;
        // The walk runs towards smaller z, from 7.4 to 7.4 - 1.9 = 5.5, with x unchanged.
        intro->walkOutDistance = 1.9f;
    }
    static RoomController& room(SceneObject& street, const char* name) {
        return street.createChild(name).addComponent<RoomController>();
    }
    static Character& character(RoomController& home) {
        // The tests look up the body, the interactable and the starting conditions by type on this
        // same object, so a character built without one of them would break those lookups.
        SceneObject& o = home.object().createChild("Character");
        o.addComponent<RigidBody>();
        o.addComponent<Interactable>();
        o.addComponent<CharacterStartingConditions>();
        return o.addComponent<Character>();
    }
    static CharacterStartingConditions& start(Character* c) {
        return *c->getComponent<CharacterStartingConditions>();
    }
    // Creates the introduction, which places the family before any of them starts.
    void comeAlive() { intro->object().setActive(true); }

    RoomController *cafe = nullptr, *park = nullptr;
    Character *father = nullptr, *mother = nullptr, *son = nullptr, *daughter = nullptr;
    CaptureCharacter *chair = nullptr, *bench = nullptr;
    SceneObject *camera = nullptr, *left = nullptr, *right = nullptr;
    Introduction* intro = nullptr;
};

// Each seed draws its own way round; every draw keeps the same shape.
class FamilyPlacesTest : public IntroductionTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(FamilyPlacesTest, OneParentSitsOneWalksOutOneKidStandsOneSits) {
    // The draw happens while the family is being placed, so seeding after comeAlive would have no
    // effect on it.
    engine::random().setSeed(GetParam());
    comeAlive();
    Character* walker = intro->randomCharacter();
    ASSERT_TRUE(walker == father || walker == mother);
    Character* seated = walker == father ? mother : father;
    EXPECT_EQ(start(seated).startingCaptor.get(), chair);
    EXPECT_EQ(start(walker).startingCaptor.get(), nullptr);
    EXPECT_EQ(walker->transform().position(), (Vec3{1.4f, 0, 7.4f}));
    // The children's roles are worked out from the result. If both stood, the daughter would be
    // taken as the sitting one and fail the bench check; if both sat, she would be taken as the
    // standing one and fail the position check.
    const bool sonStands = start(son).startingCaptor.get() == nullptr;
    Character* standingKid = sonStands ? son : daughter;
    Character* sittingKid = sonStands ? daughter : son;
    EXPECT_EQ(start(sittingKid).startingCaptor.get(), bench);
    EXPECT_EQ(start(sittingKid).startingRoom.get(), park);
    EXPECT_EQ(standingKid->transform().position(), (Vec3{-1, 0, 5.5f}));
    EXPECT_EQ(sittingKid->object().parent(), &park->object()) << "moved into the seat's room at once";
    EXPECT_EQ(standingKid->object().parent(), &cafe->object());
}

INSTANTIATE_TEST_SUITE_P(Seeds, FamilyPlacesTest, ::testing::Values(1u, 2u, 3u, 4u, 5u));

TEST_F(IntroductionTest, TheFlightLandsInThePlayPoseWhileTheParentWalksOut) {
    comeAlive();
    camera->transform().setLocalPosition({0, 10, -16.5f});
    Character* walker = intro->randomCharacter();
    walker->object().setActive(true);
    // One frame lets the components start, so the busy and kinematic flags are checked before the
    // introduction is shown.
    rt.stepFrames(1);
    Interactable* body = walker->getComponent<Interactable>();
    EXPECT_TRUE(body->isBusy) << "kinematic and busy from the start, so nothing sends it home";
    EXPECT_TRUE(walker->getComponent<RigidBody>()->isKinematic);
    intro->ShowIntroduction();
    rt.stepSeconds(1);
    // Angles read back between 0 and 360, so the left door's turn of -120 degrees appears as 240,
    // while the right door turns the other way and reads 120.
    EXPECT_NEAR(left->transform().localEulerAngles().y, 240, 0.5) << "open at 120 degrees";
    EXPECT_NEAR(right->transform().localEulerAngles().y, 120, 0.5);
    rt.stepSeconds(2.1);
    // This is 3.1 seconds in. A left door still 1 degree short of closing would read 359, not -1,
    // and fail.
    EXPECT_NEAR(left->transform().localEulerAngles().y, 0, 0.5) << "closed again after three seconds";
    const Vec3 out = walker->transform().localPosition();
    EXPECT_NEAR(out.z, 7.4f - 1.9f, 1e-3);
    EXPECT_FLOAT_EQ(out.x, 1.4f);
    // With the walk over, the parent is handed back to ordinary play: no longer busy, moved by
    // physics again and subject to gravity.
    EXPECT_FALSE(body->isBusy);
    EXPECT_FALSE(walker->getComponent<RigidBody>()->isKinematic);
    EXPECT_TRUE(walker->getComponent<RigidBody>()->useGravity);
    // Brings the total to 6.1 seconds, by which time the camera has to have reached its play pose.
    rt.stepSeconds(3);
    const Vec3 landed = camera->transform().position();
    EXPECT_NEAR((landed - Introduction::kPlayCameraPosition).length(), 0, 1e-3);
    EXPECT_NEAR(camera->transform().eulerAngles().x, 22, 1e-2);
}

// Two passers-by on the title, with look groups of three children each.
class PedestrianTest : public IntroductionTest {
  protected:
    // The walkers are made and assigned after comeAlive but before any frame is stepped, so the
    // introduction has them by its first frame.
    PedestrianTest() {
        comeAlive();
        for (PedestrianIntro** p : {&male, &female}) {
            // Alive with the scene; the introduction switches them off before their first frame.
            SceneObject& o = rt.createObject("Walker");
            *p = &o.addComponent<PedestrianIntro>();
            (*p)->introduction = intro;
            (*p)->leftEnd = {-12, 0, 6};
            (*p)->rightEnd = {12, 0, 6};
            (*p)->turnBackX = -15;
            for (Weak<SceneObject>* group : {&(*p)->hairGroup, &(*p)->eyesGroup, &(*p)->topGroup}) {
                SceneObject& g = o.createChild("Group");
                for (int i = 0; i < 3; ++i) g.createChild("Look");
                *group = &g;
            }
        }
        intro->malePedestrian = male;
        intro->femalePedestrian = female;
    }
    // Falls back to the female walker when neither is active, as happens in the pause between
    // walks, so callers that need someone on screen must check activeSelf themselves.
    PedestrianIntro* walking() const { return male->object().activeSelf() ? male : female; }
    PedestrianIntro *male = nullptr, *female = nullptr;
};

TEST_F(PedestrianTest, OneWalksAtATimeWithOneLookPerPart) {
    rt.stepSeconds(1.1);
    ASSERT_NE(male->object().activeSelf(), female->object().activeSelf());
    for (int walk = 0; walk < 6; ++walk) {
        PedestrianIntro* p = walking();
        for (const Weak<SceneObject>* group : {&p->hairGroup, &p->eyesGroup, &p->topGroup}) {
            // Adds up the active flags, so two looks showing at once in a group would give 2 and
            // fail.
            int shown = 0;
            for (int i = 0; i < (*group)->childCount(); ++i) shown += (*group)->child(i).activeSelf();
            EXPECT_LE(shown, 1) << "a hair index past the looks shows none";
        }
        // Zero is allowed here because the check may fall in a pause between walks.
        EXPECT_LE(p->object().activeSelf() + (p == male ? female : male)->object().activeSelf(), 1);
        rt.stepSeconds(7.1);  // a walk and the longest pause before the next
    }
}

TEST_F(PedestrianTest, WhenTheIntroductionStartsEachLeavesAndNoneComesBack) {
    // Walk until one is half way along going right.
    for (int tries = 0; tries < 40; ++tries) {
        // Each try moves on by 3.1 seconds in all, which shifts the sampling point, and 40 tries
        // give up after 124 seconds instead of looping for ever.
        rt.stepSeconds(1.1);
        PedestrianIntro* p = walking();
        if (p->object().activeSelf() && p->walksRight() && p->transform().position().x > -6 &&
            p->transform().position().x < 6)
            break;
        rt.stepSeconds(2);
    }
    PedestrianIntro* p = walking();
    ASSERT_TRUE(p->walksRight());
    // Weak references are needed because the walkers are destroyed during the test. They turn
    // false once their target is gone, where a raw pointer would dangle.
    Weak<PedestrianIntro> going(p), other(p == male ? female : male);
    manager->SetGameState(GameState::Intro);
    rt.stepFrames(2);
    EXPECT_FALSE(other) << "the one waiting off screen has nowhere to go";
    ASSERT_TRUE(going);
    rt.stepSeconds(8);  // to the end of its walk, about turn, back out
    EXPECT_FALSE(going);
}

}  // namespace
