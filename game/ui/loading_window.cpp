/*
 * Runs the waiting window: Show and Close set the loading flag, start a background fade and then
 * hand over to the base popup, while the per-frame update turns the gears for as long as the flag
 * is set.
 */
#include "game/ui/loading_window.h"

#include "engine/scene/scene.h"

using namespace engine;

void LoadingWindow::fadeBackground(float alpha) {
    // Stops the previous fade first, so a quick Show and Close do not leave two fades pulling at
    // one image.
    m_backgroundFade.kill(false);
    if (UiImage* image = background.get())
        m_backgroundFade = tween::fade(*image, alpha, 0.3f).ease(Ease::OutQuad);
}

void LoadingWindow::Show() {
    m_isLoading = true;
    fadeBackground(0);
    PopupUIManagerWindowBase::Show(false, 0);
}

void LoadingWindow::Close() {
    m_isLoading = false;
    fadeBackground(0.5f);
    PopupUIManagerWindowBase::Close(false, 0, false);
}

// The step is per frame, not per second: 3 degrees at 60 frames a second make half a turn each
// second.
void LoadingWindow::onUpdate() {
    if (!m_isLoading) return;
    auto turn = [](const Weak<SceneObject>& gear, Vec3 delta) {
        if (SceneObject* g = gear.get())
            g->transform().setLocalRotation(g->transform().localRotation() * Quat::euler(delta));
    };
    turn(gear1, rotDelta);
    // Turned the opposite way to its two neighbours, as meshing gears would be.
    turn(gear2, -rotDelta);
    turn(gear3, rotDelta);
}

namespace {
const auto kLoadingWindowFields = registerComponent<LoadingWindow>()
                                      .field("background", &LoadingWindow::background)
                                      .field("gear1", &LoadingWindow::gear1)
                                      .field("gear2", &LoadingWindow::gear2)
                                      .field("gear3", &LoadingWindow::gear3);
}  // namespace
