#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/camera/camera.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace sunny {

// The demo's popup: the button on its object opens or closes a panel that fades in over
// the street, and the street camera blurs while it is open.
class DemoPopup : public engine::Component {
    SUNNY_COMPONENT(DemoPopup)
  public:
    engine::Weak<engine::CanvasGroup> panel;
    engine::Weak<engine::Camera> streetCamera;
    std::shared_ptr<const engine::AudioClip> openClip;
    bool startOpen = false;

    void setOpen(bool open);
    bool isOpen() const { return m_open; }

  protected:
    void onStart() override;

  private:
    bool m_open = false;
    engine::TweenHandle m_fade;
};

}  // namespace sunny
