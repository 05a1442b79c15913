/*
 * Dresses a rig by borrowing sprite pieces from a pooled outfit and hanging them on the rig's
 * pivots. find has to run first, to record the pivots and the default clothes. ChangeOutfit then
 * shows or hides the defaults, takes off the old garments, swaps the pieces and records the new
 * garment, in that order. m_slots holds the borrowed pieces, while m_top and m_bottom hold the
 * garments they stand for; a one-piece is kept as the top, with no bottom.
 */
#include "game/characters/look_dressing.h"

#include "engine/scene/scene.h"
#include "game/characters/character.h"
#include "game/characters/interactable_clothes.h"
#include "game/characters/outfit.h"
#include "game/characters/outfit_part.h"
#include "game/dock/clothes_pool.h"
#include "game/town/scene_controller.h"

using namespace engine;

namespace {
SceneObject* under(const SceneObject* parent, const char* name) {
    return parent ? parent->findChild(name) : nullptr;
}

void show(const Weak<SceneObject>& piece, bool shown) {
    if (SceneObject* p = piece.get()) p->setActive(shown);
}

// The outfit piece for each rig slot, and whether shorts leave the slot bare.
struct SlotRule {
    Weak<SceneObject> Outfit::*piece;
    bool shortsCount;
};
// Rows follow the order of LookDressing::Slot, because one index serves both. Shorts clear the
// pelvis and the two lower legs where they have no piece of their own, so nothing of the long
// trousers worn before stays below them.
constexpr SlotRule kSlotRules[LookDressing::kSlotCount] = {
    {&Outfit::sleeveLeft, false}, {&Outfit::sleeveRight, false}, {&Outfit::pelvis, true},
    {&Outfit::bodyUp, false},     {&Outfit::legUpLeft, false},   {&Outfit::legDownLeft, true},
    {&Outfit::legUpRight, false}, {&Outfit::legDownRight, true},
};

// Null without a scene controller or a pool. updateClothesView then leaves the slots as they are,
// though the garment is still recorded as worn.
Outfit* outfitFor(const InteractableClothes& clothes, bool isCharacterButton) {
    SceneController* grid = SceneController::instance();
    if (!grid) return nullptr;
    ClothesPool* pool = (isCharacterButton ? grid->buttonClothesPool : grid->clothesPool).get();
    return pool ? pool->GetOutfit(clothes.outfitType) : nullptr;
}
}  // namespace

void LookDressing::find(const DressingRig& rig) {
    m_root = rig.root;
    // Must be in Slot order too: the pelvis piece hangs on the view and the upper body piece on
    // the body.
    SceneObject* pivots[kSlotCount] = {rig.armUpLeft, rig.armUpRight,  rig.view,       rig.body,
                                       rig.legUpLeft, rig.legDownLeft, rig.legUpRight, rig.legDownRight};
    for (int i = 0; i < kSlotCount; ++i) m_pivots[i] = pivots[i];
    m_defaultLeftSleeve = under(rig.armUpLeft, "Character_Default_Sleeve_L");
    m_defaultRightSleeve = under(rig.armUpRight, "Character_Default_Sleeve_R");
    m_defaultShirt = under(rig.body, "Character_Default_Shirt");
    m_defaultLeftLeg = under(rig.legUpLeft, "Character_Default_LegShorts_L");
    m_defaultRightLeg = under(rig.legUpRight, "Character_Default_LegShorts_R");
    m_defaultPants = under(rig.view, "Character_Default_Shorts");
}

InteractableClothes* LookDressing::top() const {
    return m_top.get();
}

InteractableClothes* LookDressing::bottom() const {
    return m_bottom.get();
}

bool LookDressing::wearsOnePiece() const {
    const InteractableClothes* top = m_top.get();
    return top && top->isOnePiece();
}

// The shirt answers for the sleeves as well, since showDefaultTop switches all three together.
bool LookDressing::showsDefaultTop() const {
    const SceneObject* shirt = m_defaultShirt.get();
    return shirt && shirt->activeSelf();
}

bool LookDressing::showsDefaultBottom() const {
    const SceneObject* pants = m_defaultPants.get();
    return pants && pants->activeSelf();
}

void LookDressing::showDefaultTop(bool shown) {
    show(m_defaultLeftSleeve, shown);
    show(m_defaultRightSleeve, shown);
    show(m_defaultShirt, shown);
}

void LookDressing::showDefaultBottom(bool shown) {
    if (m_defaultLeftLeg) {
        show(m_defaultLeftLeg, shown);
        show(m_defaultRightLeg, shown);
    }
    show(m_defaultPants, shown);
}

void LookDressing::ChangeOutfit(InteractableClothes& clothes, bool isCharacterButton,
                                const Character* character) {
    // Read once at the start, because attach overwrites m_top and the steps before it need to know
    // what was worn until now.
    const bool wearingOnePiece = wearsOnePiece();
    updateDefaults(clothes, wearingOnePiece);
    if (!isCharacterButton) releaseClothes(clothes, wearingOnePiece);
    updateClothesView(clothes, isCharacterButton, wearingOnePiece, character);
    attach(clothes, isCharacterButton);
}

