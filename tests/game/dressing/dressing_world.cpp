/*
 * Builds the shared world of the dressing tests: a pool of outfit templates, a storage that knows
 * the racks, and helpers that make characters, garments and racks. The constructor registers pool
 * and storage with the SceneController, where the game code looks for them. A test then makes its
 * objects, steps a frame and drops garments on heads; piece() and hanging() tell where everything
 * ended up. Outfit and piece names are made here and compared as text in the tests, so the two
 * must change together.
 */
#include "dressing_world.h"

#include "game/characters/character_receiver.h"
#include "game/characters/outfit_part.h"

using namespace engine;
using charactertest::findDeep;

namespace dressingtest {

// The flags after the type choose which pieces a template gets; the last three are pelvis, upper
// legs and lower legs. Trousers set all three, shorts just the upper legs, and the dress just the
// pelvis. Tests rely on these gaps, since a slot without a new piece shows whether the old one was
// cleared.
const OutfitPieces kShirt{OutfitType::AdultShirt1, true, true, false, false, false};
const OutfitPieces kTrousers{OutfitType::AdultPants1, false, false, true, true, true};
const OutfitPieces kShorts{OutfitType::AdultShorts1, false, false, false, true, false};
const OutfitPieces kDress{OutfitType::AdultDress1, true, true, true, false, false};
const OutfitPieces kKidLegsOnly{OutfitType::KidPants1, false, false, false, true, true};
const OutfitPieces kKidShirt{OutfitType::KidShirt1, true, true, false, false, false};
const OutfitPieces kKidDress{OutfitType::KidDress1, false, true, true, false, false};
const OutfitPieces kBabyBody{OutfitType::BabyBody1, false, true, true, true, false};

namespace {
constexpr int kReceiverLayer = 13;

const char* typeName(OutfitType type) {
    switch (type) {
        case OutfitType::AdultShirt1:
            return "AdultShirt1";
        case OutfitType::AdultPants1:
            return "AdultPants1";
        case OutfitType::AdultShorts1:
            return "AdultShorts1";
        case OutfitType::AdultDress1:
            return "AdultDress1";
        case OutfitType::KidPants1:
            return "KidPants1";
        case OutfitType::KidShirt1:
            return "KidShirt1";
        case OutfitType::KidDress1:
            return "KidDress1";
        // Catches any type without a case, so an outfit added to the tables above needs its own
        // case here, or its pieces will carry the baby's name.
        default:
            return "BabyBody1";
    }
}

void addOutfit(SceneObject& pool, const OutfitPieces& pieces) {
    SceneObject& root = pool.createChild(typeName(pieces.type));
    Outfit& outfit = root.addComponent<Outfit>();
    outfit.outfitType = pieces.type;
    // Takes the target as a pointer to a member, so one body serves all the slots. An unwanted
    // piece leaves its field null, which is how an outfit says that it does not cover that slot.
    auto add = [&](bool wanted, Weak<SceneObject> Outfit::*field, const char* name) {
        if (!wanted) return;
        // Joins type and slot, as in "AdultShirt1.bodyUp", the form the tests expect from piece().
        SceneObject& piece = root.createChild(std::string(typeName(pieces.type)) + "." + name);
        piece.addComponent<OutfitPart>();
        outfit.*field = &piece;
    };
    // One flag covers left and right, so no test outfit has a piece on one side alone.
    add(pieces.sleeves, &Outfit::sleeveLeft, "sleeveLeft");
    add(pieces.sleeves, &Outfit::sleeveRight, "sleeveRight");
    add(pieces.bodyUp, &Outfit::bodyUp, "bodyUp");
    add(pieces.pelvis, &Outfit::pelvis, "pelvis");
    add(pieces.legsUp, &Outfit::legUpLeft, "legUpLeft");
    add(pieces.legsUp, &Outfit::legUpRight, "legUpRight");
    add(pieces.legsDown, &Outfit::legDownLeft, "legDownLeft");
    add(pieces.legsDown, &Outfit::legDownRight, "legDownRight");
}

// The default clothes where the look searches them, for each kind's pivot names.
void addDefaultClothes(SceneObject& root, CharacterType kind) {
    const bool baby = kind == CharacterType::Baby;
    // Picks the prefix of the rig: an adult's left arm is "Pivot_Arm_UP_L", a kid's
    // "Pivot_K_Arm_UP_L" and a baby's "Pivot_B_Arm_L", whose limbs have no UP part.
    const std::string p = MatchesCharacterType(CharacterType::Any_Adult, kind) ? "Pivot_"
                          : baby                                               ? "Pivot_B_"
                                                                               : "Pivot_K_";
    const std::string arm = baby ? "Arm_" : "Arm_UP_", leg = baby ? "Leg_" : "Leg_UP_";
    SceneObject& view = *root.findChild("View");
    // The result is used without a check, so the rig must already have its pivots when this runs.
    findDeep(view, p + arm + "L")->createChild("Character_Default_Sleeve_L");
    findDeep(view, p + arm + "R")->createChild("Character_Default_Sleeve_R");
    findDeep(view, p + "Body")->createChild("Character_Default_Shirt");
    findDeep(view, p + leg + "L")->createChild("Character_Default_LegShorts_L");
    findDeep(view, p + leg + "R")->createChild("Character_Default_LegShorts_R");
    // The shorts hang from the view itself and not from a pivot, unlike the other default clothes.
    view.createChild("Character_Default_Shorts");
}
}  // namespace

DressingWorld::DressingWorld() {
    SceneObject& poolObject = rt.createObject("ClothesPool");
    // Outfits are made before the pool component is added, so its children are complete when it
    // arrives.
    for (const OutfitPieces* o :
         {&kShirt, &kTrousers, &kShorts, &kDress, &kKidLegsOnly, &kKidShirt, &kKidDress, &kBabyBody})
        addOutfit(poolObject, *o);
    pool = &poolObject.addComponent<ClothesPool>();
    storage = &rt.createObject("ClothesStoragePool").addComponent<ClothesStoragePool>();
    rt.createObject("Effects").addComponent<EffectsController>();
    SceneController* grid = SceneController::instance();
    grid->clothesPool = pool;
    grid->clothesStoragePool = storage;
}

Character& DressingWorld::dressable(const std::string& name, CharacterType kind, CharacterJob job, Vec3 at) {
    Character& c = charactertest::makeCharacter(group(), name, kind, at, {},
                                                [kind](SceneObject& root) { addDefaultClothes(root, kind); });
    // Set after the character is made but before the test steps a frame, so the job is known when
    // the character first runs.
    c.characterJob = job;
    return c;
}

InteractableClothes& DressingWorld::garment(const std::string& name, const OutfitPieces& outfit,
                                            CharacterType fits, CharacterBodyPart part, Vec3 at,
                                            bool storeOnKids) {
    // Filled in by the callback, which has to run before makeInteractable returns for the
    // reference given back below to be valid.
    InteractableClothes* made = nullptr;
    Interactable& item = interactabletest::makeInteractable(group(), name, at, [&](SceneObject& root) {
        // Without gravity a garment hangs where the test put it until something moves it.
        root.getComponent<RigidBody>()->useGravity = false;
        made = &root.addComponent<InteractableClothes>();
        made->outfitType = outfit.type;
        made->characterType = fits;
        made->bodyPart = part;
        made->storeOnKids = storeOnKids;
    });
    item.interactableType = InteractableType::Clothes;
    return *made;
}

ClothesRack& DressingWorld::rack(const std::string& name, Vec3 at, int capacity, bool forKids) {
    SceneObject& object = interactabletest::makeReceiverObject(group(), name, at, {3, 1, 1}, true);
    object.setLayer(kReceiverLayer);
    // Switched off while it is filled in, so the rack becomes active with its group, capacity and
    // spacing set.
    object.setActive(false);
    SceneObject& hung = object.createChild("Clothes");
    ClothesRack& made = object.addComponent<ClothesRack>();
    made.storedClothesGroup = &hung;
    // Zero is a valid capacity and makes a rack that refuses everything.
    made.maxMembers = capacity;
    made.separationBetweenMembersInX = 1;
    object.setActive(true);
    (forKids ? storage->kidClothesRacks : storage->adultClothesRacks).emplace_back(&made);
    // By now the rack is on the storage's adult or kid list, so clothes taken off later can land
    // on it without any further setup.
    return made;
}

bool DressingWorld::dropOnHead(InteractableClothes& clothes, Character& character) {
    // Skips finger and drag and asks the receiver directly; the result tells whether the garment
    // was accepted. The character needs a head receiver, as there is no check for null.
    CharacterReceiver* head = character.HeadReceiver->object().getComponent<CharacterReceiver>();
    return head->OnDragEndedOverThis(*clothes.interactable());
}

std::string DressingWorld::piece(Character& c, Slot which) {
    SceneObject* shown = slot(c, which);
    // An empty slot gives an empty string, so tests can compare a bare slot like any other.
    return shown ? shown->name() : "";
}

bool DressingWorld::hanging(InteractableClothes& clothes, ClothesRack& on) {
    // All three must hold: a garment marked as stored on another rack, or hidden because it is
    // worn, does not count as hanging here.
    return clothes.isStored && clothes.object().parent() == on.storedClothesGroup.get() &&
           clothes.object().activeSelf();
}

}  // namespace dressingtest
