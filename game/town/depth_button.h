#pragma once

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "game/town/room_controller.h"

// The bobbing arrow on a frontage (go in) or inside a place (go out). Hidden and deaf while
// the camera travels or the child is not playing; shown again when a move ends at its place.
class DepthButton : public engine::Component, public engine::IPointerClickHandler {
    SUNNY_COMPONENT(DepthButton)
  public:
    int depth = 1;
    float AmplitudeZ = 0.1f;
    engine::Weak<engine::SceneObject> Arrow;

    void onPointerClick(engine::PointerEventData&) override { OnTap(); }
    void OnTap();
    bool isBusy() const { return m_isBusy; }

  protected:
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

  private:
    void OnGameStateChanged();
    void OnLocationChanging();
    void OnFinishedTransition();
    void setArrowShown(bool shown);

    float m_initPosZ = 0;
    engine::Weak<RoomController> m_roomController;
    bool m_previousState = false;
    bool m_isBusy = false;
};
