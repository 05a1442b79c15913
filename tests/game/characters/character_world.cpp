/*
 * Builds in code the characters, wearables and seats that the character tests use, in place of
 * loading them from content files. Each maker hands a build callback or extra parts to the shared
 * interactable helpers, which create the basic object, and then fills in rig, receivers and
 * components. The rigs contain only what is looked up by name or by child index: empty objects in
 * the right places under the right names. Tests address parts by these same names, so a name
 * changed here has to be changed there too.
 */
#include "character_world.h"

#include <memory>

#include "engine/animation/animation.h"
#include "engine/input/input.h"
#include "game/characters/adult_animations.h"
#include "game/characters/baby_animations.h"
#include "game/characters/capture_character_touch.h"
#include "game/characters/character_receiver.h"
#include "game/characters/dog_animations.h"
#include "game/characters/kid_animations.h"
#include "game/characters/release_wearable.h"

using namespace engine;
using interactabletest::Parent;

namespace charactertest {

namespace {

constexpr int kReceiverLayer = 13;
// The tests pick skins 0 to 2, so a smaller number would leave them without a child to show.
constexpr int kSkins = 3;

// The lower arms may be null, for a rig whose arms have one segment. hairColors sizes the hair
// group and the beard group alike.
struct RigNames {
    const char *body, *head, *eyes, *armUpL, *armDownL, *armUpR, *armDownR, *legUpL, *legDownL, *legUpR,
        *legDownR, *hairs;
    int hairColors;
};

// Whatever is neither an adult nor a kid gets the baby's names, a dog included, so dogs must be
// built by dogRig and not come here. The values are filled in by position and have to follow the
// order of the members.
RigNames namesFor(CharacterType kind) {
    if (MatchesCharacterType(CharacterType::Any_Adult, kind))
        return {"Pivot_Body",
                "Pivot_Head",
                "Pivot_Eyes_Normal",
                "Pivot_Arm_UP_L",
                "Pivot_Arm_DW_L",
                "Pivot_Arm_UP_R",
                "Pivot_Arm_DW_R",
                "Pivot_Leg_UP_L",
                "Pivot_Leg_DW_L",
                "Pivot_Leg_UP_R",
                "Pivot_Leg_DW_R",
                "AdultHairs",
                5};
    if (MatchesCharacterType(CharacterType::Any_Kid, kind))
        return {"Pivot_K_Body",
                "Pivot_K_Head",
                "Pivot_K_Eyes_Normal",
                "Pivot_K_Arm_UP_L",
                "Pivot_K_Arm_DW_L",
                "Pivot_K_Arm_UP_R",
                "Pivot_K_Arm_DW_R",
                "Pivot_K_Leg_UP_L",
                "Pivot_K_Leg_DW_L",
                "Pivot_K_Leg_UP_R",
                "Pivot_K_Leg_DW_R",
                "KidHairs",
                4};
    return {"Pivot_B_Body",
            "Pivot_B_Head",
            "Pivot_B_Eyes_Normal",
            "Pivot_B_Arm_L",
            nullptr,
            "Pivot_B_Arm_R",
            nullptr,
            "Pivot_B_Leg_L",
            "Pivot_B_Foot_L",
            "Pivot_B_Leg_R",
            "Pivot_B_Foot_R",
            "BabyHairs",
            4};
}

// The position among the children is what counts, since a look selects by index. The names, such
// as Character_Heads_0, only help when reading a failure.
void alternatives(SceneObject& group, int count) {
    for (int i = 0; i < count; ++i) group.createChild(group.name() + "_" + std::to_string(i));
}

SceneObject& group(SceneObject& parent, const char* name, int count) {
    SceneObject& g = parent.createChild(name);
    alternatives(g, count);
    return g;
}

// Every haircut in every colour, each split into the parts a hat covers or leaves.
void hairGroup(SceneObject& head, const char* name, int colors) {
    SceneObject& hairs = head.createChild(name);
    // One child for each pair of haircut and colour, with the colours of a haircut next to each
    // other. With five colours, children 0 to 4 belong to the first haircut and 5 to 9 to the
    // second.
    for (int i = 0; i < kHaircuts * colors; ++i) {
        SceneObject& hair = hairs.createChild("Hair_" + std::to_string(i));
        hair.createChild("HideWithHat");
        hair.createChild("VisibleWithoutHat");
        // Hair starts as it looks without a hat, so the flat part is off until something covers
        // the head.
        hair.createChild("VisibleWithHat").setActive(false);
    }
}

// Points into the tree that was just built and owns nothing. face is the head object itself, where
// eyes and mouth are attached, while head is the pivot for hats below it.
struct Pivots {
    SceneObject *head = nullptr, *leftHand = nullptr, *rightHand = nullptr, *body = nullptr, *face = nullptr,
                *mouth = nullptr;
};

Pivots humanRig(SceneObject& view, CharacterType kind, const CharacterParts& parts) {
    RigNames n = namesFor(kind);
    SceneObject& body = view.createChild(n.body);
    SceneObject& head = body.createChild(n.head);
    group(head, n.eyes, kEyeColors);
    group(head, "Character_Heads", kSkins);
    group(head, "Character_Noses", kSkins);
    group(head, "Character_Chins", kSkins);
    // Left out altogether and not created empty, so that a test can have a character whose look
    // finds no such group.
    if (parts.withHair) hairGroup(head, n.hairs, n.hairColors);
    // A beard takes the hair colour, so each style is needed once per hair colour and not just
    // once.
    if (parts.withBeards) group(head, "Beards", kBeardStyles * n.hairColors);
    // Gives back the lowest segment, so that the hand pivot made later sits beside the hands and
    // follows the same joint. When there is no lower arm, that is the upper one.
    auto arm = [&](const char* up, const char* down, const char* hands) -> SceneObject& {
        SceneObject& upper = body.createChild(up);
        SceneObject& lower = down ? upper.createChild(down) : upper;
        group(lower, hands, kSkins);
        return lower;
    };
    SceneObject& leftArm = arm(n.armUpL, n.armDownL, "Character_Hands_L");
    SceneObject& rightArm = arm(n.armUpR, n.armDownR, "Character_Hands_R");
    // Legs hang directly under the view and not under the body, unlike the arms and the head.
    group(view.createChild(n.legUpL).createChild(n.legDownL), "Character_Legs_L", kSkins);
    group(view.createChild(n.legUpR).createChild(n.legDownR), "Character_Legs_R", kSkins);
    SceneObject& mouth = head.createChild("MouthPivot");
    mouth.transform().setLocalPosition({0, 0.8f, 0});
    // In the member order of Pivots; two entries swapped would still compile and put a hat into a
    // hand.
    return {&head.createChild("HeadPivot"),
            &leftArm.createChild("LeftHandPivot"),
            &rightArm.createChild("RightHandPivot"),
            &body.createChild("BodyPivot"),
            &head,
            &mouth};
}

// Has no groups for skin, eyes, hair or beards, which is what makes the look's setters do nothing
// on a dog. Both hand pivots sit on the body. The tongue is created here and found again by name
// in makeCharacter.
Pivots dogRig(SceneObject& view) {
    SceneObject& body = view.createChild("Pivot_D_Body");
    SceneObject& head = body.createChild("Pivot_D_Head");
    head.createChild("Tongue");
    return {&head.createChild("HeadPivot"),
            &body.createChild("LeftHandPivot"),
            &body.createChild("RightHandPivot"),
            &body.createChild("BodyPivot"),
            &head,
            &head.createChild("MouthPivot")};
}

// The clips are given only a name, a length of one second and looping, so a state can be entered
// and timed without any pose being described.
void addAnimator(SceneObject& view) {
    auto& animator = view.addComponent<Animator>();
    for (const char* state : {"Idle", "Rocker", "Walking", "SitDown", "ThankYou", "Dress"}) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = state;
        clip->length = 1;
        clip->loop = true;
        animator.states.push_back({state, clip});
    }
}

// The kinds tested here are the same as for the rigs, with the dog as the remaining case. A new
// kind has to be added both here and in namesFor, or it would get a baby's rig with a dog's
// animations.
CharacterAnimationsBase& addAnimations(SceneObject& root, CharacterType kind) {
    if (MatchesCharacterType(CharacterType::Any_Adult, kind)) return root.addComponent<AdultAnimations>();
    if (MatchesCharacterType(CharacterType::Any_Kid, kind)) return root.addComponent<KidAnimations>();
    if (kind == CharacterType::Baby) return root.addComponent<BabyAnimations>();
    return root.addComponent<DogAnimations>();
}

// A trigger, so it notices what passes over it without pushing it away. The caller gets the
// collider and not the CharacterReceiver, because the character switches its receivers on and off
// through the collider.
Weak<Collider> receiver(SceneObject& root, Character& character, const char* name, CharacterBodyPart part,
                        Vec3 at) {
    SceneObject& r = root.createChild(name);
    r.setLayer(kReceiverLayer);
    r.transform().setLocalPosition(at);
    auto& box = r.addComponent<BoxCollider>();
    box.size = {0.4f, 0.4f, 0.4f};
    box.isTrigger = true;
    auto& rc = r.addComponent<CharacterReceiver>();
    rc.ReceiverCharacter = &character;
    rc.ReceiverBodyPart = part;
    return &box;
}

// The counterpart of a receiver for taking things off again: a flat 2D box that leads a touch to
// ReleaseWearable for the same body part. It shares the receiver's x and y and lies 0.3 lower in
// z.
Weak<BoxCollider2D> touchDetector(SceneObject& root, Character& character, const char* name,
                                  CharacterBodyPart part, Vec3 at) {
    SceneObject& t = root.createChild(name);
    t.transform().setLocalPosition(at);
    auto& box = t.addComponent<BoxCollider2D>();
    box.size = {0.4f, 0.4f};
    auto& release = t.addComponent<ReleaseWearable>();
    release.Character = &character;
    release.BodyPart = part;
    return &box;
}

}  // namespace

