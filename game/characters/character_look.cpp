/*
 * Draws a character by switching children of its rig on and off. onCreate tells the kind of rig
 * from its body pivot, keeps the pivots and groups it finds and works out how many haircuts and
 * beards there are. The setters turn their numbers into child indexes from those results, so they
 * change nothing in the view before it has run. Hair and beard share one colour number, and each
 * hair change ends by fitting the hair to the hat. The rig check uses the same name table and
 * lookups as onCreate.
 */
#include "game/characters/character_look.h"

#include "engine/scene/scene.h"
#include "game/characters/character.h"
#include "game/characters/interactable_wearable.h"
#include "game/dock/button_hat.h"
#include "game/dock/button_hats_pool.h"
#include "game/interactables/interactable.h"
#include "game/town/scene_controller.h"

using namespace engine;

namespace {
// The pivot names of one kind of rig; the baby's lower arm is its whole arm, found under the body.
struct RigNames {
    CharacterLook::Rig rig;
    // A null name stands for a piece the kind does not have: it is not looked up and not reported
    // as missing.
    const char *body, *head, *eyes, *armUpLeft, *armDownLeft, *armUpRight, *armDownRight, *legUpLeft,
        *legDownLeft, *legUpRight, *legDownRight;
    bool armsInOnePiece;
};

// Order matters: rigUnder takes the first entry whose body pivot is found, so a view with both an
// adult and a dog body counts as Adult.
constexpr RigNames kRigs[] = {
    {CharacterLook::Rig::Adult, "Pivot_Body", "Pivot_Head", "Pivot_Eyes_Normal", "Pivot_Arm_UP_L",
     "Pivot_Arm_DW_L", "Pivot_Arm_UP_R", "Pivot_Arm_DW_R", "Pivot_Leg_UP_L", "Pivot_Leg_DW_L",
     "Pivot_Leg_UP_R", "Pivot_Leg_DW_R", false},
    {CharacterLook::Rig::Kid, "Pivot_K_Body", "Pivot_K_Head", "Pivot_K_Eyes_Normal", "Pivot_K_Arm_UP_L",
     "Pivot_K_Arm_DW_L", "Pivot_K_Arm_UP_R", "Pivot_K_Arm_DW_R", "Pivot_K_Leg_UP_L", "Pivot_K_Leg_DW_L",
     "Pivot_K_Leg_UP_R", "Pivot_K_Leg_DW_R", false},
    {CharacterLook::Rig::Baby, "Pivot_B_Body", "Pivot_B_Head", "Pivot_B_Eyes_Normal", "Pivot_B_Arm_L",
     "Pivot_B_Arm_L", "Pivot_B_Arm_R", "Pivot_B_Arm_R", "Pivot_B_Leg_L", "Pivot_B_Foot_L", "Pivot_B_Leg_R",
     "Pivot_B_Foot_R", true},
    {CharacterLook::Rig::Dog, "Pivot_D_Body", "Pivot_D_Head", nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr, false},
};

SceneObject* under(const SceneObject* parent, const char* name) {
    return parent && name ? parent->findChild(name) : nullptr;
}

const RigNames* rigUnder(const SceneObject* view) {
    for (const RigNames& names : kRigs)
        if (under(view, names.body)) return &names;
    return nullptr;
}

// Exactly one child active: the one numbered `shown`, or none when no child has that number.
void showOnly(SceneObject* group, int shown) {
    if (!group) return;
    for (int i = 0; i < group->childCount(); ++i) group->child(i).setActive(i == shown);
}

void setChildActive(SceneObject& parent, const char* name, bool on) {
    if (SceneObject* child = parent.findChild(name)) child->setActive(on);
}

// The pivots a rig needs found in turn, with the path of the first one missing.
struct RigPivots {
    SceneObject *body = nullptr, *head = nullptr, *eyes = nullptr, *armUpLeft = nullptr,
                *armDownLeft = nullptr, *armUpRight = nullptr, *armDownRight = nullptr, *legUpLeft = nullptr,
                *legDownLeft = nullptr, *legUpRight = nullptr, *legDownRight = nullptr;
};

// Head and arms are sought under the body, legs straight under the view. When the arm is one
// piece, lower and upper pivot are the same object, since the lower arm has none of its own. A
// missing parent leaves the pieces below it null.
RigPivots findPivots(const SceneObject* view, const RigNames& n) {
    RigPivots p;
    p.body = under(view, n.body);
    p.head = under(p.body, n.head);
    p.eyes = under(p.head, n.eyes);
    p.armUpLeft = under(p.body, n.armUpLeft);
    p.armDownLeft = n.armsInOnePiece ? p.armUpLeft : under(p.armUpLeft, n.armDownLeft);
    p.armUpRight = under(p.body, n.armUpRight);
    p.armDownRight = n.armsInOnePiece ? p.armUpRight : under(p.armUpRight, n.armDownRight);
    p.legUpLeft = under(view, n.legUpLeft);
    p.legDownLeft = under(p.legUpLeft, n.legDownLeft);
    p.legUpRight = under(view, n.legUpRight);
    p.legDownRight = under(p.legUpRight, n.legDownRight);
    return p;
}

SceneObject* findHairs(const SceneObject* head, int& colors) {
    // The colour count is set before each lookup, so it belongs to the group returned: 5 for
    // adults, 4 for kids and babies. It also stays at 4 when no hair is found.
    colors = CharacterLook::kAdultHairColors;
    if (SceneObject* adult = under(head, "AdultHairs")) return adult;
    colors = CharacterLook::kKidHairColors;
    if (SceneObject* kid = under(head, "KidHairs")) return kid;
    return under(head, "BabyHairs");
}
}  // namespace

