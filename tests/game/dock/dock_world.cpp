/*
 * Builds in code the dock that the dock tests play with and wires its parts to each other through
 * their public fields. The constructor hangs the frame under the camera and connects dock, slider
 * and drop detector, but makes no buttons. addButton and addCharacters then append buttons under
 * the strip that the dock knows as charactersGroup. The remaining helpers make pointer data for
 * direct calls and read the order back from activeButtons.
 */
#include "dock_world.h"

#include "engine/input/input.h"
#include "game/dock/character_selection_button_touch_detector.h"

using namespace engine;

namespace docktest {

DockWorld::DockWorld() : street(*SceneController::instance()) {
    sceneSound->OpenWindow = interactabletest::makeClip("OpenWindow");
    sceneSound->CloseWindow = interactabletest::makeClip("CloseWindow");
    sceneSound->ParentalGateWrongButton = interactabletest::makeClip("ParentalGateWrongButton");

    SceneObject& root = camera->object().createChild("Dock");
    dock = &root.addComponent<CharacterSelectionDock>();
    street.characterSelectionDock = dock;
    SceneObject& corner = root.createChild("BottomRight");
    SceneObject& bottom = root.createChild("Bottom");
    root.createChild("DockButton");
    slide = &bottom.createChild("Slide");
    SceneObject& strip = slide->createChild("Characters");
    strip.transform().setLocalPosition({0, 0.5f, 0});
    leftArrow = &slide->createChild("LeftArrow");
    rightArrow = &slide->createChild("RightArrow");

    handle = &slide->createChild("Handle");
    handle->transform().setLocalPosition({0, 1.2f, 0});
    handle->addComponent<BoxCollider2D>().size = {1, 0.4f};
    slider = &handle->addComponent<CharacterSelectionDockSlider>();
    slider->selectionDock = dock;
    slider->dockTransform = slide;
    slider->dragger = &handle->createChild("HandleView");

    SceneObject& drop = interactabletest::makeReceiverObject(*slide, "DropArea", {}, {8, 1.5f, 0.2f});
    detector = &drop.addComponent<CharacterSelectionDetector>();
    detector->dock = dock;
    detector->positionDelta = 1;

    dock->charactersGroup = &strip;
    dock->slider = slider;
    dock->dockButton = root.findChild("DockButton");
    dock->bottomRightAnchor = &corner;
    dock->bottomAnchor = &bottom;
    dock->leftCharacterArrow = leftArrow;
    dock->rightCharacterArrow = rightArrow;
}

CharacterSelectionButton& DockWorld::addButton(Character* character) {
    SceneObject& object = dock->charactersGroup->createChild("Button");
    // Kept inactive while it is put together, so the character, posY and both children are in
    // place by the time the button becomes active.
    object.setActive(false);
    auto& button = object.addComponent<CharacterSelectionButton>();
    button.originalCharacter = character;
    button.posY = 0.3f;
    object.createChild("View");
    SceneObject& touch = object.createChild("TouchDetector");
    touch.addComponent<BoxCollider2D>().size = {0.6f, 1};
    touch.addComponent<CharacterSelectionButtonTouchDetector>().dock = dock;
    object.setActive(true);
    return button;
}

std::vector<Character*> DockWorld::addCharacters(int count) {
    std::vector<Character*> made;
    for (int i = 0; i < count; ++i) {
        // Characters stand one unit apart: a count of 3 puts them at x 0, 1 and 2. A count of zero
        // makes nobody and returns an empty list.
        Character& character = charactertest::makeCharacter(room->object(), "Character" + std::to_string(i),
                                                            CharacterType::Adult_Male, {i * 1.0f, 0.8f, 0});
        addButton(&character);
        made.push_back(&character);
    }
    return made;
}

PointerEventData DockWorld::pointer(Vec2 press, Vec2 at) {
    PointerEventData event;
    event.pressPosition = press;
    event.position = at;
    // Set even when both points are equal, so the event counts as a drag without any movement.
    event.dragging = true;
    return event;
}

std::vector<int> DockWorld::positions() const {
    std::vector<int> out;
    // Entries are dereferenced without a check, so the listed buttons must still be alive.
    for (const auto& weak : dock->activeButtons) out.push_back(weak->positionInDock);
    return out;
}

}  // namespace docktest
