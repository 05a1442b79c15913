/*
 * Checks which object a screen position picks. The tests mostly project a world point to the
 * screen, send it through the event system's raycast and compare the object found, so projection
 * and picking have to agree. The search runs in a fixed order: hit providers by priority, then
 * cameras from the topmost drawn down, then the boxes a camera draws, nearest first, with near
 * ties settled by the middle. The fixture builds one camera with a raycaster, and loops that reuse
 * it for new boxes destroy the old ones and step a frame before the next case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"

using namespace engine;

namespace {

// A camera at z = -10 looking along +z with a touch raycaster, over a 1920 x 1080 screen.
class TouchPickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = screen();
        screen().width = 1920;
        screen().height = 1080;
        cameraObject.transform().setPosition({0, 0, -10});
    }
    void TearDown() override { screen() = saved; }

    SceneObject& box(const std::string& name, Vec3 position, Vec2 size = {2, 2}) {
        SceneObject& o = rt.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider2D>().size = size;
        return o;
    }
    // Not rounded to pixels, so a point just inside an edge stays inside.
    Vec2 screenOf(Vec3 world, const Camera* cam = nullptr) const {
        Vec3 s = (cam ? cam : &camera)->worldToScreenPoint(world);
        return {s.x, s.y};
    }
    SceneObject* pick(Vec2 screenPos) {
        PointerHit hit;
        return events.raycast(screenPos, hit) ? hit.object.get() : nullptr;
    }

    Screen saved;
    Runtime rt;
    SceneObject& cameraObject = rt.createObject("Camera");
    Camera& camera = cameraObject.addComponent<Camera>();
    // Added after the camera, because a raycaster on an object without one logs an error and hits
    // nothing.
    TouchRaycaster& raycaster = cameraObject.addComponent<TouchRaycaster>();
    EventSystem& events = rt.service<EventSystem>();
};

// A turned, stretched box with an offset: only points inside its local rectangle hit.
TEST_F(TouchPickTest, HitFollowsTheBoxInItsObjectsPlane) {
    SceneObject& o = box("Sign", {1, 0.5f, 2});
    o.transform().setEulerAngles({0, 30, 20});
    o.transform().setLocalScale({2, 1, 3});
    auto* collider = o.getComponent<BoxCollider2D>();
    collider->size = {1, 1};
    collider->offset = {0.5f, 0};  // local x spans [0, 1], y spans [-0.5, 0.5]
    struct Case {
        Vec2 local;
        bool hits;
    };
    // The points near an edge lie 0.05 to either side of it, which is 0.1 in the world along the
    // doubled x.
    const Case cases[] = {{{0.5f, 0}, true},      {{0.95f, 0.45f}, true}, {{0.05f, -0.45f}, true},
                          {{1.05f, 0}, false},    {{-0.05f, 0}, false},   {{0.5f, 0.55f}, false},
                          {{0.5f, -0.55f}, false}};
    for (const Case& c : cases) {
        Vec3 world = o.transform().transformPoint({c.local.x, c.local.y, 0});
        PointerHit hit;
        bool hits = events.raycast(screenOf(world), hit);
        EXPECT_EQ(hits, c.hits) << "local " << c.local.x << ", " << c.local.y;
        if (!hits || !c.hits) continue;
        EXPECT_EQ(hit.object.get(), &o);
        EXPECT_EQ(hit.camera.get(), &camera);
        EXPECT_NEAR(distance(hit.worldPosition, world), 0, 1e-3f);
        EXPECT_NEAR(hit.distance, distance(world, cameraObject.transform().position()), 1e-3f);
    }
}

TEST_F(TouchPickTest, NearerOfTwoOverlappingBoxesWinsWhicheverCameFirst) {
    for (bool nearFirst : {true, false}) {
        SceneObject& first = box("First", {0, 0, nearFirst ? 1.0f : 4.0f});
        // First covers x from -1 to 1 and second from -0.5 to 1.5, so both cover 0.2. The ray to
        // 1.3 at z = 4 crosses z = 1 at 1.3 * 11 / 14, about 1.02, so it misses first at either
        // depth.
        SceneObject& second = box("Second", {0.5f, 0, nearFirst ? 4.0f : 1.0f});
        SceneObject& nearer = nearFirst ? first : second;
        EXPECT_EQ(pick(screenOf({0.2f, 0, 1})), &nearer) << "near first: " << nearFirst;
        // Beside the near box only the far one is there.
        EXPECT_EQ(pick(screenOf({1.3f, 0, 4})), &second) << "near first: " << nearFirst;
        first.destroy();
        second.destroy();
        rt.stepFrames(1);
    }
}

// Touch areas bigger than their pictures overlap their neighbours on a shelf: where two boxes at
// one depth overlap, the one whose middle is nearer the finger takes the touch, whichever came
// first; a box clearly in front still wins over the middle of one behind it.
TEST_F(TouchPickTest, OfTwoOverlappingBoxesSideBySideTheOneCentredNearerTheFingerWins) {
    struct Case {
        const char* name;
        float secondZ;
        Vec3 touched;
        bool secondWins;
    };
    // The middles are at x = -0.5 and 0.5. Height counts too: from (0.2, 0.8) the first is about
    // 1.06 away and the second 0.85. A depth gap of 0.02 is still level, one of 0.5 is not.
    const Case cases[] = {
        {"level, nearer the first's middle", 2, {-0.3f, 0, 2}, false},
        {"level, nearer the second's middle", 2, {0.4f, 0, 2}, true},
        {"level, off both middles by height", 2, {0.2f, 0.8f, 2}, true},
        {"second a hair behind, nearer its middle", 2.02f, {0.4f, 0, 2}, true},
        {"second clearly behind, nearer its middle", 2.5f, {0.4f, 0, 2}, false},
    };
    for (bool firstEnabledFirst : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SceneObject* made[2];
            for (int i = 0; i < 2; ++i) {
                // Swaps the order of creation only: made[0] is the first box and made[1] the
                // second in both passes.
                const bool first = (i == 0) == firstEnabledFirst;
                made[first ? 0 : 1] =
                    &box(first ? "First" : "Second", first ? Vec3{-0.5f, 0, 2} : Vec3{0.5f, 0, c.secondZ});
            }
            EXPECT_EQ(pick(screenOf(c.touched)), made[c.secondWins ? 1 : 0])
                << "first enabled first: " << firstEnabledFirst;
            for (SceneObject* o : made) o->destroy();
            rt.stepFrames(1);
        }
    }
}

// Each way of taking the near box out of play lets the touch reach the far one.
TEST_F(TouchPickTest, IgnoredBoxesLetTheTouchThrough) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& nearBox)> spoil;
    };
    const Case cases[] = {
        {"collider disabled", [](SceneObject& o) { o.getComponent<BoxCollider2D>()->setEnabled(false); }},
        {"object inactive", [](SceneObject& o) { o.setActive(false); }},
        {"parent inactive",
         [this](SceneObject& o) {
             SceneObject& parent = rt.createObject("Parent");
             o.transform().setParent(&parent.transform());
             parent.setActive(false);
         }},
        {"layer not drawn by the camera",
         [this](SceneObject& o) { o.setLayer(5), camera.cullingMask &= ~(1u << 5); }},
        {"behind the camera",
         [](SceneObject& o) {
             // The camera stands at z = -10, so this box is still on the ray's line but 2 behind
             // the camera.
             o.transform().setPosition({0, 0, -12});
         }},
        {"squashed to zero scale",
         [](SceneObject& o) {
             o.transform().setLocalScale({0, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SceneObject& nearBox = box("Near", {0, 0, 0});
        SceneObject& farBox = box("Far", {0, 0, 5}, {4, 4});
        c.spoil(nearBox);
        EXPECT_EQ(pick(screenOf({0, 0, 0})), &farBox) << c.name;
        if (SceneObject* p = nearBox.parent()) p->destroy();
        nearBox.destroy();
        farBox.destroy();
        // The camera is shared, so a bit cleared by the layer case would carry over into later
        // ones.
        camera.cullingMask = 0xFFFFFFFFu;
        rt.stepFrames(1);
    }
}

TEST_F(TouchPickTest, SwitchedOffRaycasterHitsNothing) {
    SceneObject& o = box("Box", {0, 0, 0});
    Vec2 centre = screenOf({0, 0, 0});
    raycaster.setEnabled(false);
    EXPECT_EQ(pick(centre), nullptr);
    raycaster.setEnabled(true);
    EXPECT_EQ(pick(centre), &o);
}

// An overlay camera drawn on top is asked first, even when its box lies farther away.
TEST_F(TouchPickTest, CameraDrawnOnTopIsAskedFirst) {
    SceneObject& overlayObject = rt.createObject("OverlayCamera");
    overlayObject.transform().setPosition({0, 0, -10});
    auto& overlay = overlayObject.addComponent<Camera>();
    overlay.depth = 1;
    overlay.cullingMask = 1u << 31;
    overlayObject.addComponent<TouchRaycaster>();
    // The layers are split: the overlay draws layer 31 alone and the main camera all others, so
    // each box can be hit through just one camera.
    camera.cullingMask = ~(1u << 31);

    SceneObject& world = box("World", {0, 0, 0}, {6, 6});
    // 18 from the cameras against 10 for the world box, so distance alone would pick the other
    // one.
    SceneObject& badge = box("Badge", {0, 0, 8});
    badge.setLayer(31);
    EXPECT_EQ(pick(screenOf({0, 0, 0})), &badge);
    EXPECT_EQ(pick(screenOf({2.5f, 0, 0})), &world);  // nothing of the overlay there
    overlay.depth = -1;
    EXPECT_EQ(pick(screenOf({0, 0, 0})), &world);
}

TEST_F(TouchPickTest, PointOutsideTheCamerasViewportMisses) {
    camera.viewportWidth = 0.5f;  // left half of the screen
    SceneObject& o = box("Box", {0, 0, 0}, {40, 40});
    // The viewport is 960 px wide and the box reaches well past the view, so only the viewport's
    // edge can reject x = 1500.
    EXPECT_EQ(pick({100, 540}), &o);
    EXPECT_EQ(pick({1500, 540}), nullptr);
}

// Listens to the log for as long as it lives and keeps the errors. The text is copied into a
// string, since a view may not outlive the call.
class CapturedLog : public log::Sink {
  public:
    CapturedLog() { log::addSink(*this); }
    ~CapturedLog() override { log::removeSink(*this); }
    void write(log::Level level, std::string_view text) override {
        if (level == log::Level::Error) errors.emplace_back(text);
    }
    std::vector<std::string> errors;
};

TEST_F(TouchPickTest, RaycasterWithoutACameraSaysWhereAndHitsNothing) {
    CapturedLog log;
    // Leaves the stray raycaster as the only one that could hit the box.
    raycaster.setEnabled(false);
    SceneObject& stray = rt.createObject("Stray");
    stray.addComponent<TouchRaycaster>();
    box("Box", {0, 0, 0});
    // Adding the component is enough to log the error; no frame has run. The assert stops here if
    // the list is empty, because the next line reads its first entry.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("Stray"), std::string::npos);
    EXPECT_EQ(pick(screenOf({0, 0, 0})), nullptr);
}

// The answer can be changed or set to null during a test; null means nothing of the UI is there.
class FakeCanvas : public PointerHitProvider {
  public:
    FakeCanvas(SceneObject* answer, int priority) : answer(answer), priority(priority) {}
    SceneObject* hitTest(Vec2) override { return answer; }
    int hitPriority() const override { return priority; }
    SceneObject* answer;
    int priority;
};

TEST_F(TouchPickTest, UiProvidersAreAskedBeforeTheWorld) {
    SceneObject& world = box("World", {0, 0, 0});
    SceneObject& button = rt.createObject("Button");
    SceneObject& popup = rt.createObject("Popup");
    Vec2 centre = screenOf({0, 0, 0});
    FakeCanvas hud(&button, 0);
    events.addHitProvider(hud);
    EXPECT_EQ(pick(centre), &button);
    PointerHit hit;
    events.raycast(centre, hit);
    EXPECT_FALSE(hit.camera);
    {
        // Added later but with the higher priority, 10 against 0, so it is asked before the hud.
        FakeCanvas popupCanvas(&popup, 10);
        events.addHitProvider(popupCanvas);
        EXPECT_EQ(pick(centre), &popup);
    }  // gone: it leaves the event system on its own
    EXPECT_EQ(pick(centre), &button);
    hud.answer = nullptr;  // a transparent spot lets the touch through
    EXPECT_EQ(pick(centre), &world);
    events.removeHitProvider(hud);
    // Restored so that the world can only win because the provider was removed, not because it
    // answers null.
    hud.answer = &button;
    EXPECT_EQ(pick(centre), &world);
}

}  // namespace
