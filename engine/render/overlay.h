#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/service.h"
#include "engine/render/screen_quad.h"

namespace engine {

// Something drawn over every camera, in screen space (the UI canvases).
class OverlaySource {
  public:
    virtual ~OverlaySource() = default;
    virtual int overlayOrder() const = 0;  // lower draws first
    virtual void collectQuads(std::vector<ScreenQuad>& out) = 0;
};

// The overlay sources of one runtime; the renderer draws them after the cameras.
class Overlays : public Service {
  public:
    explicit Overlays(Runtime&) {}
    // Kept in draw order here, so drawing never sorts (sorting may allocate).
    void add(OverlaySource& s) {
        auto at = std::upper_bound(m_sources.begin(), m_sources.end(), &s,
                                   [](auto* a, auto* b) { return a->overlayOrder() < b->overlayOrder(); });
        m_sources.insert(at, &s);
    }
    void remove(OverlaySource& s) {
        m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), &s), m_sources.end());
    }
    // In draw order (a source whose order changes re-adds itself).
    const std::vector<OverlaySource*>& sources() const { return m_sources; }

  private:
    std::vector<OverlaySource*> m_sources;
};

}  // namespace engine