void CharacterLook::onCreate() {
    m_view = object().findChild("View");
    findRig();
    // Hair colours count from 1, while haircuts, beards, skin and eyes count from 0.
    m_hairColorNum = 1;
    m_character = getComponent<Character>();
}

void CharacterLook::findRig() {
    SceneObject* view = m_view.get();
    const RigNames* names = rigUnder(view);
    // Without a known body pivot the rig stays None and the pivots and groups stay null, so the
    // setters change nothing on screen.
    if (!names) return;
    m_rig = names->rig;
    RigPivots p = findPivots(view, *names);
    m_pivotBody = p.body, m_pivotHead = p.head, m_pivotEyesNormal = p.eyes;
    m_pivotArmUpLeft = p.armUpLeft, m_pivotArmDownLeft = p.armDownLeft;
    m_pivotArmUpRight = p.armUpRight, m_pivotArmDownRight = p.armDownRight;
    m_pivotLegUpLeft = p.legUpLeft, m_pivotLegDownLeft = p.legDownLeft;
    m_pivotLegUpRight = p.legUpRight, m_pivotLegDownRight = p.legDownRight;
    // A rig that also carries the dog's body is drawn as a dog: no groups at all.
    if (m_rig == Rig::Dog || under(view, "Pivot_D_Body")) return;
    findGroups();
    m_dressing.find({&object(), view, p.body, p.armUpLeft, p.armUpRight, p.legUpLeft, p.legDownLeft,
                     p.legUpRight, p.legDownRight});
}

void CharacterLook::findGroups() {
    SceneObject* head = m_pivotHead.get();
    m_heads = under(head, "Character_Heads");
    m_chins = under(head, "Character_Chins");
    m_noses = under(head, "Character_Noses");
    m_leftHands = under(m_pivotArmDownLeft.get(), "Character_Hands_L");
    m_rightHands = under(m_pivotArmDownRight.get(), "Character_Hands_R");
    m_leftLegs = under(m_pivotLegDownLeft.get(), "Character_Legs_L");
    m_rightLegs = under(m_pivotLegDownRight.get(), "Character_Legs_R");
    m_beards = under(head, "Beards");
    m_hairs = findHairs(head, m_maxHairColors);
    // Zero marks a rig without hair and keeps the divisions below from running.
    if (!m_hairs) m_maxHairColors = 0;
    // Children are laid out by haircut, with one per colour: 40 children in 5 colours make 8
    // haircuts. Beards get one number more for having none, so 10 beard children make 10 / 5 + 1 =
    // 3 values, 0 to 2.
    m_maxHairs = m_hairs && m_maxHairColors ? m_hairs->childCount() / m_maxHairColors : 0;
    m_maxBeards = m_beards && m_maxHairColors ? m_beards->childCount() / m_maxHairColors + 1 : 0;
}