Character& makeCharacter(Parent parent, const std::string& name, CharacterType kind, Vec3 at,
                         const CharacterParts& parts, const interactabletest::AddParts& extra) {
    interactabletest::InteractableShape shape;
    shape.bodySize = {0.6f, 1.6f, 0.4f};
    shape.touchSize = {0.6f, 1.6f};
    // Set by the callback, which therefore has to have run by the time makeInteractable returns;
    // the reference given back depends on it.
    Character* made = nullptr;
    auto build = [&](SceneObject& root) {
        // Without gravity the character stays at the height the test asked for, with no floor
        // needed under it.
        root.getComponent<RigidBody>()->useGravity = false;
        SceneObject& view = *root.findChild("View");
        addAnimator(view);
        Pivots pivots = kind == CharacterType::Dog ? dogRig(view) : humanRig(view, kind, parts);
        Character& character = root.addComponent<Character>();
        made = &character;
        character.characterType = kind;
        character.HeadPivot = pivots.head;
        character.LeftHandPivot = pivots.leftHand;
        character.RightHandPivot = pivots.rightHand;
        character.BodyPivot = pivots.body;
        character.mouthPivot = pivots.mouth;
        // Receivers and touch detectors hang on the root at fixed offsets, not on the pivots, so
        // an animated arm does not carry them along. Arms are 0.6 to either side, the head 1.0 up
        // and the body 0.3 down.
        character.LeftArmReceiver =
            receiver(root, character, "LeftArmReceiver", CharacterBodyPart::LeftArm, {-0.6f, 0.2f, 0});
        character.RightArmReceiver =
            receiver(root, character, "RightArmReceiver", CharacterBodyPart::RightArm, {0.6f, 0.2f, 0});
        character.HeadReceiver =
            receiver(root, character, "HeadReceiver", CharacterBodyPart::Head, {0, 1.0f, 0});
        character.BodyReceiver =
            receiver(root, character, "BodyReceiver", CharacterBodyPart::WholeBody, {0, -0.3f, 0});
        character.LeftHandTouchDetector =
            touchDetector(root, character, "LeftHandTouch", CharacterBodyPart::LeftArm, {-0.6f, 0.2f, -0.3f});
        character.RightHandTouchDetector = touchDetector(root, character, "RightHandTouch",
                                                         CharacterBodyPart::RightArm, {0.6f, 0.2f, -0.3f});
        character.HeadTouchDetector =
            touchDetector(root, character, "HeadTouch", CharacterBodyPart::Head, {0, 1.0f, -0.3f});
        character.BodyTouchDetector =
            touchDetector(root, character, "BodyTouch", CharacterBodyPart::WholeBody, {0, -0.3f, -0.3f});
        root.addComponent<CharacterLook>();
        CharacterAnimationsBase& animations = addAnimations(root, kind);
        SceneObject& face = *pivots.face;
        // Dogs get the three eye objects as well, so a test can check that a dog's surprised eyes
        // stay off without meeting a null pointer.
        animations.EyesNormal = &face.createChild("EyesNormal");
        animations.EyesSmile = &face.createChild("EyesSmile");
        animations.EyesSurprise = &face.createChild("EyesSurprise");
        // A dog never gets a mouth, even when the parts ask for one; its tongue is connected on
        // the next line.
        if (parts.withMouth && kind != CharacterType::Dog) animations.Mouth = &face.createChild("Mouth");
        if (auto* dog = dynamic_cast<DogAnimations*>(&animations)) dog->Tonge = face.findChild("Tongue");
        // Runs last, so a test's own parts can find the finished rig and change anything set
        // above.
        if (extra) extra(root);
    };
    interactabletest::makeInteractable(parent, name, at, build, shape);
    return *made;
}

