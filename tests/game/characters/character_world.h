#pragma once

// The town the character tests play in, built in code on the interactable tests' street: whole
// characters on tiny rigs of each kind, hats and toys to give them, and seats with an owner that
// writes down what it hears.

#include <string>
#include <vector>

#include "game/characters/capture_character.h"
#include "game/characters/capture_character_events.h"
#include "game/characters/character.h"
#include "game/characters/character_animations_base.h"
#include "game/characters/character_look.h"
#include "game/characters/interactable_wearable.h"
#include "game/interactables/interactable_world.h"

namespace charactertest {

// Haircuts and beard styles on the test rigs; skin colours are always three.
constexpr int kHaircuts = 2, kBeardStyles = 2, kEyeColors = 3;

struct CharacterParts {
    bool withMouth = true;
    bool withHair = true;
    bool withBeards = true;
};

// A character of `kind` on a rig of its kind, with look, animation component, four receivers on
// the receiver layer, four touch detectors with their ReleaseWearable, and its pivots. Its view's
// animator has every state a kind may play.
Character& makeCharacter(interactabletest::Parent parent, const std::string& name, CharacterType kind,
                         engine::Vec3 at, const CharacterParts& parts = {},
                         const interactabletest::AddParts& extra = {});

struct WearableOptions {
    bool head = false, hand = true, body = false;
    bool hideHair = false, babyCanCatchIt = false;
};
Interactable& makeWearable(interactabletest::Parent parent, const std::string& name, engine::Vec3 at,
                           const WearableOptions& options, const interactabletest::AddParts& extra = {});

// What a seat's owner heard, in order, as "Captured:Father" and the like.
class SeatOwner : public engine::Component, public ICaptureCharacterEvents {
    SUNNY_COMPONENT(SeatOwner)
  public:
    bool takesOthers = false;
    std::vector<std::string> heard;

    void OnCharacterCaptured(Interactable& i) override { note("Captured", i); }
    void OnCharacterReleased(Interactable& i) override { note("Released", i); }
    void OnTouchDetectorTap(Interactable& i) override { note("Tap", i); }
    bool OnOtherInteractableCaptured(Interactable& i) override {
        note("Other", i);
        return takesOthers;
    }
    void OnDragWithoutCapturedCharacter(Interactable& i) override { note("Without", i); }
    void OnDragCharacterOver(Interactable& i) override { note("Over", i); }
    void OnDragCharacterExit(Interactable& i) override { note("Exit", i); }

  private:
    void note(const char* what, Interactable& i) {
        heard.push_back(std::string(what) + ":" + i.object().name());
    }
};

// A seat on the receiver layer at `at` accepting `mask`, with its "Anchor", a "Touch" area and,
// when asked, a SeatOwner. Adults sit at (0, 0.5, 0) turned 10 degrees, kids at (0, 0.4, 0),
// babies at (0, 0.3, 0), dogs at (0, 0.2, 0).
// `owner` adds another owner before the captor looks for one.
CaptureCharacter& makeSeat(interactabletest::Parent parent, const std::string& name, engine::Vec3 at,
                           CharacterType mask = CharacterType::Any, bool withOwner = true,
                           const interactabletest::AddParts& owner = {});

inline SeatOwner* ownerOf(CaptureCharacter& seat) {
    return seat.getComponent<SeatOwner>();
}

// The named child somewhere under `root`, or null.
engine::SceneObject* findDeep(engine::SceneObject& root, const std::string& name);

// The one active child of a group, or -1 when none or several are.
inline int shownChild(const engine::SceneObject* group) {
    int shown = -1;
    for (int i = 0; i < group->childCount(); ++i)
        if (group->child(i).activeSelf()) {
            if (shown != -1) return -1;
            shown = i;
        }
    return shown;
}

// The street with its sound kit and one outdoor room "Shop" with its interactables group.
class CharacterWorld : public interactabletest::InteractableWorld {
  protected:
    CharacterWorld();
    // Steps past the seats' quiet start.
    void settle() { rt.stepFrames(10); }
};

}  // namespace charactertest
