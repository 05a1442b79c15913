/*
 * Declares the waiting window, whose one loading flag both answers isLoading() and decides whether
 * the gears turn.
 */
#pragma once

#include "engine/ui/ui.h"
#include "game/ui/popup_window_base.h"

// A waiting window with three turning gears.
class LoadingWindow : public PopupUIManagerWindowBase {
    SUNNY_COMPONENT(LoadingWindow)
  public:
    engine::Weak<engine::UiImage> background;
    engine::Weak<engine::SceneObject> gear1, gear2, gear3;

    void Show();
    void Close();
    bool isLoading() const { return m_isLoading; }

  protected:
    void onUpdate() override;

  private:
    void fadeBackground(float alpha);
    engine::Vec3 rotDelta{0, 0, 3};  // degrees per frame
    bool m_isLoading = false;
    // Kept so that a new fade can stop the one still running.
    engine::TweenHandle m_backgroundFade;
};