// Coming out of a one-piece uncovers the half the new garment does not cover: a shirt after a
// dress brings the default shorts back, and trousers bring back the default shirt. Otherwise the
// other half stays as it was. A rig without a default shirt skips all of this.
void LookDressing::updateDefaults(const InteractableClothes& clothes, bool wearingOnePiece) {
    if (!m_defaultShirt) return;
    if (clothes.isOnePiece()) {
        showDefaultTop(false);
        showDefaultBottom(false);
    } else if (clothes.isTop()) {
        showDefaultTop(false);
        if (wearingOnePiece) showDefaultBottom(true);
    } else if (clothes.isBottom()) {
        showDefaultBottom(false);
        if (wearingOnePiece) showDefaultTop(true);
    }
}

// A one-piece comes off whatever replaces it, and a new one-piece takes off both halves. Otherwise
// only the matching half goes: a new shirt leaves the trousers on. Comparing bottom with top keeps
// one garment from being taken off twice.
void LookDressing::releaseClothes(const InteractableClothes& clothes, bool wearingOnePiece) {
    InteractableClothes* top = m_top.get();
    InteractableClothes* bottom = m_bottom.get();
    if (wearingOnePiece) {
        takeOff(top, clothes);
        if (bottom != top) takeOff(bottom, clothes);
    } else if (clothes.isBottom()) {
        if (bottom != top) takeOff(bottom, clothes);
    } else if (clothes.isTop()) {
        takeOff(top, clothes);
    } else {
        takeOff(top, clothes);
        takeOff(bottom, clothes);
    }
}

// A garment counts as still worn while it sits inactive directly under the root. The one being put
// on is passed as keep, so dressing in the same garment again does not throw it off.
void LookDressing::takeOff(InteractableClothes* worn, const InteractableClothes& keep) {
    SceneObject* root = m_root.get();
    if (!worn || worn == &keep || !root) return;
    // Only what this character still wears: a garment hung back earlier may be in play again.
    if (worn->object().parent() != root || worn->object().activeSelf()) return;
    worn->TakeOff(root->transform().position());
}

void LookDressing::updateClothesView(const InteractableClothes& clothes, bool isCharacterButton,
                                     bool wearingOnePiece, const Character* character) {
    Outfit* outfit = outfitFor(clothes, isCharacterButton);
    if (!outfit) return;
    // A change into or out of a one-piece clears every slot the new outfit does not fill. Shorts
    // are recognised by the outfit having no left lower leg, not by the garment's type.
    const bool dress = wearingOnePiece || clothes.isOnePiece();
    const bool shorts = clothes.isBottom() && !outfit->legDownLeft;
    // Kids' skirts and shorts share the pelvis; a new one never sits over the last.
    const bool kid = character && (character->characterJob == CharacterJob::Son ||
                                   character->characterJob == CharacterJob::Daughter);
    if (kid && !clothes.isTop()) emptySlot(Pelvis);

    for (int i = 0; i < kSlotCount; ++i) {
        const Slot which = static_cast<Slot>(i);
        SceneObject* piece = (outfit->*kSlotRules[i].piece).get();
        SceneObject* pivot = m_pivots[i].get();
        // A shirt has no leg pieces. Put on with trousers it sets neither flag, so the trousers'
        // pieces stay; put on after a dress it empties the leg slots.
        if (!piece || !pivot) {
            if (dress || (shorts && kSlotRules[i].shortsCount)) emptySlot(which);
            continue;
        }
        // The old piece has to go back before the slot is overwritten, or nothing here would
        // remember to return it. A piece already in place is kept and only has its pose reset.
        if (m_slots[i].get() != piece) emptySlot(which);
        m_slots[i] = piece;
        Transform& t = piece->transform();
        t.setParent(&pivot->transform(), false);
        t.setLocalPosition({});
        t.setLocalRotation(Quat{});
        // Pieces are drawn to the rig, so they fit at the rig's own scale whatever the character's size.
        t.setLocalScale(Vec3::one());
        piece->setActive(true);
    }
}

void LookDressing::emptySlot(Slot which) {
    SceneObject* piece = m_slots[which].get();
    m_slots[which] = nullptr;
    // Another look may have borrowed the piece since; then it is theirs now.
    if (!piece || piece->parent() != m_pivots[which].get()) return;
    if (OutfitPart* part = piece->getComponent<OutfitPart>()) part->ReturnToOutfit();
}

// Runs after the old garments are released, since it replaces the references they are found by. A
// bottom that follows a one-piece clears m_top too, because the one-piece covered both halves.
void LookDressing::attach(InteractableClothes& clothes, bool isCharacterButton) {
    if (clothes.isBottom()) {
        if (wearsOnePiece()) m_top = nullptr;
        m_bottom = &clothes;
    } else {
        m_top = &clothes;
        if (clothes.isOnePiece()) {
            m_bottom = nullptr;
            if (m_defaultShirt) showDefaultBottom(false);
        }
    }
    if (!isCharacterButton) park(clothes);
}

void LookDressing::park(InteractableClothes& clothes) {
    if (SceneObject* root = m_root.get()) clothes.ParkUnder(*root);
}

// The slots keep their references after the pieces go back. The parent test shows that a returned
// piece is no longer on this rig, and updateClothesView hangs it on the pivot again if the same
// outfit is chosen.
void LookDressing::ResetClothes() {
    showDefaultTop(true);
    showDefaultBottom(true);
    for (int i = 0; i < kSlotCount; ++i) {
        SceneObject* piece = m_slots[i].get();
        if (piece && piece->parent() == m_pivots[i].get())
            if (OutfitPart* part = piece->getComponent<OutfitPart>()) part->ReturnToOutfit();
    }
}
