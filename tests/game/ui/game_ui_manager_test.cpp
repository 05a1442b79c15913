/*
 * Checks the HUD against a real GameManager and SceneController, with taps made by calling the
 * handlers directly. The game state decides what the HUD shows, while a travel tap goes through
 * the HUD to the grid, whose move then has to run out in stepped time before another is taken. The
 * last test stands apart from that fixture and covers the spring that a button plays before its
 * action runs.
 */
#include "game/ui/game_ui_manager.h"

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/ui/ui.h"
#include "game/core/game_manager.h"
#include "game/core/message_kit.h"
#include "game/town/depth_button.h"
#include "game/town/scene_controller.h"
#include "game/ui/button_feedback.h"

using namespace engine;

namespace {

// The game shell around the HUD: the state, a street of eight places and a camera.
class HudTest : public ::testing::Test {
  protected:
    HudTest() {
        NimbalooKit::MessageKit<>::ClearMessageTable();
        manager = &rt.createObject("GameManager").addComponent<GameManager>();
        manager->SetGameState(GameState::GameTitle);  // the game scene comes alive on the title
        SceneObject& cam = rt.createObject("Camera");
        cam.transform().setLocalPosition({-42, 2, -17.2f});
        cam.addComponent<Camera>().isMain = true;
        grid = &rt.createObject("Grid").addComponent<SceneController>();
        for (int depth = 0; depth < 2; ++depth)
            for (int r = 0; r < 8; ++r) {
                SceneObject& roomObject = rt.createObject("Room");
                auto& room = roomObject.addComponent<RoomController>();
                room.RoomNumber = r;
                room.RoomDepth = depth;
                (depth ? grid->indoorRooms : grid->outdoorRooms).emplace_back(&room);
                // Kept by depth and number so that a test can hang a button under a chosen place.
                rooms[depth][r] = &roomObject;
            }
        SceneObject& hudObject = rt.createObject("HUD");
        // The HUD stays off until its arrows and menu button are set, so it never comes alive
        // without them.
        hudObject.setActive(false);
        hud = &hudObject.addComponent<GameUIManager>();
        for (auto* arrow : {&left, &right}) {
            *arrow = &hudObject.createChild("Arrow");
            (*arrow)->addComponent<UiImage>();
        }
        hud->LeftArrow = left;
        hud->RightArrow = right;
        hud->MenuButton = &hudObject.createChild("Menu");
        hudObject.setActive(true);
        rt.stepFrames(1);
    }
    // An arrow is hidden by disabling its image while its object stays active, so activeSelf()
    // would not tell; the menu button is checked the other way, by its object.
    bool shown(SceneObject* arrow) const { return arrow->getComponent<UiImage>()->enabled(); }