void CharacterLook::SetHairColor(int newHairColorNum) {
    m_hairColorNum = newHairColorNum;
    // The index is colour + haircut * colours - 1: colour 3 of haircut 2 in 5 colours is 3 + 10 -
    // 1 = child 12.
    if (SceneObject* hairs = m_hairs.get())
        showOnly(hairs, newHairColorNum + m_hairNum * m_maxHairColors - 1);
    // The beard follows the hair colour, and the newly shown hair object has hat parts of its own
    // that must be set again.
    UpdateBeardView();
    UpdateHairWithHat();
}

void CharacterLook::SetHaircut(int hairCutNum) {
    SceneObject* hairs = m_hairs.get();
    if (!hairs) return;
    m_hairNum = hairCutNum;
    showOnly(hairs, m_hairColorNum + hairCutNum * m_maxHairColors - 1);
    UpdateHairWithHat();
}

void CharacterLook::SetBeard(int newBeard) {
    m_numBeard = newBeard;
    UpdateBeardView();
}

// The last beard value matches no child: no beard.
void CharacterLook::UpdateBeardView() {
    // With 10 beard children in 5 colours, colour 1 of beard 2 gives 1 + 10 - 1 = 10, past the
    // last index 9, so showOnly turns them all off.
    if (SceneObject* beards = m_beards.get())
        showOnly(beards, m_hairColorNum + m_numBeard * m_maxHairColors - 1);
}

void CharacterLook::SetSkinColor(int newSkinColor) {
    // The heads decide whether the rig has skin colours at all; without them the number is not
    // stored either. The other groups may be missing, as showOnly skips a null one.
    if (!m_heads) return;
    m_skinColor = newSkinColor;
    for (SceneObject* group :
         {m_heads.get(), m_noses.get(), m_chins.get(), m_leftHands.get(), m_rightHands.get()})
        showOnly(group, newSkinColor);
    if (m_leftLegs) {
        showOnly(m_leftLegs.get(), newSkinColor);
        showOnly(m_rightLegs.get(), newSkinColor);
    }
}

void CharacterLook::SetEyeColor(int newEyeColor) {
    SceneObject* eyes = m_pivotEyesNormal.get();
    if (!eyes) return;
    m_eyeColorNum = newEyeColor;
    showOnly(eyes, newEyeColor);
}

void CharacterLook::ToggleHairCut() {
    SetHaircut(m_hairNum + 1 >= m_maxHairs ? 0 : m_hairNum + 1);
}

void CharacterLook::ToggleHairColor() {
    // Wraps to 1, not 0: with 5 colours, 5 is followed by 1.
    SetHairColor(m_hairColorNum + 1 > m_maxHairColors ? 1 : m_hairColorNum + 1);
}

void CharacterLook::ToggleBeard() {
    m_numBeard = m_numBeard + 1 >= m_maxBeards ? 0 : m_numBeard + 1;
    UpdateBeardView();
}

void CharacterLook::ToggleSkinColor() {
    SetSkinColor(m_skinColor + 1 >= kSkinColors ? 0 : m_skinColor + 1);
}

bool CharacterLook::hairHidden() const {
    Character* character = m_character.get();
    // A hat really worn decides alone; the picture's original hat is asked only when there is
    // none, as on a copy that shows just the picture.
    if (InteractableWearable* hat = character ? character->GetHat() : nullptr) return hat->HideHair;
    const ButtonHat* picture = buttonHat.get();
    const InteractableWearable* copied = picture ? picture->originalHat.get() : nullptr;
    return copied && copied->HideHair;
}

