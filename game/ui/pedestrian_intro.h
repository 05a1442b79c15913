#pragma once

#include "engine/core/core.h"
#include "engine/core/random.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

class Introduction;

// A passer-by strolling along the pavement behind the title with a random look, one after the
// other until the introduction starts; then each finishes its walk, or turns about, and goes.
class PedestrianIntro : public engine::Component {
    SUNNY_COMPONENT(PedestrianIntro)
  public:
    engine::Weak<Introduction> introduction;
    // Each group's children are the alternative looks of one body part; one is shown.
    engine::Weak<engine::SceneObject> hairGroup, eyesGroup, beardGroup, topGroup, bottomGroup, sleeveLGroup,
        sleeveRGroup, legUpLGroup, legUpRGroup, legDwLGroup, legDwRGroup;
    // The flat figure (a character rig with a Walking state) that keeps facing the camera while
    // the walker turns, mirrored to the way it goes.
    engine::Weak<engine::SceneObject> figure;
    // The pavement in front of the title view: the walk runs between the two ends, and a walker
    // sent off mid-walk to the right turns about and leaves at turnBackX.
    engine::Vec3 leftEnd{-12, 0, -9.3f};
    engine::Vec3 rightEnd{12, 0, -9.3f};
    float turnBackX = -15;
    float walkSeconds = 6;

    void StartAnimation();
    void SetRandomLook();
    bool walksRight() const { return m_randomDir == 1; }
    bool stopped() const { return m_stopPedestrian; }

  protected:
    void onCreate() override;
    void onLateUpdate() override;
    void onDestroy() override;

  private:
    engine::Random& draws() const;
    void MoveRight();
    void MoveLeft();
    void walk(engine::Vec3 from, engine::Vec3 to, float facing);
    void HidePedestrian();
    void OnGameStateChanged();
    void OnLocationChanged();

    int m_randomDir = 0;
    bool m_stopPedestrian = false;
    engine::TweenHandle m_walk;
    engine::Sequence m_wait;
};
