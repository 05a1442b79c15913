/*
 * Runs the parts of the town that react to where the camera is or to the game's state, each in a
 * small scene built in code. The street tests share a grid of three rooms and feed it moves or
 * bare arrival messages, then look at colliders and litter. The train tests step game time and
 * measure runs and waits, and the camera tests change the global screen size before fitting a
 * view. A last test builds the same components from scene JSON. The message table, random
 * generator and screen are global, so the tests reset, seed or restore them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/core/location_messages.h"
#include "game/core/message_kit.h"
#include "game/interactables/interactable.h"
#include "game/promotion/analytics_kit.h"
#include "game/town/camera_field_of_view.h"
#include "game/town/deactivate_colliders_on_location_change.h"
#include "game/town/environment_controller.h"
#include "game/town/location_garbage_dispatcher.h"
#include "game/town/scene_controller.h"

using namespace engine;
using NimbalooKit::MessageKit;

namespace {

// Three frontages side by side under the grid, with a camera to glide; the grid starts at the first.
class StreetTest : public ::testing::Test {
  protected:
    static constexpr int kRooms = 3;

    StreetTest() {
        // The message table is static and outlives the runtime, so it is cleared on both sides of
        // a test to keep handlers from one test out of the next.
        MessageKit<>::ClearMessageTable();
        // A fixed seed makes the litter's chances come out the same on each run.
        engine::random().setSeed(2024);
        SceneObject& managerObject = rt.createObject("GameManager");
        manager = &managerObject.addComponent<GameManager>();
        manager->analyticsKit = &managerObject.addComponent<NimbalooKit::AnalyticsKit>();
        manager->SetGameState(GameState::Playing);
        SceneObject& cam = rt.createObject("Camera");
        // The camera stands in front of room 0. The rooms are 14 apart, at x = -42, -28 and -14.
        cam.transform().setLocalPosition({-42, 2, -17.2f});
        cam.addComponent<Camera>().isMain = true;
        for (int r = 0; r < kRooms; ++r) {
            SceneObject& roomObject = rt.createObject("Room");
            roomObject.transform().setLocalPosition({-42 + 14.0f * r, 0, 0});
            rooms[r] = &roomObject.addComponent<RoomController>();
            rooms[r]->RoomNumber = r;
            floors[r] = &roomObject.createChild("Floor").addComponent<BoxCollider>();
        }
        gridObject = &rt.createObject("Grid");
        // The grid is held back until startGrid(), so a test can choose whether its components are
        // there before the grid's first frame or come after it.
        gridObject->setActive(false);
        grid = &gridObject->addComponent<SceneController>();
        for (RoomController* room : rooms) grid->outdoorRooms.emplace_back(room);
    }
    ~StreetTest() override { MessageKit<>::ClearMessageTable(); }

    void startGrid() {
        gridObject->setActive(true);
        rt.stepFrames(1);
    }
    // The grid has taken its destination when 50001 goes out.
    void arriveAt(int room) {
        // The message carries no room number, so the grid must hold the new room before the post.
        // Skipping the glide lets a test make hundreds of arrivals without stepping a frame.
        grid->actualRoom = room;
        MessageKit<>::Post(kMessageLocationChanged);
    }

    Runtime rt;
    GameManager* manager = nullptr;
    SceneObject* gridObject = nullptr;
    SceneController* grid = nullptr;
    RoomController* rooms[kRooms] = {};
    BoxCollider* floors[kRooms] = {};
};

// --- Colliders that follow the location on screen ---

class LocationCollidersTest : public StreetTest {
  protected:
    // Puts the toggler on the room's own object, beside its RoomController, and gives it that
    // room's floor as its only collider.
    DeactivateCollidersOnLocationChange& switchFloorOf(int room) {
        auto& toggle = rooms[room]->object().addComponent<DeactivateCollidersOnLocationChange>();
        toggle.locationColliders = {floors[room]};
        return toggle;
    }
};

TEST_F(LocationCollidersTest, OnlyTheRoomOnScreenKeepsItsCollidersAndAMoveSwitchesThemAtItsStart) {
    for (int r = 0; r < kRooms; ++r) switchFloorOf(r);
    startGrid();
    rt.stepFrames(10);
    EXPECT_TRUE(floors[0]->enabled());
    EXPECT_FALSE(floors[1]->enabled());

    grid->ChangeRoom(1);
    // No frame has been stepped since ChangeRoom, so the switch happens within the call.
    EXPECT_FALSE(floors[0]->enabled()) << "the room being left loses its colliders as the move starts";
    EXPECT_TRUE(floors[1]->enabled());
    // Long enough for the glide to end; arriving must leave the colliders as the start of the move
    // set them.
    rt.stepFrames(70);
    EXPECT_FALSE(grid->isChangingLocation());
    EXPECT_FALSE(floors[0]->enabled());
    EXPECT_TRUE(floors[1]->enabled());
}

TEST_F(LocationCollidersTest, AViewThatMissedTheFirstMoveSortsItsCollidersATenthOfASecondAfterStarting) {
    startGrid();
    // Added after the grid's first frame, so this toggler has no move to react to and must sort
    // itself out by its own delay.
    switchFloorOf(1);
    rt.stepFrames(5);
    EXPECT_TRUE(floors[1]->enabled());
    // A tenth of a second is six frames at sixty a second: the floor is still on after five and
    // off after eight.
    rt.stepFrames(3);
    EXPECT_FALSE(floors[1]->enabled());
}

TEST_F(LocationCollidersTest, ADestroyedTogglerNoLongerHearsMoves) {
    startGrid();
    auto& toggle = switchFloorOf(1);
    // One frame lets the toggler start, yet stays well short of the tenth of a second after which
    // it would switch the floor off by itself.
    rt.stepFrames(1);
    toggle.destroy();
    rt.stepFrames(1);
    // A live toggler on room 1 would switch its floor off on this arrival at room 0, so a floor
    // that stays on shows that nobody is listening.
    arriveAt(0);
    EXPECT_TRUE(floors[1]->enabled());
}

// --- Litter that shows up on arrival ---

class GarbageTest : public StreetTest {
  protected:
    static constexpr int kLitterRoom = 1;

    GarbageTest() { startGrid(); }

    // Builds a piece high above the street, far from both spots, with its body on the piece and
    // its surface collider on a child. The piece is also recorded in `pieces`, which
    // makeDispatcher() reads.
    Interactable& makePiece(bool useGravity = true) {
        SceneObject& piece = rt.createObject("Litter");
        piece.transform().setLocalPosition({0, 30, 0});
        piece.addComponent<RigidBody>().useGravity = useGravity;
        piece.createChild("SurfaceCollider").addComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
        auto& interactable = piece.addComponent<Interactable>();
        pieces.push_back(&interactable);
        return interactable;
    }
    // Hands over the pieces made so far; one made later has to be added to garbageObjects by hand.
    // The two spots lie on either side of room 1's centre at x = -28.
    LocationGarbageDispatcher& makeDispatcher() {
        auto& d = rt.createObject("Dispatcher").addComponent<LocationGarbageDispatcher>();
        d.location = rooms[kLitterRoom];
        for (Interactable* p : pieces) d.garbageObjects.emplace_back(p);
        for (float x : {-29.0f, -26.0f}) {
            SceneObject& spot = rt.createObject("Spot");
            spot.transform().setLocalPosition({x, 1, 2});
            d.spawnPoints.emplace_back(&spot);
        }
        dispatcher = &d;
        return d;
    }
    // Three pieces and a dispatcher, all started.
    void makeLocation() {
        for (int i = 0; i < 3; ++i) makePiece();
        makeDispatcher();
        rt.stepFrames(1);
    }
    int piecesLyingAround() const {
        return static_cast<int>(std::count_if(pieces.begin(), pieces.end(),
                                              [](Interactable* p) { return p->object().activeSelf(); }));
    }
    // The bin's side of a throw: the piece goes away and the dispatcher hears it.
    void throwAway() {
        // Needs a piece in the location, since garbageInLocation() is null otherwise. The piece is
        // switched off before the dispatcher is told, because telling it makes it forget the
        // piece.
        dispatcher->garbageInLocation()->object().setActive(false);
        dispatcher->OnGarbageReleased();
    }
    // Returns at once if a piece is already there. At one chance in four, 100 arrivals without a
    // drop have odds of 0.75 to the 100th, about 3 in ten trillion, so null means that dropping
    // does not work.
    Interactable* arriveUntilAPieceShowsUp() {
        for (int i = 0; i < 100 && !dispatcher->garbageInLocation(); ++i) arriveAt(kLitterRoom);
        return dispatcher->garbageInLocation();
    }

    std::vector<Interactable*> pieces;
    LocationGarbageDispatcher* dispatcher = nullptr;
};

TEST_F(GarbageTest, ThePiecesAreSwitchedOffAtStartAndArrivalsElsewhereBringNone) {
    makeLocation();
    EXPECT_EQ(piecesLyingAround(), 0);
    // Alternates between rooms 0 and 2, the two neighbours of the litter room.
    for (int i = 0; i < 40; ++i) arriveAt(i % 2 == 0 ? 0 : 2);
    EXPECT_EQ(piecesLyingAround(), 0);
    EXPECT_EQ(dispatcher->garbageInLocation(), nullptr);
}

TEST_F(GarbageTest, RepeatedArrivalsWithoutThrowingAwayLeaveAtMostOnePiece) {
    makeLocation();
    for (int i = 0; i < 40; ++i) {
        arriveAt(kLitterRoom);
        // Checked after every arrival, so a second piece that showed up and went away again would
        // still be caught.
        ASSERT_LE(piecesLyingAround(), 1) << "after arrival " << i;
    }
    Interactable* piece = dispatcher->garbageInLocation();
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->object().activeSelf());
}

TEST_F(GarbageTest, AfterThePieceIsThrownAwayALaterArrivalCanBringAnother) {
    makeLocation();
    ASSERT_NE(arriveUntilAPieceShowsUp(), nullptr);
    throwAway();
    EXPECT_EQ(dispatcher->garbageInLocation(), nullptr);
    Interactable* next = arriveUntilAPieceShowsUp();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->object().activeSelf());
    EXPECT_EQ(piecesLyingAround(), 1);
}

TEST_F(GarbageTest, AboutOneArrivalInFourBringsAPieceFromAnyOfThePiecesAndSpots) {
    makeLocation();
    int drops = 0;
    std::set<Interactable*> piecesSeen;
    std::set<float> spotsSeen;
    // One in four of 400 is 100 drops, with a standard deviation of about 8.7, so the bounds of 75
    // and 125 leave nearly three deviations on either side.
    for (int i = 0; i < 400; ++i) {
        arriveAt(kLitterRoom);
        Interactable* piece = dispatcher->garbageInLocation();
        if (!piece) continue;
        ++drops;
        piecesSeen.insert(piece);
        // Read in the same frame as the drop, before physics can move the piece, so x is exactly a
        // spot's x and the set can be compared without a tolerance.
        spotsSeen.insert(piece->transform().position().x);
        // Clears the location again, or the piece lying there would block the arrivals that
        // follow.
        throwAway();
    }
    EXPECT_GT(drops, 75);
    EXPECT_LT(drops, 125);
    EXPECT_EQ(piecesSeen.size(), pieces.size());
    EXPECT_EQ(spotsSeen, (std::set<float>{-29.0f, -26.0f}));
}

TEST_F(GarbageTest, ThePieceLiesFreeAtItsSpotWithTheGravityItStartedWith) {
    // Whether a piece has started matters because it notes its own gravity on starting. A piece
    // switched off before that starts only once it is dropped, and must still note the value it
    // was made with.
    struct Case {
        const char* name;
        bool useGravity;
        bool piecesStartBeforeBeingSwitchedOff;
    };
    for (const Case& c :
         {Case{"falls, started first", true, true}, Case{"floats, started first", false, true},
          Case{"falls, never started", true, false}, Case{"floats, never started", false, false}}) {
        SCOPED_TRACE(c.name);
        pieces.clear();
        if (c.piecesStartBeforeBeingSwitchedOff) {
            makePiece(c.useGravity);
            rt.stepFrames(1);
            makeDispatcher();
        } else {
            // Made before the piece, the dispatcher starts first and switches the piece off before
            // the piece's own start.
            makeDispatcher();
            dispatcher->garbageObjects.emplace_back(&makePiece(c.useGravity));
        }
        rt.stepFrames(1);
        // As a piece left on a shelf or in a hand would be.
        Interactable& piece = *pieces[0];
        piece.SetBusy(true);
        // The guards allow for a piece that has not started and may not know its body or surface
        // yet. After the drop both must be there.
        if (RigidBody* body = piece.rigidbody()) body->isKinematic = true;
        if (Collider* surface = piece.surfaceCollider()) surface->isTrigger = true;

        // With a single piece in the list, a drop can only be this one, whichever spot it lands
        // on.
        ASSERT_EQ(arriveUntilAPieceShowsUp(), &piece);
        Vec3 spot = piece.transform().position();
        EXPECT_TRUE(spot == (Vec3{-29, 1, 2}) || spot == (Vec3{-26, 1, 2}));
        EXPECT_FALSE(piece.isBusy);
        ASSERT_NE(piece.rigidbody(), nullptr);
        EXPECT_FALSE(piece.rigidbody()->isKinematic);
        EXPECT_EQ(piece.rigidbody()->useGravity, c.useGravity);
        EXPECT_FALSE(piece.surfaceCollider()->isTrigger);
        // A third of a second of free fall at ordinary gravity covers about half a unit, so the
        // 0.1 below tells a falling piece from a floating one. These frames also give a piece that
        // had not started the chance to do so.
        rt.stepFrames(20);
        EXPECT_EQ(piece.useGravityOnStart(), c.useGravity);
        if (c.useGravity)
            EXPECT_LT(piece.transform().position().y, spot.y - 0.1f);
        else
            EXPECT_NEAR(piece.transform().position().y, spot.y, 1e-3f);

        // All cases share one runtime. A dispatcher left over would answer the next case's
        // arrivals too.
        dispatcher->object().destroy();
        piece.object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(GarbageTest, NothingToDropOrNowhereToPutItDropsNothing) {
    struct Case {
        const char* name;
        bool clearPieces, clearSpots, destroyPieces;
    };
    for (const Case& c : {Case{"no pieces", true, false, false}, Case{"no spots", false, true, false},
                          Case{"pieces gone", false, false, true}}) {
        SCOPED_TRACE(c.name);
        // Forgets the earlier case's pieces, so the new dispatcher is given only the three made
        // next.
        pieces.clear();
        makeLocation();
        // The lists are emptied after makeLocation() has stepped a frame, so the dispatcher has
        // already started and must look at them again on each arrival.
        if (c.clearPieces) dispatcher->garbageObjects.clear();
        if (c.clearSpots) dispatcher->spawnPoints.clear();
        if (c.destroyPieces) {
            for (Interactable* p : pieces) p->object().destroy();
            // The pointers are about to dangle and piecesLyingAround() follows them, so they go
            // together with the objects. The dispatcher keeps its own references and has to notice
            // that the pieces are gone.
            pieces.clear();
        }
        rt.stepFrames(1);
        for (int i = 0; i < 40; ++i) arriveAt(kLitterRoom);
        EXPECT_EQ(dispatcher->garbageInLocation(), nullptr);
        EXPECT_EQ(piecesLyingAround(), 0);
        dispatcher->object().destroy();
        rt.stepFrames(1);
    }
}

// --- The train in the background ---

class TrainTest : public ::testing::Test {
  protected:
    // The two x positions between which the train runs, 148 units apart.
    static constexpr float kLeftEnd = -66, kRightEnd = 82;
    static constexpr double kFrame = Runtime::kFixedFrameDelta;

    TrainTest() {
        engine::random().setSeed(99);
        manager = &rt.createObject("GameManager").addComponent<GameManager>();
        SceneObject& street = rt.createObject("Environment");
        train = &street.createChild("Train").transform();
        train->setPosition({5, 0.5f, 14});
        bar = &train->object().createChild("Bar").transform();
        environment = &street.addComponent<EnvironmentController>();
        environment->train = &train->object();
        environment->bar = &bar->object();
        // The controller starts in this frame; the bar test counts it as the first step of the
        // circle.
        rt.stepFrames(1);
    }
    double now() const { return rt.time().time; }
    // Exact comparison works because a finished run leaves the train precisely on its end value.
    bool atAnEnd() const { return train->position().x == kLeftEnd || train->position().x == kRightEnd; }

    Runtime rt;
    GameManager* manager = nullptr;
    EnvironmentController* environment = nullptr;
    Transform* train = nullptr;
    Transform* bar = nullptr;
};

TEST_F(TrainTest, OnlyTheIntroductionSetsTheTrainGoing) {
    for (GameState state : {GameState::GameTitle, GameState::Playing, GameState::Paused}) {
        manager->SetGameState(state);
        rt.stepSeconds(5);
        EXPECT_EQ(train->position(), (Vec3{5, 0.5f, 14})) << gameStateName(state);
    }
    manager->SetGameState(GameState::Intro);
    // The jump to x = 40 happens in the state change itself, before a frame passes.
    EXPECT_EQ(train->position(), (Vec3{40, 0.5f, 14}));
    rt.stepSeconds(11);
    // The first run covers the 106 units from 40 to -66 in 22 seconds, so 11 seconds take it 53
    // units, to -13.
    EXPECT_NEAR(train->position().x, -13, 0.2f) << "half way, at an even speed";
    manager->SetGameState(GameState::Playing);
    rt.stepSeconds(5);
    // After 16 seconds in all: 40 - 106 * 16 / 22 = -37.1.
    EXPECT_NEAR(train->position().x, -37.1f, 0.2f) << "the run goes on whatever the state";
}

TEST_F(TrainTest, AnotherIntroductionStartsTheFirstRunOverInsteadOfRacingTheOldOne) {
    manager->SetGameState(GameState::Intro);
    rt.stepSeconds(10);
    manager->SetGameState(GameState::Intro);
    EXPECT_EQ(train->position().x, 40);
    rt.stepSeconds(15);
    // Counted from the second start only: 40 - 72.3 = -32.3. The first run, had it gone on, would
    // have reached its end 12 seconds into these 15.
    EXPECT_NEAR(train->position().x, 40 - 106.0f * 15 / 22, 0.2f);
}

TEST_F(TrainTest, AfterTheFirstRunItWaitsTwoToSixSecondsAndCrossesInThirtyTurnedToItsWay) {
    manager->SetGameState(GameState::Intro);
    const double introAt = now();
    double firstArrival = -1;
    std::vector<double> waits, runs;
    std::set<float> startEnds;
    // These two hold the state of the loop. A negative stoppedAt means the train is running, and a
    // negative movedAt means it has not yet left on a run after the first.
    double stoppedAt = -1, movedAt = -1;
    float restX = 0;
    float previousX = train->position().x;
    // Eight runs need at most 22 + 8 * (6 + 30) = 310 seconds, so 400 seconds at sixty frames each
    // is a limit that only a stuck train reaches.
    for (int frame = 0; frame < 60 * 400 && runs.size() < 8; ++frame) {
        rt.stepFrames(1);
        float x = train->position().x;
        bool moving = x != previousX;
        previousX = x;
        if (!moving && stoppedAt < 0) {
            // A run has ended (a frame ago): the train waits at one end, facing its way.
            ASSERT_TRUE(atAnEnd()) << "stopped at " << x;
            EXPECT_FLOAT_EQ(train->position().y, 0.5f);
            EXPECT_FLOAT_EQ(train->position().z, 14);
            // The train is already turned for its next run while it waits: 180 degrees at the left
            // end, 0 at the right.
            EXPECT_NEAR(train->eulerAngles().y, x == kLeftEnd ? 180 : 0, 0.01f);
            startEnds.insert(x);
            restX = x;
            // The first stop ends the introduction's run, which is timed apart because it takes 22
            // seconds instead of 30.
            if (movedAt < 0)
                firstArrival = now() - introAt;
            else
                runs.push_back(now() - movedAt);
            stoppedAt = now();
        } else if (moving && stoppedAt >= 0) {
            EXPECT_TRUE(restX == kLeftEnd ? x > kLeftEnd : x < kRightEnd) << "heads for the other end";
            waits.push_back(now() - stoppedAt);
            movedAt = now();
            stoppedAt = -1;
        }
    }
    // A stop is noticed one frame late, when x repeats, so the times are allowed a few frames
    // either way.
    EXPECT_NEAR(firstArrival, 22, 3 * kFrame);
    ASSERT_EQ(runs.size(), 8u);
    for (double run : runs) EXPECT_NEAR(run, 30, 3 * kFrame);
    for (double wait : waits) {
        EXPECT_GE(wait, 2 - 2 * kFrame);
        EXPECT_LE(wait, 6 + 2 * kFrame);
    }
    // Eight waits that all fell within half a second of each other would point to a fixed wait,
    // not one drawn from two to six seconds.
    EXPECT_GT(*std::max_element(waits.begin(), waits.end()) - *std::min_element(waits.begin(), waits.end()),
              0.5);
    EXPECT_EQ(startEnds, (std::set<float>{kLeftEnd, kRightEnd})) << "runs go both ways";
}

TEST_F(TrainTest, TheDriveBarCirclesTenRadiansASecond) {
    int stepped = 1;  // the fixture's first frame
    // The counts add up to 2, 31, 101 and 401 frames. By the last the angle is about 66.8 radians,
    // more than ten turns, so an error that builds up frame by frame would show.
    for (int frames : {1, 29, 70, 300}) {
        rt.stepFrames(frames);
        stepped += frames;
        double phase = 10.0 * kFrame * stepped;
        Vec3 p = bar->localPosition();
        // The circle has a radius of 0.2 around (0, 0.4) in the train's own space, so it does not
        // depend on where the train is.
        EXPECT_NEAR(p.x, 0.2 * std::cos(phase), 1e-4) << stepped;
        EXPECT_NEAR(p.y, 0.2 * std::sin(phase) + 0.4, 1e-4) << stepped;
        EXPECT_EQ(p.z, 0);
    }
}

// --- The camera on every screen shape ---

// The vertical field of view that shows the width a 16:9 screen shows at 60 degrees.
float keepingTheWidth(float aspect) {
    // Half the width at distance 1 is tan(30) * 16/9; dividing by the new aspect gives half the
    // height. For 4:3 that is 0.577 * 1.333 = 0.770, an angle of 37.6 degrees, so about 75.2 for
    // the whole view.
    return 2 * std::atan(std::tan(30 * kDegToRad) * (16.0f / 9.0f) / aspect) / kDegToRad;
}

TEST(CameraFieldOfViewTest, WideScreensNarrowTheViewAndNarrowScreensKeepItsWidth) {
    struct Case {
        int width, height;
        float expectedFieldOfView;
    };
    const Screen saved = screen();
    // The wide cases close in on the limit: 2000x1000, a ratio of 2.0, keeps 60 degrees, while
    // 2960x1440, about 2.06, already narrows to 35.
    for (const Case& c :
         {Case{2100, 1000, 35}, Case{2000, 1000, 60}, Case{1920, 1080, 60}, Case{2960, 1440, 35},
          Case{1024, 768, keepingTheWidth(4.0f / 3)}, Case{1080, 1920, keepingTheWidth(9.0f / 16)}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        screen().width = c.width;
        screen().height = c.height;
        Runtime rt;
        SceneObject& cam = rt.createObject("Camera");
        Camera& camera = cam.addComponent<Camera>();
        camera.isMain = true;
        // Set before the fitting component is added, because that reads the view and changes it
        // straight away, with no frame stepped.
        camera.fieldOfView = 60;
        cam.addComponent<CameraFieldOfView>();
        EXPECT_NEAR(camera.fieldOfView, c.expectedFieldOfView, 1e-3);
    }
    screen() = saved;
}

TEST(CameraFieldOfViewTest, ANarrowedViewKeepsItsUpperEdgeAndATallerOneGrowsAtTheEdgesItIsToldTo) {
    // The upper edge of a 16:9 screen's view, as a tangent above the camera's axis. A tablet's view
    // is taller by `tablet`: centred, both edges move out by half the gain; grown only at the top,
    // the upper edge takes all of it.
    const float before = std::tan(22.5f * kDegToRad);
    struct Case {
        int width, height;
        float heightAddedAbove;
        float expectedUpper;  // in units of `before`
    };
    // A 4:3 screen showing the same width is 4/3 as tall. With everything added at the top, the
    // lower edge stays at 1 of the 2 * 4/3 = 2.67 units, which leaves 1.67 for the upper edge.
    const float tablet = (16.0f / 9.0f) / (4.0f / 3.0f);
    const Screen saved = screen();
    for (const Case& c :
         {Case{2400, 1080, 0.5f, 1},  // narrowed: the shop signs along the top stay
          Case{1024, 768, 0, 1}, Case{1024, 768, 0.5f, tablet}, Case{1024, 768, 1, 2 * tablet - 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " above " << c.heightAddedAbove);
        screen().width = c.width;
        screen().height = c.height;
        Runtime rt;
        SceneObject& main = rt.createObject("MainCamera");
        // The tilt makes sure that the edge is held relative to the camera's own axis and not to
        // the world's up.
        main.transform().setLocalEulerAngles({22, 0, 0});
        Camera& mainCamera = main.addComponent<Camera>();
        mainCamera.isMain = true;
        mainCamera.fieldOfView = 45;
        SceneObject& onTop = rt.createObject("OnTopCamera");
        // Being a child of the main camera is what sets this one apart from `other`: it has to
        // take on the same view and the same shift, or the two pictures would not line up.
        onTop.transform().setParent(&main.transform());
        Camera& onTopCamera = onTop.addComponent<Camera>();
        onTopCamera.fieldOfView = 45;
        // A camera elsewhere, such as the interface's, keeps its own view.
        Camera& other = rt.createObject("OtherCamera").addComponent<Camera>();
        other.fieldOfView = 45;

        // A point 10 units ahead and 10 times the tangent up: 4.14 units above the axis when
        // expectedUpper is 1. It must match the middle of the viewport's top edge at the same
        // depth.
        const Vec3 upperEdge = main.transform().position() +
                               main.transform().rotation() * Vec3{0, c.expectedUpper * before * 10, 10};
        auto fit = std::make_unique<CameraFieldOfView>();
        // Attaching fits the view at once, so the field has to be set while the component is still
        // detached.
        fit->heightAddedAbove = c.heightAddedAbove;
        main.attachComponent(std::move(fit));
        EXPECT_NE(mainCamera.fieldOfView, 45);
        EXPECT_FLOAT_EQ(onTopCamera.fieldOfView, mainCamera.fieldOfView);
        EXPECT_FLOAT_EQ(other.fieldOfView, 45);
        EXPECT_NEAR(distance(mainCamera.viewportToWorldPoint({0.5f, 1, 10}), upperEdge), 0, 1e-4f);
        EXPECT_FLOAT_EQ(onTopCamera.lensShiftY, mainCamera.lensShiftY);
        EXPECT_FLOAT_EQ(other.lensShiftY, 0);
    }
    screen() = saved;
}

// --- The fields a scene sets ---

TEST(LocationReactionsSceneTest, ASceneFileSetsEveryFieldByName) {
    const Screen saved = screen();
    // The ratio is 1.78. With its default limit the component leaves such a screen alone, as the
    // cases above show, so a view of 40 proves that both minRatio and fieldOfView came from the
    // scene.
    screen().width = 1920;
    screen().height = 1080;
    MessageKit<>::ClearMessageTable();
    Runtime rt;
    std::string error;
    // References are written as object paths, and the field's type decides what they lead to:
    // "Litter" becomes its Interactable, "Room/Floor" its collider, and "Room/Spot" the object
    // itself.
    std::optional<JsonValue> doc = parseJson(R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "fields": {"isMain": true, "fieldOfView": 50}},
            {"type": "CameraFieldOfView", "fields": {"minRatio": 1.5, "fieldOfView": 40}}]},
        {"name": "Room", "components": [{"type": "RoomController"},
            {"type": "DeactivateCollidersOnLocationChange", "fields": {"locationColliders": ["Room/Floor"]}}],
         "children": [{"name": "Floor", "components": [{"type": "BoxCollider"}]}, {"name": "Spot"}]},
        {"name": "Litter", "components": [{"type": "RigidBody"}, {"type": "Interactable"}]},
        {"name": "Dispatcher", "components": [{"type": "LocationGarbageDispatcher", "fields": {
            "location": "Room", "garbageObjects": ["Litter"], "spawnPoints": ["Room/Spot"]}}]},
        {"name": "Environment", "components": [{"type": "EnvironmentController", "fields": {
            "train": "Environment/Train", "bar": "Environment/Train/Bar"}}],
         "children": [{"name": "Train", "children": [{"name": "Bar"}]}]}]})",
                                             "street.scene", error);
    ASSERT_TRUE(doc) << error;
    Scene& scene = rt.createScene("Street");
    // Each problem is reported as a failure of its own without stopping the test, so one run lists
    // them all.
    for (const auto& problem : buildScene(scene, *doc, "street.scene")) ADD_FAILURE() << problem;
    scene.goLive();

    EXPECT_FLOAT_EQ(rt.findComponent<Camera>()->fieldOfView, 40);
    auto* toggle = rt.findComponent<DeactivateCollidersOnLocationChange>();
    ASSERT_NE(toggle, nullptr);
    ASSERT_EQ(toggle->locationColliders.size(), 1u);
    EXPECT_EQ(toggle->locationColliders[0].get(),
              scene.findByPath("Room/Floor")->getComponent<BoxCollider>());
    auto* dispatcher = rt.findComponent<LocationGarbageDispatcher>();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(dispatcher->location.get(), rt.findComponent<RoomController>());
    ASSERT_EQ(dispatcher->garbageObjects.size(), 1u);
    EXPECT_EQ(dispatcher->garbageObjects[0].get(), rt.findComponent<Interactable>());
    ASSERT_EQ(dispatcher->spawnPoints.size(), 1u);
    EXPECT_EQ(dispatcher->spawnPoints[0].get(), scene.findByPath("Room/Spot"));
    auto* environment = rt.findComponent<EnvironmentController>();
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->train.get(), scene.findByPath("Environment/Train"));
    EXPECT_EQ(environment->bar.get(), scene.findByPath("Environment/Train/Bar"));
    screen() = saved;
    MessageKit<>::ClearMessageTable();
}

}  // namespace
