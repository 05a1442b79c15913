#pragma once

// The dock the dock tests play with, built in code in front of the character tests' camera:
// the dock's frame follows the camera, its sliding part sits at the bottom of the screen and
// holds the strip, the arrows, a drop area and the handle; buttons are added one by one,
// with or without a character.

#include <string>
#include <vector>

#include "../characters/character_world.h"
#include "game/dock/character_selection_button.h"
#include "game/dock/character_selection_detector.h"
#include "game/dock/character_selection_dock.h"
#include "game/dock/character_selection_dock_slider.h"

namespace docktest {

class DockWorld : public charactertest::CharacterWorld {
  protected:
    DockWorld();

    // A button at the end of the base order; `character` may be null.
    CharacterSelectionButton& addButton(Character* character);
    // `count` characters of the street who are not in the shop, each with its button.
    std::vector<Character*> addCharacters(int count);
    // Starts the dock: the frame before its first one.
    void start() { rt.stepFrames(1); }

    float stripX() const { return dock->charactersGroup->transform().localPosition().x; }
    void setStripX(float x) { dock->charactersGroup->transform().setLocalPosition({x, 0, 0}); }
    // The screen point of a world point at the strip's depth.
    engine::Vec2 screenOfStrip(engine::Vec3 local) const {
        return onScreen(dock->charactersGroup->transform().transformPoint(local));
    }
    // Pointer data for a direct call: pressed at `press`, now at `at`.
    static engine::PointerEventData pointer(engine::Vec2 press, engine::Vec2 at);
    std::vector<int> positions() const;

    SceneController& street;
    CharacterSelectionDock* dock = nullptr;
    CharacterSelectionDockSlider* slider = nullptr;
    CharacterSelectionDetector* detector = nullptr;
    engine::SceneObject* slide = nullptr;
    engine::SceneObject* handle = nullptr;
    engine::SceneObject* leftArrow = nullptr;
    engine::SceneObject* rightArrow = nullptr;
};

}  // namespace docktest
