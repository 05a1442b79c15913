#pragma once

#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "game/town/location_entrance.h"

class Character;

// One view of the street grid (a frontage or an inside): the root of everything in it, the
// sounds that live in it, and the frontage's facade and entrance doors that animate when the
// child goes in or out.
class RoomController : public engine::Component {
    SUNNY_COMPONENT(RoomController)
  public:
    engine::Weak<engine::SceneObject> facadeGroup;
    std::vector<engine::Weak<engine::SceneObject>> doors;
    bool changeDoorsRotation = false;  // read by nothing
    bool changeDoorsMovement = false;
    bool closeDoorsAfterEntered = false;
    float doorsRotation = 115;
    int RoomNumber = 0;
    int RoomDepth = 0;
    std::vector<engine::Weak<engine::AudioSource>> RoomAudioSources;
    std::vector<engine::Weak<Character>> RoomCharacters;
    // No entrance object exists yet, so this stays empty; the grid skips it.
    ILocationEntrance* locationEntrance = nullptr;

    void OnRoomEntered(bool shouldShowCharacters);
    void OnRoomExited();
    void OnChangeDepth(int newDepth);
    bool CheckIfCharacterIsInRoom(const Character& character) const;
    void OnCharacterJoined(Character& character);
    void OnCharacterLeft(const Character& character);
    void AddAudioSource(engine::AudioSource& source) { RoomAudioSources.emplace_back(&source); }
    void RemoveAudioSource(engine::AudioSource& source);
    engine::SceneObject* interactablesGroup() const { return m_interactablesGroup.get(); }

  protected:
    void onCreate() override;

  private:
    engine::Transform* door(int index) const;
    void fadeSounds(float volume);
    bool lists(const Character& character) const;
    void restoreCharacters();

    std::vector<engine::Vec3> m_doorsOriginalPosition;
    engine::Weak<engine::SceneObject> m_interactablesGroup;
};
