#pragma once

#include <string>

#include "engine/core/routine.h"
#include "engine/core/tracked.h"

namespace engine {

class Runtime;
class SceneObject;
class Transform;

// Declares a component's type name, used by scene files, the field registry and inspection.
#define SUNNY_COMPONENT(TypeName)                       \
  public:                                               \
    static constexpr const char* kTypeName = #TypeName; \
    const char* typeName() const override {             \
        return kTypeName;                               \
    }

// Behaviour attached to a scene object. The hooks run in this order over its life:
// onCreate (once, when the object is first active in the hierarchy), onEnable/onDisable
// (whenever it or an ancestor toggles), onStart (once, just before its first frame),
// onUpdate and onLateUpdate (every frame), onDestroy (once, at the end of the frame it was destroyed in).
class Component : public Tracked {
  public:
    ~Component() override;

    virtual const char* typeName() const = 0;

    SceneObject& object() const { return *m_object; }
    Transform& transform() const;
    Runtime& runtime() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy of a live scene.
    bool isActiveAndEnabled() const { return m_live; }
    bool isCreated() const { return m_created; }
    bool isStarted() const { return m_started; }

    // Destroys this component at the end of the frame.
    void destroy();
    bool isBeingDestroyed() const { return m_destroyRequested; }

    // Starts a routine owned by this component; it runs at once to its first wait and
    // stops when the component is disabled or destroyed.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    template <class T>
    T* getComponent() const;

  protected:
    Component() = default;

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onUpdate() { m_skipsUpdate = true; }
    virtual void onLateUpdate() { m_skipsLateUpdate = true; }
    virtual void onDestroy() {}

  private:
    friend class SceneObject;
    friend class Runtime;

    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_live = false;
    bool m_started = false;
    bool m_destroyRequested = false;
    bool m_destroyed = false;
    // The default hooks mark themselves so the frame loop stops calling them.
    bool m_skipsUpdate = false;
    bool m_skipsLateUpdate = false;
    int m_updateSlot = -1;
    bool m_queuedForStart = false;
};

}  // namespace engine