// A haircut is drawn in three parts: what always shows, what a hat covers, and a flat version
// that shows under a hat.
void CharacterLook::UpdateHairWithHat() {
    SceneObject* hairs = m_hairs.get();
    if (!hairs) return;
    const int shown = m_hairNum * m_maxHairColors + m_hairColorNum - 1;
    // The numbers may point outside the hair children, in which case showOnly has shown none and
    // there are no parts to set.
    if (shown < 0 || shown >= hairs->childCount()) return;
    const bool hidden = hairHidden();
    SceneObject& hair = hairs->child(shown);
    setChildActive(hair, "HideWithHat", !hidden);
    setChildActive(hair, "VisibleWithoutHat", !hidden);
    setChildActive(hair, "VisibleWithHat", hidden);
}

void CharacterLook::ChangeOutfit(InteractableClothes& clothes) {
    m_dressing.ChangeOutfit(clothes, isCharacterButton, m_character.get());
}

void CharacterLook::putBackButtonHat() {
    ButtonHat* shown = buttonHat.get();
    // The link is dropped first, so hairHidden no longer counts the picture. Scale and rotation
    // are left as they are because wearPictureOf sets both again.
    buttonHat = nullptr;
    if (!shown) return;
    if (SceneObject* home = shown->originalParent.get())
        shown->transform().setParent(&home->transform(), false);
    shown->transform().setLocalPosition({});
    shown->object().setActive(false);
}

// The picture is posed as the hat itself sits on a head: on the rig's hat pivot when it has one.
bool CharacterLook::wearPictureOf(const InteractableWearable* hat) {
    SceneController* grid = SceneController::instance();
    ButtonHatsPool* pool = grid ? grid->buttonHatsPool.get() : nullptr;
    ButtonHat* picture = hat && pool ? pool->GetHat(hat) : nullptr;
    SceneObject* head = m_pivotHead.get();
    // The result is false for no hat, no pool, no picture or no head, and buttonHat is then left
    // as it was.
    if (!picture || !head) return false;
    if (SceneObject* hatPivot = head->findChild("Hat")) head = hatPivot;
    buttonHat = picture;
    Transform& t = picture->transform();
    t.setParent(&head->transform(), false);
    t.setLocalScale(hat->ScaleOnWearingHead);
    t.setLocalPosition(hat->PositionOnWearingHead);
    t.setLocalEulerAngles(hat->RotationOnWearingHead);
    picture->object().setActive(true);
    return true;
}

void CharacterLook::copyHat(const CharacterLook& newLook) {
    // The picture worn so far goes back first; otherwise it would stay on the head, with no link
    // left to it once a new one is worn.
    putBackButtonHat();
    const Character* source = newLook.m_character.get();
    wearPictureOf(source ? source->GetHat() : nullptr);
}

// On the dock the real hat stays out of sight and its flat picture is worn instead.
void CharacterLook::WearButtonHat() {
    putBackButtonHat();
    Character* self = m_character.get();
    InteractableWearable* hat = self ? self->GetHat() : nullptr;
    // When no picture can be worn the real hat stays visible. A true result also means hat is not
    // null, which the next line relies on.
    if (!wearPictureOf(hat)) return;
    if (Interactable* real = hat->interactable())
        if (SceneObject* view = real->view()) view->setActive(false);
}

void CharacterLook::TakeOffButtonHat() {
    ButtonHat* shown = buttonHat.get();
    InteractableWearable* hat = shown ? shown->originalHat.get() : nullptr;
    putBackButtonHat();
    if (Interactable* real = hat ? hat->interactable() : nullptr)
        if (SceneObject* view = real->view()) view->setActive(true);
}

