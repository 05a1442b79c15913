/*
 * Gives UI tests a runtime with one canvas on a 1920 x 1080 screen, plus short ways to build
 * elements and read back what is drawn or hit. Elements become children of the canvas or of a
 * given parent, quads collects what the canvas draws, and hit asks the runtime's hit tester. The
 * screen is global state, so it is saved before the first change and restored on destruction.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/screen.h"
#include "engine/ui/ui.h"

namespace engine::testing {

// A runtime with one canvas on a screen the test chooses (put back afterwards).
class UiTest : public ::testing::Test {
  protected:
    // The copy is taken in the initialiser list, before setScreen overwrites the shared screen.
    UiTest() : m_savedScreen(screen()) {
        setScreen(1920, 1080);
        canvasObject = &rt.createObject("Canvas");
        canvas = &canvasObject->addComponent<Canvas>();
    }
    ~UiTest() override { screen() = m_savedScreen; }

    static void setScreen(int width, int height) {
        screen().width = width;
        screen().height = height;
    }

    // A child whose rect is `size` with its pivot `position` from the anchor point.
    SceneObject& element(SceneObject& parent, const char* name, Vec2 size, Vec2 position = {},
                         Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
        SceneObject& o = parent.createChild(name);
        auto& rect = o.addComponent<RectTransform>();
        // With both anchors on one point the parent adds nothing to the size, so sizeDelta is the
        // whole size.
        rect.anchorMin = rect.anchorMax = anchor;
        rect.pivot = pivot;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return o;
    }
    SceneObject& element(const char* name, Vec2 size, Vec2 position = {}) {
        return element(*canvasObject, name, size, position);
    }
    // An element with a plain-colour image.
    UiImage& imageElement(SceneObject& parent, const char* name, Vec2 size, Vec2 position = {}) {
        return element(parent, name, size, position).addComponent<UiImage>();
    }
    UiImage& imageElement(const char* name, Vec2 size, Vec2 position = {}) {
        return imageElement(*canvasObject, name, size, position);
    }

    std::vector<ScreenQuad> quads() {
        std::vector<ScreenQuad> out;
        canvas->collectQuads(out);
        return out;
    }
    SceneObject* hit(Vec2 p) { return rt.service<UiHitTester>().hitTest(p); }

    Runtime rt;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

  private:
    Screen m_savedScreen;
};

// The screen box around a quad's corners.
inline ScreenRect boundsOf(const ScreenQuad& q) {
    // Starting from the first corner rather than zero keeps the box right wherever the quad lies.
    // For a rotated quad the result is the enclosing upright box.
    float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
    for (const Vec2& c : q.corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

inline void expectRectNear(const ScreenRect& actual, const ScreenRect& expected, float tolerance = 1e-2f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace engine::testing
