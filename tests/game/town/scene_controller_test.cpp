/*
 * Runs a SceneController over two rows of eight bare rooms, frontages at depth 0 and insides at
 * depth 1, and checks where the camera ends, which rooms are active and what is posted on the way.
 * The fixture observes both location messages and stores a snapshot of the grid at each one, so a
 * test sees what a listener would see at that moment and not just the final state. Time passes
 * only when a test steps the Runtime, sixty frames to the second, so frame counts stand for
 * durations.
 */
#include "game/town/scene_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/analytics/analytics.h"
#include "engine/audio/audio.h"
#include "engine/camera/camera.h"
#include "engine/core/core.h"
#include "game/core/game_manager.h"
#include "game/core/sound_kit.h"
#include "game/core/location_messages.h"
#include "game/core/message_kit.h"
#include "game/core/scene_sound.h"
#include "game/promotion/analytics_kit.h"

using namespace engine;
using NimbalooKit::MessageKit;

namespace {

// A street of eight frontages and eight insides around a camera, with the grid over them.
class GridTest : public ::testing::Test {
  protected:
    // A message as its listener found the grid: the place, and the numbers of the active rooms in
    // each row. The defaulted comparison checks all five members at once.
    struct Post {
        int message, room, depth;
        std::vector<int> outdoorOn, indoorOn;
        bool operator==(const Post&) const = default;
    };

    GridTest() {
        // The message table is shared by the process. Observers of an earlier test must go before
        // this one starts, and the destructor clears it again because it then holds a pointer to
        // this fixture.
        MessageKit<>::ClearMessageTable();
        Analytics::instance().drain();
        AudioSystem::setOutputOptions({.headless = true});
        SceneObject& managerObject = rt.createObject("GameManager");
        manager = &managerObject.addComponent<GameManager>();
        manager->analyticsKit = &managerObject.addComponent<NimbalooKit::AnalyticsKit>();
        manager->soundKit = &managerObject.addComponent<NimbalooKit::SoundKit>();
        auto& sounds = rt.createObject("Sounds").addComponent<SceneSound>();
        auto clip = [](const char* name) {
            // 4410 samples at 44100 a second last a tenth of a second.
            return AudioClip::fromSamples(name, std::vector<float>(4410, 0.1f), 1, 44100);
        };
        sounds.enterStore = clip("enter");
        sounds.openWoodenDoor = clip("wooden");
        manager->SetGameState(GameState::Playing);
        SceneObject& cam = rt.createObject("Camera");
        cam.transform().setLocalPosition({-42, 2, -17.2f});
        cam.addComponent<Camera>().isMain = true;
        camera = &cam.transform();
        SceneObject& gridObject = rt.createObject("Grid");
        gridObject.setActive(false);
        grid = &gridObject.addComponent<SceneController>();
        for (int depth = 0; depth < 2; ++depth)
            for (int r = 0; r < 8; ++r) {
                auto& room = rt.createObject("Room").addComponent<RoomController>();
                room.RoomNumber = r;
                room.RoomDepth = depth;
                (depth ? grid->indoorRooms : grid->outdoorRooms).emplace_back(&room);
            }
        // Observing starts while the grid is still inactive, so the messages of its own start are
        // recorded too; start() drops them.
        MessageKit<>::AddObserver(kMessageLocationChanged, this, &GridTest::onChanged);
        MessageKit<>::AddObserver(kMessageLocationFinishedTransition, this, &GridTest::onFinished);
    }
    ~GridTest() override { MessageKit<>::ClearMessageTable(); }

    void start(int room, int depth = 0) {
        grid->startingRoomNumber = room;
        grid->startingRoomDepth = depth;
        grid->object().setActive(true);
        rt.stepFrames(1);
        posts.clear();
    }
    // Rooms are asked for in rising number, so the result can be compared with a plain sorted
    // list.
    std::vector<int> on(int depth) const {
        std::vector<int> rooms;
        for (int r = 0; r < 8; ++r)
            if (grid->GetRoom(r, depth)->object().activeSelf()) rooms.push_back(r);
        return rooms;
    }
    void record(int message) {
        posts.push_back({message, grid->actualRoom, grid->actualDepth, on(0), on(1)});
    }
    void onChanged() { record(kMessageLocationChanged); }
    void onFinished() { record(kMessageLocationFinishedTransition); }

