#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/core.h"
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
    void add(OverlaySource& s) { m_sources.push_back(&s); }
    void remove(OverlaySource& s) { m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), &s), m_sources.end()); }
    // In draw order.
    const std::vector<OverlaySource*>& sources() {
        std::stable_sort(m_sources.begin(), m_sources.end(),
                         [](auto* a, auto* b) { return a->overlayOrder() < b->overlayOrder(); });
        return m_sources;
    }

private:
    std::vector<OverlaySource*> m_sources;
};

}  // namespace engine
