#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "game/core/singleton.h"
#include "game/town/room_controller.h"

class ButtonHatsPool;
class CharacterSelectionDock;
class ClothesPool;
class ClothesStoragePool;

// The street's grid: eight locations along the street, each outdoors (depth 0) and indoors
// (depth 1). Owns which one is current, glides the main camera between them, switches on
// what is visible and announces every move on the message bus.
class SceneController : public NimbalooKit::Singleton<SceneController> {
    SUNNY_COMPONENT(SceneController)
  public:
    static constexpr int kRoomCount = 8;
    static constexpr float horizontalRoomDistance = 14.0f;
    static constexpr float firstLocationPosition = -42.0f;
    static constexpr float defaultCameraDepth = -17.2f;
    static constexpr int kOpenFrontedRoom = 3;

    std::vector<engine::Weak<RoomController>> outdoorRooms;
    std::vector<engine::Weak<RoomController>> indoorRooms;
    int startingRoomNumber = 0;
    int startingRoomDepth = 0;
    std::vector<engine::Weak<RoomController>> activeStartingScenes;
    engine::Vec3 startingCameraPosition;
    engine::Vec3 startingCameraRotation;
    float depthRoomDistance = 7.5f;
    engine::Weak<CharacterSelectionDock> characterSelectionDock;
    // Found among the grid's own children when it is created.
    engine::Weak<ClothesPool> clothesPool, buttonClothesPool;
    engine::Weak<ButtonHatsPool> buttonHatsPool;
    engine::Weak<ClothesStoragePool> clothesStoragePool;

    int actualRoom = 0;
    int actualDepth = 0;
    bool isChangingLocation() const { return m_isChangingLocation; }

    RoomController* GetRoom(int roomNumber, int depth) const;
    RoomController* GetActualRoom() const { return GetRoom(actualRoom, actualDepth); }
    void ChangeRoom(int roomDelta);
    void ChangeDepth(int newDepth);
    void StartCountingTime();
    void SavePlayingTimeAnalytics();
    void SetBackgroundMusicVolume(int oldDepth, int newDepth);
    void ShowVisibleLocations();
    void HideUnvisibleLocations();

  protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

  private:
    bool isVisible(int room, int depth) const;
    void closeDockSilently();
    float lastPlayingTimestamp = 0;
    bool m_isChangingLocation = false;
};
