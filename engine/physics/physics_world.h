#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/service.h"
#include "engine/math/ray.h"
#include "engine/math/vector.h"

namespace engine {

class Collider;
class RigidBody;
class Runtime;
struct PhysicsWorldState;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

inline constexpr uint32_t layerBit(int layer) {
    return 1u << layer;
}
inline constexpr uint32_t kAllLayers = 0xffffffffu;

// The runtime's physics: steps once per fixed step, takes over poses game code set on
// transforms before the step, writes moving bodies back after it, then reports triggers.
//
// Layers: every collider uses its own object's layer, also inside a compound body. Contacts
// between bodies are filtered per collider pair, and ray casts test each collider's layer.
class PhysicsWorld : public Service {
  public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    Vec3 gravity() const;
    void setGravity(Vec3 gravity);

    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // Fills `hits` nearest first with at most `capacity` hits on layers in `layerMask`;
    // returns how many. Never allocates.
    int raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit* hits, int capacity,
                bool includeTriggers = true);
    // The nearest hit, if any.
    bool raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                 bool includeTriggers = true);

    // One fixed step of `seconds`; the runtime calls it at each FixedStep.
    void step(float seconds);

    void onStage(FrameStage stage) override;

    // Called by the components; not for game code. Removing keeps what was built for the
    // component, ready for its next add, until the component is forgotten.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void forgetCollider(Collider& collider);
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void forgetBody(RigidBody& body);

  private:
    Runtime& m_runtime;
    std::unique_ptr<PhysicsWorldState> m_state;
};

}  // namespace engine