    Runtime rt;
    GameManager* manager = nullptr;
    SceneController* grid = nullptr;
    GameUIManager* hud = nullptr;
    SceneObject* left = nullptr;
    SceneObject* right = nullptr;
    SceneObject* rooms[2][8] = {};
};

TEST_F(HudTest, TheArrowThatWouldLeaveTheStreetIsHidden) {
    struct Case {
        int room;
        bool left, right;
    };
    for (const Case& c : {Case{0, false, true}, Case{3, true, true}, Case{7, true, false}}) {
        grid->actualRoom = c.room;
        // From the second case on the state is Playing already; setting it again must still
        // refresh the arrows for the new room.
        manager->SetGameState(GameState::Playing);
        EXPECT_EQ(shown(left), c.left) << c.room;
        EXPECT_EQ(shown(right), c.right) << c.room;
    }
    manager->SetGameState(GameState::GameTitle);
    EXPECT_FALSE(shown(left));
    EXPECT_FALSE(shown(right));
    EXPECT_FALSE(hud->MenuButton->activeSelf());
}

TEST_F(HudTest, TravelTapsWithinASecondMakeOneMove) {
    manager->SetGameState(GameState::Playing);
    hud->OnTapChangeRoomButton(1);
    rt.stepSeconds(0.5);
    hud->OnTapChangeRoomButton(1);
    rt.stepSeconds(0.6);
    // 1.1 s after the first tap its move is over. The tap at 0.5 s was dropped and not queued, so
    // the room is 1; the next tap is taken and leads to 2.
    EXPECT_EQ(grid->actualRoom, 1);
    hud->OnTapChangeRoomButton(1);
    rt.stepSeconds(1.1);
    EXPECT_EQ(grid->actualRoom, 2);
    EXPECT_EQ(manager->gameState(), GameState::Playing);
}

TEST_F(HudTest, OnlyTheFirstPlayRunsTheIntroduction) {
    manager->SetGameState(GameState::GameTitle);
    hud->OnTapOnPlayButton();
    EXPECT_EQ(manager->gameState(), GameState::Intro);
    hud->HideGameIntroBars();
    // 31 frames, just over half a second, are enough for the bars to leave and play to begin.
    rt.stepFrames(31);
    EXPECT_EQ(manager->gameState(), GameState::Playing);
    hud->OnTapOnHomeButton();
    EXPECT_EQ(manager->gameState(), GameState::GameTitle);
    hud->OnTapOnPlayButton();
    EXPECT_EQ(manager->gameState(), GameState::Playing);
}

TEST_F(HudTest, ADepthButtonHidesDuringMovesAndComesBackAtItsPlace) {
    // The button stands at frontage 1 while the grid is at 0, so a move by 1 ends at its place.
    SceneObject& buttonObject = rooms[0][1]->createChild("GoIn");
    SceneObject& arrow = buttonObject.createChild("Arrow");
    auto& button = buttonObject.addComponent<DepthButton>();
    button.Arrow = &arrow;
    manager->SetGameState(GameState::Playing);
    rt.stepFrames(1);
    // Seen hidden twice (the title, then a move) it stays hidden until a move ends at its place.
    EXPECT_FALSE(arrow.activeSelf());
    hud->OnTapChangeRoomButton(1);
    EXPECT_TRUE(button.isBusy());
    rt.stepSeconds(1.1);
    EXPECT_TRUE(arrow.activeSelf());
    EXPECT_FALSE(button.isBusy());

    button.OnTap();
    // The depth changes within the tap; the 1.5 s that follow let the camera's move finish.
    EXPECT_EQ(grid->actualDepth, 1);
    rt.stepSeconds(1.5);
    EXPECT_FALSE(arrow.activeSelf());  // the move ended inside, not at this frontage
}

class Action : public Component {
    SUNNY_COMPONENT(Action)
  public:
    int runs = 0;
    void Run() { ++runs; }
};
// onTap holds its target and the name "Run" as text, so the operation has to be registered under
// that name to be found.
const auto kActionFields = registerComponent<Action>().operation("Run", &Action::Run);

TEST(ButtonFeedbackTest, TapsDuringTheSpringRunTheActionOnceAfterIt) {
    Runtime rt;
    SceneObject& o = rt.createObject("Button");
    auto& button = o.addComponent<Button>();
    auto& feedback = o.addComponent<ButtonFeedback>();
    auto& action = o.addComponent<Action>();
    feedback.onTap.calls.push_back({&action, "Run", {}});
    rt.stepFrames(1);
    button.click();
    // The squash is set by the click itself, before any frame is stepped.
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 0.7f);
    EXPECT_FLOAT_EQ(o.transform().localScale().y, 1.3f);
    for (int i = 0; i < 2; ++i) {
        // These clicks fall 3 and 6 frames after the first, about 0.05 and 0.1 s. The action has
        // not run by then, and after 0.2 s more it has run once, not three times.
        rt.stepFrames(3);
        button.click();  // dropped: still springing
    }
    EXPECT_EQ(action.runs, 0);
    rt.stepSeconds(0.2);
    EXPECT_EQ(action.runs, 1);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 1);
    // With the spring over, a click counts again.
    button.click();
    rt.stepSeconds(0.25);
    EXPECT_EQ(action.runs, 2);
}

}  // namespace
