#pragma once

#include "engine/core/core.h"
#include "engine/ui/ui.h"

// The title over the blurred street: two shopping bags, the three words of the logo and the
// Play button pop in each time it shows, then bob and sway gently while it stays.
class GameTitleController : public engine::Component {
    SUNNY_COMPONENT(GameTitleController)
  public:
    engine::Weak<engine::RectTransform> Bag1Transform, Bag1BGTransform;
    engine::Weak<engine::RectTransform> Bag2Transform, Bag2BGTransform;
    engine::Weak<engine::RectTransform> TitleWord1Transform;
    engine::Weak<engine::RectTransform> TitleWord2Transform, TitleWord2BGTransform;
    engine::Weak<engine::RectTransform> TitleWord3Transform;
    engine::Weak<engine::UiImage> TitleWord3Image;
    engine::Weak<engine::RectTransform> ButtonPlayTransform;
    engine::Weak<engine::UiImage> ButtonPlayImage;

    void Show();

  protected:
    void onUpdate() override;

  private:
    void jumpWord3();
};
