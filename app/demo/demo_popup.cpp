/*
 * Each button click flips the open state through setOpen, which sets the camera blur at once and
 * fades the panel.
 */
#include "app/demo/demo_popup.h"

#include "engine/scene/scene.h"

namespace sunny {
using namespace engine;

void DemoPopup::onStart() {
    if (auto* button = getComponent<Button>())
        button->onClick.add([this] {
            if (auto* source = getComponent<AudioSource>(); source && openClip) source->playOneShot(openClip);
            setOpen(!m_open);
        });
    setOpen(startOpen);
}

void DemoPopup::setOpen(bool open) {
    m_open = open;
    if (Camera* camera = streetCamera.get()) camera->blur = open;
    CanvasGroup* group = panel.get();
    if (!group) return;
    // Left running, an earlier fade-out would switch off a panel that has just been reopened.
    m_fade.kill(false);
    if (open) group->object().setActive(true);
    m_fade = tween::fade(*group, open ? 1.0f : 0.0f, 0.3f).ease(Ease::OutQuad);
    // The panel is switched off only once faded out, or it would vanish at once. Opening switches
    // it on before fading.
    if (!open) m_fade.onComplete([group] { group->object().setActive(false); });
}

namespace {
const auto kDemoPopupFields = registerComponent<DemoPopup>()
                                  .field("panel", &DemoPopup::panel)
                                  .field("streetCamera", &DemoPopup::streetCamera)
                                  .field("openClip", &DemoPopup::openClip)
                                  .field("startOpen", &DemoPopup::startOpen);
}  // namespace

}  // namespace sunny