    Runtime rt;
    GameManager* manager = nullptr;
    Transform* camera = nullptr;
    SceneController* grid = nullptr;
    std::vector<Post> posts;
};

TEST_F(GridTest, StartingShowsTheVisibleRoomsAndPostsBothMessages) {
    grid->startingRoomNumber = 2;
    grid->object().setActive(true);
    rt.stepFrames(1);
    ASSERT_EQ(posts.size(), 2u);
    // From 2 the frontages 1 to 3 are on, and with them the inside of 3.
    EXPECT_EQ(posts[1], (Post{kMessageLocationFinishedTransition, 2, 0, {1, 2, 3}, {3}}));
}

TEST_F(GridTest, ASidewaysMoveGlidesTheCameraAndSwitchesRooms) {
    start(0);
    grid->ChangeRoom(1);
    ASSERT_EQ(posts.size(), 1u);
    // Posted within ChangeRoom itself, before a frame is stepped, with actualRoom already the
    // target.
    EXPECT_EQ(posts[0], (Post{kMessageLocationChanged, 1, 0, {0, 1, 2}, {}}));
    EXPECT_EQ(manager->gameState(), GameState::Paused);
    EXPECT_TRUE(grid->isChangingLocation());
    rt.stepFrames(30);
    // Places are 14 apart, at 14 * room - 42: room 0 is at -42, room 1 at -28, and half way is
    // -35.
    EXPECT_NEAR(camera->localPosition().x, -35, 0.6f);  // in-out: half way at half time
    rt.stepFrames(30);
    EXPECT_FLOAT_EQ(camera->localPosition().x, -28);
    EXPECT_FLOAT_EQ(camera->localPosition().z, -17.2f);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1], (Post{kMessageLocationFinishedTransition, 1, 0, {0, 1, 2}, {}}));
    EXPECT_EQ(manager->gameState(), GameState::Playing);
    EXPECT_FALSE(grid->isChangingLocation());

    auto events = Analytics::instance().drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "TimeSpentInRoom");
    // The event names the place that was left, not the one reached.
    EXPECT_EQ(events[0]["data"]["Location"], "0-Outdoor");
}

TEST_F(GridTest, TheOpenFrontedInsideBelongsToItsNeighboursViews) {
    struct Case {
        int from, delta;
        std::vector<int> indoorOnAtEnd;
    };
    // The inside of 3 is on at 2 and 4 but off at 1 and 5: from 4 by 1 ends at 5, two places away,
    // with no inside on.
    const Case cases[] = {{1, 1, {3}}, {2, -1, {}}, {3, 1, {3}}, {4, 1, {}}};
    start(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        grid->actualRoom = c.from;
        grid->ChangeRoom(c.delta);
        rt.stepFrames(61);
        EXPECT_EQ(on(1), c.indoorOnAtEnd);
    }
}

TEST_F(GridTest, RequestsPastTheEndsOrDuringAMoveAreRefused) {
    start(7);
    grid->ChangeRoom(1);
    EXPECT_TRUE(posts.empty());
    EXPECT_FALSE(grid->isChangingLocation());
    grid->ChangeRoom(-1);
    rt.stepFrames(30);
    grid->ChangeRoom(-1);  // half a second in: ignored
    grid->ChangeDepth(1);
    // 61 frames in all, enough to end the first move: 7 - 1 = 6, where an accepted second request
    // would have given 5.
    rt.stepFrames(31);
    EXPECT_EQ(grid->actualRoom, 6);
    EXPECT_EQ(grid->actualDepth, 0);
}

TEST_F(GridTest, GoingInWaitsThenMovesTheCameraForward) {
    struct Case {
        int room;
        float z;
    };
    start(0);
    for (const Case& c : {Case{5, -9.7f}, Case{3, -8.5f}}) {
        SCOPED_TRACE(c.room);
        grid->actualRoom = c.room;
        grid->actualDepth = 0;
        camera->setLocalPosition({14.0f * c.room - 42, 2, -17.2f});
        grid->ChangeDepth(1);
        rt.stepFrames(19);  // within the 0.33 s wait
        EXPECT_FLOAT_EQ(camera->localPosition().z, -17.2f);
        // 19 + 61 = 80 frames, about 1.33 s, cover the wait and the whole move.
        rt.stepFrames(61);
        EXPECT_NEAR(camera->localPosition().z, c.z, 1e-4f);
        EXPECT_EQ(on(1), std::vector<int>{c.room});
        EXPECT_TRUE(on(0).empty());
        EXPECT_FALSE(grid->isChangingLocation());
    }
    std::vector<StartedSound> started;
    AudioSystem& audio = rt.service<AudioSystem>();
    audio.drainStartedSounds(started);
    ASSERT_EQ(started.size(), 2u);
    // The label is the name of the SceneSound member, not of the clip, which was made as "enter".
    // Room 5 went first, so its sound comes first.
    EXPECT_EQ(audio.labelsOf(started[0]).clip, "enterStore");
    EXPECT_EQ(audio.labelsOf(started[1]).clip, "openWoodenDoor");
    EXPECT_EQ(audio.labelsOf(started[1]).channel, "SFX_CHANNEL");
}

}  // namespace
