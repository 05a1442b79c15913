#pragma once

#include "engine/core/core.h"
#include "engine/log/log.h"

namespace NimbalooKit {

// Base of the components a scene holds exactly one of. Found lazily on first request and
// found again after the cached one has been destroyed; nothing registers itself.
template <class T>
class Singleton : public engine::Component {
  public:
    static T* instance() {
        if (!m_instance) {
            engine::Runtime* rt = engine::Runtime::current();
            m_instance = rt ? rt->findComponent<T>() : nullptr;
        }
        if (!m_instance)
            engine::log::error("An instance of ", T::kTypeName,
                               " is needed in the scene, but there is none.");
        return m_instance.get();
    }

  protected:
    static inline engine::Weak<T> m_instance;
};

}  // namespace NimbalooKit
