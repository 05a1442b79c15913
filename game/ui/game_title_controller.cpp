/*
 * Plays the title's entrance and its idle motion. Show puts the pieces into their hidden state,
 * activates the object and starts delayed tweens, with a hop for the third word. onUpdate writes
 * the bags' and first word's positions, the third word's rotation and the Play button's scale from
 * the running time, so the entrance tweens must keep off those properties. A piece whose weak
 * handle is empty is skipped.
 */
#include "game/ui/game_title_controller.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {
const Vec3 kWord3Landing{0, -90, 0};
constexpr float kWord3JumpHeight = 20;

// One entrance entry: the final uniform scale, then the tween's duration and delay in seconds.
struct Pop {
    Weak<RectTransform> rect;
    float scale, duration, delay;
};

Transform* transformOf(const Weak<RectTransform>& rect) {
    RectTransform* r = rect.get();
    return r ? &r->transform() : nullptr;
}

void setAlpha(const Weak<UiImage>& image, float alpha) {
    if (UiImage* i = image.get()) {
        // A fade left over from an earlier Show would otherwise overwrite the alpha set here.
        tween::killAll(*i);
        i->setColor(i->color().withAlpha(alpha));
    }
}
}  // namespace

void GameTitleController::Show() {
    const Weak<RectTransform>* popping[] = {&Bag1BGTransform,      &Bag2BGTransform,     &Bag1Transform,
                                            &Bag2Transform,        &TitleWord1Transform, &TitleWord2Transform,
                                            &TitleWord2BGTransform};
    // Scale zero hides these seven until their delays have passed. Old tweens are killed first, so
    // a Show during an entrance starts it afresh.
    for (const Weak<RectTransform>* rect : popping)
        if (Transform* t = transformOf(*rect)) {
            tween::killAll(*t);
            t->setLocalScale({0, 0, 0});
        }
    // The third word is hidden by alpha instead of scale, and grows from 0.8 to 1 while it fades
    // in.
    if (Transform* word3 = transformOf(TitleWord3Transform)) {
        tween::killAll(*word3);
        word3->setLocalScale({0.8f, 0.8f, 0.8f});
    }
    setAlpha(TitleWord3Image, 0);
    setAlpha(ButtonPlayImage, 0);
    // Activated after the reset, so the pieces do not appear with their old scale or alpha.
    object().setActive(true);

    // The second bag and its background settle at 0.76 instead of 1. The last of these pops end at
    // 0.6 seconds, for instance 0.1 + 0.5 for the second word.
    const Pop pops[] = {{TitleWord1Transform, 1, 0.4f, 0.2f},   {TitleWord2Transform, 1, 0.5f, 0.1f},
                        {TitleWord2BGTransform, 1, 0.5f, 0.1f}, {Bag1BGTransform, 1, 0.4f, 0.15f},
                        {Bag2BGTransform, 0.76f, 0.4f, 0.2f},   {Bag1Transform, 1, 0.4f, 0.15f},
                        {Bag2Transform, 0.76f, 0.4f, 0.2f}};
    for (const Pop& pop : pops)
        if (Transform* t = transformOf(pop.rect))
            tween::scale(*t, pop.scale, pop.duration).delay(pop.delay).ease(Ease::OutBack);
    if (Transform* word3 = transformOf(TitleWord3Transform))
        tween::scale(*word3, 1, 0.3f).delay(0.5f).ease(Ease::OutQuad);
    jumpWord3();
    if (UiImage* word3 = TitleWord3Image.get()) tween::fade(*word3, 1, 0.3f).delay(0.5f).ease(Ease::OutQuad);
    if (UiImage* play = ButtonPlayImage.get()) tween::fade(*play, 1, 0.5f).delay(0.8f).ease(Ease::OutQuad);
}

// One hop, in the word's parent, from wherever it stands to its landing place.
void GameTitleController::jumpWord3() {
    Transform* word3 = transformOf(TitleWord3Transform);
    if (!word3) return;
    // Shared by the start callback that fills it and the setter that reads it. The starting place
    // is taken after the delay, not when the tween is built.
    auto from = std::make_shared<Vec3>();
    Transform* t = word3;
    tween::to([] { return 0.0f; },
              [t, from](float p) {
                  Vec3 at = *from + (kWord3Landing - *from) * p;
                  // 4p(1 - p) is 0 at both ends and 1 at p = 0.5, so the word rises 20 above the
                  // straight line halfway and lands exactly on its target.
                  at.y += kWord3JumpHeight * 4 * p * (1 - p);
                  t->setLocalPosition(at);
              },
              1.0f, 0.4f)
        .delay(0.5f)
        .ease(Ease::OutQuad)
        .onStart([t, from] { *from = t->localPosition(); })
        .target(t)
        .link(t->object());
}

void GameTitleController::onUpdate() {
    const float t = static_cast<float>(runtime().time().time);
    auto place = [](const Weak<RectTransform>& rect, Vec3 at) {
        if (Transform* tr = transformOf(rect)) tr->setLocalPosition(at);
    };
    // The first bag's y runs between 129 and 141, the second's between 164 and 176. Their
    // different rates let them drift out of step, while each background takes the same point as
    // its bag.
    const Vec3 bag1{-50, 135 + 6 * std::cos(2 * t), 0};
    const Vec3 bag2{135, 170 + 6 * std::sin(2.2f * t), 0};
    place(Bag1Transform, bag1);
    place(Bag1BGTransform, bag1);
    place(Bag2Transform, bag2);
    place(Bag2BGTransform, bag2);
    place(TitleWord1Transform, {0, 220 + 6 * std::cos(1.5f * t), 0});
    if (Transform* word3 = transformOf(TitleWord3Transform))
        word3->setLocalEulerAngles({0, 0, 2 * std::sin(3 * t)});
    // Width and height move against each other: at 1.02 wide the button is 0.98 high. A scale
    // tween on it would be overwritten here, which is why Show only fades it in.
    if (Transform* play = transformOf(ButtonPlayTransform))
        play->setLocalScale({1 + 0.02f * std::cos(8 * t), 1 - 0.02f * std::cos(8 * t), 1});
}

namespace {
const auto kGameTitleControllerFields =
    registerComponent<GameTitleController>()
        .field("Bag1Transform", &GameTitleController::Bag1Transform)
        .field("Bag1BGTransform", &GameTitleController::Bag1BGTransform)
        .field("Bag2Transform", &GameTitleController::Bag2Transform)
        .field("Bag2BGTransform", &GameTitleController::Bag2BGTransform)
        .field("TitleWord1Transform", &GameTitleController::TitleWord1Transform)
        .field("TitleWord2Transform", &GameTitleController::TitleWord2Transform)
        .field("TitleWord2BGTransform", &GameTitleController::TitleWord2BGTransform)
        .field("TitleWord3Transform", &GameTitleController::TitleWord3Transform)
        .field("TitleWord3Image", &GameTitleController::TitleWord3Image)
        .field("ButtonPlayTransform", &GameTitleController::ButtonPlayTransform)
        .field("ButtonPlayImage", &GameTitleController::ButtonPlayImage)
        .operation("Show", &GameTitleController::Show);
}  // namespace