void CharacterLook::CopyLook(const CharacterLook& newLook) {
    // The hat comes first because the hair setters below end in UpdateHairWithHat, which asks
    // buttonHat whether to flatten the hair.
    copyHat(newLook);
    SetHairColor(newLook.m_hairColorNum);
    SetHaircut(newLook.m_hairNum);
    m_numBeard = newLook.m_numBeard;
    UpdateBeardView();
    SetSkinColor(newLook.m_skinColor);
    SetEyeColor(newLook.m_eyeColorNum);
    // Clearing first matters when the other character has no top or bottom: that part then shows
    // the rig's own clothes instead of the previous outfit.
    ResetClothes();
    if (InteractableClothes* top = newLook.characterClothesTop()) ChangeOutfit(*top);
    if (InteractableClothes* bottom = newLook.characterClothesBottom()) ChangeOutfit(*bottom);
}

void CharacterLook::FindMissingRigPieces(const SceneObject& root, std::vector<std::string>& missing) {
    SceneObject* view = root.findChild("View");
    if (!view) {
        missing.emplace_back("no \"View\" child for the character's rig");
        return;
    }
    const RigNames* names = rigUnder(view);
    if (!names) {
        missing.emplace_back(
            "View has no body pivot (\"Pivot_Body\", \"Pivot_K_Body\", \"Pivot_B_Body\" or "
            "\"Pivot_D_Body\")");
        return;
    }
    RigPivots p = findPivots(view, *names);
    auto need = [&](const SceneObject* found, const char* parent, const char* name) {
        if (!found && name)
            missing.push_back(std::string("rig piece \"") + name + "\" missing under " + parent);
    };
    need(p.head, names->body, names->head);
    if (names->rig == Rig::Dog) return;
    need(p.eyes, names->head, names->eyes);
    need(p.armUpLeft, names->body, names->armUpLeft);
    need(p.armUpRight, names->body, names->armUpRight);
    if (!names->armsInOnePiece) {
        // A lower piece is checked only when its upper one exists, so a missing upper arm gives
        // one line rather than two.
        if (p.armUpLeft) need(p.armDownLeft, names->armUpLeft, names->armDownLeft);
        if (p.armUpRight) need(p.armDownRight, names->armUpRight, names->armDownRight);
    }
    need(p.legUpLeft, "View", names->legUpLeft);
    need(p.legUpRight, "View", names->legUpRight);
    if (p.legUpLeft) need(p.legDownLeft, names->legUpLeft, names->legDownLeft);
    if (p.legUpRight) need(p.legDownRight, names->legUpRight, names->legDownRight);
    if (p.head) {
        need(under(p.head, "Character_Heads"), names->head, "Character_Heads");
        int colors = 0;
        if (!findHairs(p.head, colors))
            missing.push_back(std::string("no \"AdultHairs\", \"KidHairs\" or \"BabyHairs\" under ") +
                              names->head);
    }
    // For a baby this is the whole arm, so the hands are expected directly under it.
    if (p.armDownLeft)
        need(under(p.armDownLeft, "Character_Hands_L"), names->armDownLeft, "Character_Hands_L");
    if (p.armDownRight)
        need(under(p.armDownRight, "Character_Hands_R"), names->armDownRight, "Character_Hands_R");
    // Legs may be left out as a pair, but a left leg needs its right one.
    if (under(p.legDownLeft, "Character_Legs_L") && p.legDownRight)
        need(under(p.legDownRight, "Character_Legs_R"), names->legDownRight, "Character_Legs_R");
}

namespace {
// Joins the findings into one line, such as "a; b"; a complete rig gives an empty string.
std::string rigProblems(const CharacterLook& look) {
    std::vector<std::string> missing;
    CharacterLook::FindMissingRigPieces(look.object(), missing);
    std::string joined;
    for (const std::string& what : missing) joined += (joined.empty() ? "" : "; ") + what;
    return joined;
}

const auto kCharacterLookFields = registerComponent<CharacterLook>()
                                      .field("isCharacterButton", &CharacterLook::isCharacterButton)
                                      .check(rigProblems);
}  // namespace
