/*
 * Loads engine components from scene text and reads their values back, both from the C++ members
 * and through TypeRegistry::describeFields. Each scene test parses its text, builds it into a
 * fresh Runtime and reports the build problems before it looks up objects by path. A separate test
 * loads sprites by name and checks the path they report and the names that are refused. The sprite
 * and sound tests need the built assets to be present.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/animation.h"
#include "engine/audio/audio.h"
#include "engine/camera/camera.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"

using namespace engine;
using nlohmann::json;

namespace {

// Every engine component a scene author may use, with its fields set from a file.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Camera", "components": [
        { "type": "Camera", "fields": { "fieldOfView": 40, "isMain": true, "blur": true, "cullingMask": 2147483648,
                                        "backgroundColor": "#88CCEE" } } ] },
    { "name": "Crate", "layer": 13, "components": [
        { "type": "RigidBody", "fields": { "mass": 2, "isKinematic": true, "freezeRotation": true } },
        { "type": "BoxCollider", "fields": { "size": [1, 2, 3], "isTrigger": true,
                                             "material": { "friction": 0.2, "bounciness": 0.5 } } },
        { "type": "SphereCollider", "fields": { "radius": 0.25 } },
        { "type": "CapsuleCollider", "fields": { "radius": 0.3, "height": 1.5, "direction": 0 } } ] },
    { "name": "Puff", "components": [
        { "type": "ParticleSystem", "fields": { "looping": false, "shape": "Cone", "simulationSpace": "World",
            "startSize": { "min": 0.1, "max": 0.2 }, "bursts": [ { "time": 0, "count": 12 } ],
            "startColor": { "min": [1, 1, 1], "max": [1, 0.8, 0.2, 1] } } },
        { "type": "Animator", "fields": { "defaultState": "Idle", "speed": 1.5, "states": [] } },
        { "type": "SpriteRenderer", "fields": { "color": [1, 0, 0, 0.5], "flipX": true, "sortingOrder": 3 } } ] },
    { "name": "Canvas", "components": [
        { "type": "Canvas", "fields": { "referenceResolution": [1280, 720], "matchWidthOrHeight": 1 } },
        { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1] } } ],
      "children": [
        { "name": "Panel", "components": [
            { "type": "RectTransform", "fields": { "sizeDelta": [400, 300] } },
            { "type": "UiImage", "fields": { "type": "Filled", "fillMethod": "Radial360", "fillAmount": 0.5 } },
            { "type": "CanvasGroup", "fields": { "alpha": 0.75, "interactable": false } },
            { "type": "RectMask" },
            { "type": "Button", "fields": { "targetGraphic": "Canvas/Panel", "pressedScale": 0.8 } },
            { "type": "ScrollRect", "fields": { "axis": "Horizontal", "content": "Canvas/Panel/Label" } } ],
          "children": [
            { "name": "Label", "components": [
                { "type": "RectTransform" },
                { "type": "UiText", "fields": { "text": "¡Hola!", "fontSize": 48, "horizontalAlign": "Left",
                                                "verticalAlign": "Top", "bestFit": true } } ] } ] } ] }
  ]
})";

TEST(EngineComponentFields, EveryEngineComponentLoadsFromAScene) {
    Runtime rt;
    std::string error;
    // On failure the optional is empty and error holds the reason, so the assertion prints it and
    // stops before the document is dereferenced.
    std::optional<JsonValue> doc = parseJson(kScene, "engine.scene", error);
    ASSERT_TRUE(doc) << error;
    Scene& scene = rt.createScene("Engine");
    std::vector<std::string> problems = buildScene(scene, *doc, "engine.scene");
    // Each problem is its own failure, so one run shows the complete list instead of stopping at
    // the first.
    for (const auto& p : problems) ADD_FAILURE() << p;
    scene.goLive();

    Camera* camera = scene.findByPath("Camera")->getComponent<Camera>();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
    // The file's 2147483648 is 2 to the power 31, one more than a signed 32-bit integer can hold.
    // It shows that the top bit survives the trip through JSON into the mask.
    EXPECT_EQ(camera->cullingMask, 1u << 31);
    EXPECT_TRUE(camera->blur);
    BoxCollider* box = scene.findByPath("Crate")->getComponent<BoxCollider>();
    EXPECT_EQ(box->size, (Vec3{1, 2, 3}));
    // A field inside a nested object: "material" is read into a struct member of the collider, and
    // "bounciness" into a member of that.
    EXPECT_FLOAT_EQ(box->material.bounciness, 0.5f);
    // Enum fields are written by name in the file, so "Cone" has to come out as the enumerator.
    EXPECT_EQ(scene.findByPath("Puff")->getComponent<ParticleSystem>()->shape, EmitterShape::Cone);
    // The fourth number of the colour list is its alpha.
    EXPECT_FLOAT_EQ(scene.findByPath("Puff")->getComponent<SpriteRenderer>()->color().a, 0.5f);
    EXPECT_FLOAT_EQ(scene.findByPath("Canvas/Panel")->getComponent<UiImage>()->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(scene.findByPath("Canvas/Panel")->getComponent<CanvasGroup>()->alpha(), 0.75f);
    EXPECT_EQ(scene.findByPath("Canvas/Panel/Label")->getComponent<UiText>()->text, "¡Hola!");

    // The driver's view of the same values.
    json image = TypeRegistry::describeFields(*scene.findByPath("Canvas/Panel")->getComponent<UiImage>());
    // Enums are described by name, the way they are written in the file.
    EXPECT_EQ(image["type"], "Filled");
    // 0.5 has an exact binary form, so comparing a stored float with a double is exact here. A
    // value such as 0.1 would not compare equal this way.
    EXPECT_EQ(image["fillAmount"], 0.5);
    json button = TypeRegistry::describeFields(*scene.findByPath("Canvas/Panel")->getComponent<Button>());
    // The reference comes back as a path from the scene root. It names the object that holds the
    // Button itself, so a component may refer to its own object.
    EXPECT_EQ(button["targetGraphic"], "Canvas/Panel");
}

// The part before the slash picks the atlas and the part after it the region. A loaded sprite can
// be traced back to that name through pathOf, which lets a reference to it be written as text
// again.
TEST(EngineComponentFields, SpritesAreNamedByAtlasAndRegion) {
    std::string error;
    auto sprite = Resources::tryLoad<Sprite>("town/tree", error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(Resources::pathOf(sprite.get()), "town/tree");
    EXPECT_FALSE(Resources::tryLoad<Sprite>("town/no-such-sprite", error));
    // The message has to name the missing region, so that an author can find the misspelt name.
    EXPECT_NE(error.find("no-such-sprite"), std::string::npos) << error;
    // A path that climbs out with ".." is refused, even though its last two parts name a sprite
    // that exists.
    EXPECT_FALSE(Resources::tryLoad<Sprite>("../town/tree", error));
}

}  // namespace

TEST(EngineComponentFields, SoundsLoadFromTheBuiltClips) {
    Runtime rt;
    std::string error;
    std::optional<JsonValue> doc = parseJson(R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "fields": {"clip": "sounds/music_loop", "loop": true, "volume": 0.5}},
        {"type": "AudioListener"}]}]})",
                                             "sound.scene", error);
    ASSERT_TRUE(doc) << error;
    Scene& scene = rt.createScene("Sound");
    // The list returned by buildScene lives until the loop ends, so it can be walked without a
    // variable of its own.
    for (const auto& p : buildScene(scene, *doc, "sound.scene")) ADD_FAILURE() << p;
    auto* source = scene.findByPath("Music")->getComponent<AudioSource>();
    // This must stop the test on failure, because the next lines dereference the clip.
    ASSERT_TRUE(source->clip);
    EXPECT_GT(source->clip->length(), 4.0f);
    // The described value is the same text the file used, without an extension.
    EXPECT_EQ(TypeRegistry::describeFields(*source)["clip"], "sounds/music_loop");
}
