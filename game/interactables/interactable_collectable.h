#pragma once

#include "engine/core/core.h"

class Interactable;

// Marks an item that bags, gift boxes and the wrapping counter swallow whole.
class InteractableCollectable : public engine::Component {
    SUNNY_COMPONENT(InteractableCollectable)
public:
    Interactable* interactable() const;
    // 0.1 s later the item may touch other interactables again.
    void RestoreColliders();

protected:
    void onCreate() override;

private:
    engine::Weak<Interactable> m_interactable;
};