Interactable& makeWearable(Parent parent, const std::string& name, Vec3 at, const WearableOptions& options,
                           const interactabletest::AddParts& extra) {
    auto build = [&](SceneObject& root) {
        // Items are placed in mid-air beside or above a character and have to stay there until
        // they are dropped on it.
        root.getComponent<RigidBody>()->useGravity = false;
        auto& wearable = root.addComponent<InteractableWearable>();
        wearable.IsWearableOnHead = options.head;
        wearable.IsWearableOnHand = options.hand;
        wearable.IsWearableOnBody = options.body;
        wearable.HideHair = options.hideHair;
        wearable.babyCanCatchIt = options.babyCanCatchIt;
        // Comes after the flags, so a callback can still override them or add a behaviour beside
        // the wearable.
        if (extra) extra(root);
    };
    interactabletest::InteractableShape shape;
    shape.bodySize = {0.2f, 0.2f, 0.2f};
    // Half as large again as the body, so a finger need not hit the small item exactly.
    shape.touchSize = {0.3f, 0.3f};
    return interactabletest::makeInteractable(parent, name, at, build, shape);
}

CaptureCharacter& makeSeat(Parent parent, const std::string& name, Vec3 at, CharacterType mask,
                           bool withOwner, const interactabletest::AddParts& owner) {
    SceneObject& seat = interactabletest::makeReceiverObject(parent, name, at, {1, 1, 1}, true);
    // Switched off while it is put together and on again at the end, so its components become
    // active with mask, anchor and positions already filled in.
    seat.setActive(false);
    SceneObject& anchor = seat.createChild("Anchor");
    SceneObject& touch = seat.createChild("Touch");
    touch.transform().setLocalPosition({0, 0.5f, -0.6f});
    touch.addComponent<BoxCollider2D>().size = {1, 1.5f};
    touch.addComponent<CaptureCharacterTouch>();
    // The owner and the test's own parts are added ahead of the CaptureCharacter, so they are
    // already on the seat when it arrives.
    if (withOwner) seat.addComponent<SeatOwner>();
    if (owner) owner(seat);
    auto& captor = seat.addComponent<CaptureCharacter>();
    captor.characterType = mask;
    captor.parentAnchorWhenCaptured = &anchor;
    // A different height for each kind, 0.5, 0.4, 0.3 and 0.2, so the place where a character ends
    // up tells which entry was used. Only adults are given a rotation here.
    captor.adultPositionWhenCaptured = {0, 0.5f, 0};
    captor.adultRotationWhenCaptured = {0, 10, 0};
    captor.kidPositionWhenCaptured = {0, 0.4f, 0};
    captor.babyPositionWhenCaptured = {0, 0.3f, 0};
    captor.dogPositionWhenCaptured = {0, 0.2f, 0};
    seat.setActive(true);
    return captor;
}

// Searches depth first and includes the root itself. With equal names the first one in child order
// wins, and null means that the name is nowhere in the tree.
SceneObject* findDeep(SceneObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (int i = 0; i < root.childCount(); ++i)
        if (SceneObject* found = findDeep(root.child(i), name)) return found;
    return nullptr;
}

// The sound kit and the interactables group are requested for every character test, because
// pick-up voices are written to the first and dragged characters are placed under the second.
CharacterWorld::CharacterWorld()
    : InteractableWorld({.soundKit = true, .room = interactabletest::Room::WithInteractablesGroup}) {}

}  // namespace charactertest
