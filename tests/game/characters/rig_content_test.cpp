// The character rigs as the look and animation code find them: exact child names under the right
// parents, the number of alternatives each group needs, one alternative showing per group, and
// clips that only move pivots their rig has.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_loader.h"

using namespace engine;

namespace {

struct Rig {
    const char* prefab;
    const char* prefix;  // "" adult, "_K" kid, "_B" baby, "_D" dog
    const char* hairs;   // the hair group's name, or null for the dog
    int hairColours;
    int minHaircuts;
    int minBeardStyles;  // 0: no beard group
    std::vector<std::string> states;
};

const Rig kAdult = {
    "AdultRig", "", "AdultHairs", 5, 3, 2, {"Idle", "Walking", "SitDown", "Rocker", "ThankYou", "Dress"}};
const Rig kKid = {
    "KidRig", "_K", "KidHairs", 4, 3, 0, {"Idle", "Walking", "SitDown", "Rocker", "ThankYou", "Dress"}};
const Rig kBaby = {"BabyRig", "_B", "BabyHairs", 4, 3, 0, {"Idle", "Rocker", "ThankYou", "Dress"}};
const Rig kDog = {"DogRig", "_D", nullptr, 0, 0, 0, {"Idle", "SitDown", "ThankYou"}};

constexpr const char* kBodyPivots[] = {"Pivot_Body", "Pivot_K_Body", "Pivot_B_Body", "Pivot_D_Body"};
constexpr int kSkinColours = 3;
constexpr int kMinEyeColours = 3;

// The direct child, with a failure naming the parent when it is missing.
SceneObject* child(SceneObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    SceneObject* found = parent->findChild(name);
    EXPECT_NE(found, nullptr) << parent->name() << " has no child \"" << name << "\"";
    return found;
}

int activeChildren(const SceneObject& group) {
    int active = 0;
    for (int i = 0; i < group.childCount(); ++i) active += group.child(i).activeSelf() ? 1 : 0;
    return active;
}

SceneObject* byPath(SceneObject& from, const std::string& path) {
    SceneObject* at = &from;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        at = at->findChild(path.substr(start, end - start));
        start = end + 1;
    }
    return at;
}

class RigContent : public ::testing::TestWithParam<Rig> {
  protected:
    SceneObject* load() {
        SceneObject* view =
            instantiatePrefab(std::string("prefabs/characters/rigs/") + GetParam().prefab, nullptr);
        EXPECT_NE(view, nullptr) << GetParam().prefab << " does not load";
        if (view) {
            EXPECT_EQ(view->name(), "View");
        }
        return view;
    }
    std::string pivot(const std::string& part) const {
        return std::string("Pivot") + GetParam().prefix + "_" + part;
    }

    Runtime rt;
};

class PersonRig : public RigContent {};

// A second body pivot would turn a person rig into a dog rig for the look and hide every group.
TEST_P(RigContent, HasExactlyItsOwnBodyPivot) {
    SceneObject* view = load();
    ASSERT_TRUE(view);
    for (const char* name : kBodyPivots)
        EXPECT_EQ(view->findChild(name) != nullptr, pivot("Body") == name) << name;
}

TEST_P(PersonRig, PersonPivotsGroupsAndDefaultClothesAreWhereTheLookSearches) {
    const Rig& rig = GetParam();
    SceneObject* view = load();
    ASSERT_TRUE(view);
    const bool baby = std::string(rig.prefix) == "_B";
    SceneObject* body = child(view, pivot("Body"));
    SceneObject* head = child(body, pivot("Head"));
    SceneObject* eyes = child(head, pivot("Eyes_Normal"));
    const char* sides[] = {"L", "R"};
    for (const std::string side : sides) {
        SCOPED_TRACE(side);
        SceneObject* armUp = child(body, pivot(baby ? "Arm_" + side : "Arm_UP_" + side));
        SceneObject* armDown = baby ? armUp : child(armUp, pivot("Arm_DW_" + side));
        SceneObject* legUp = child(view, pivot(baby ? "Leg_" + side : "Leg_UP_" + side));
        SceneObject* legDown = child(legUp, pivot(baby ? "Foot_" + side : "Leg_DW_" + side));
        for (SceneObject* skinGroup :
             {child(armDown, "Character_Hands_" + side), child(legDown, "Character_Legs_" + side)}) {
            if (skinGroup) {
                EXPECT_EQ(skinGroup->childCount(), kSkinColours) << skinGroup->name();
            }
        }
        child(armUp, "Character_Default_Sleeve_" + side);
        child(legUp, "Character_Default_LegShorts_" + side);
    }
    child(body, "Character_Default_Shirt");
    child(view, "Character_Default_Shorts");
    for (const char* name : {"Character_Heads", "Character_Chins", "Character_Noses"}) {
        if (SceneObject* group = child(head, name)) {
            EXPECT_EQ(group->childCount(), kSkinColours) << name;
        }
    }
    if (eyes) {
        EXPECT_GE(eyes->childCount(), kMinEyeColours);
    }
    // The faces the animation code switches between.
    for (const char* name : {"Eyes_Smile", "Eyes_Surprise", "Mouth"}) child(head, name);
}

// Hair child h * colours + c - 1 is haircut h in colour c, so a count that is not a multiple of the
// colours shifts every haircut after the gap into the wrong colour.
TEST_P(PersonRig, HairAndBeardsComeInEveryColourWithTheirHatParts) {
    const Rig& rig = GetParam();
    SceneObject* view = load();
    ASSERT_TRUE(view);
    SceneObject* head = child(child(view, pivot("Body")), pivot("Head"));
    ASSERT_TRUE(head);
    for (const char* other : {"AdultHairs", "KidHairs", "BabyHairs"})
        EXPECT_EQ(head->findChild(other) != nullptr, std::string(other) == rig.hairs) << other;
    SceneObject* hairs = child(head, rig.hairs);
    ASSERT_TRUE(hairs);
    EXPECT_EQ(hairs->childCount() % rig.hairColours, 0);
    EXPECT_GE(hairs->childCount() / rig.hairColours, rig.minHaircuts);
    for (int i = 0; i < hairs->childCount(); ++i)
        for (const char* part : {"HideWithHat", "VisibleWithoutHat", "VisibleWithHat"})
            child(&hairs->child(i), part);

    SceneObject* beards = head->findChild("Beards");
    EXPECT_EQ(beards != nullptr, rig.minBeardStyles > 0);
    if (beards) {
        EXPECT_EQ(beards->childCount() % rig.hairColours, 0);
        EXPECT_GE(beards->childCount() / rig.hairColours, rig.minBeardStyles);
    }
}

// Until a look sets its numbers, the rig shows what is active in it: one of each, and no beard.
TEST_P(PersonRig, ShowsOneAlternativePerGroupBeforeAnyLookIsSet) {
    SceneObject* view = load();
    ASSERT_TRUE(view);
    std::vector<SceneObject*> groups;
    std::vector<SceneObject*> stack = {view};
    while (!stack.empty()) {
        SceneObject* at = stack.back();
        stack.pop_back();
        const std::string& name = at->name();
        if (name.rfind("Character_", 0) == 0 && name.find("_Default_") == std::string::npos)
            groups.push_back(at);
        if (name == GetParam().hairs || name.find("Eyes_Normal") != std::string::npos) groups.push_back(at);
        for (int i = 0; i < at->childCount(); ++i) stack.push_back(&at->child(i));
    }
    EXPECT_GE(groups.size(), 9u);  // heads, chins, noses, two hands, two legs, eyes, hair
    for (SceneObject* group : groups) EXPECT_EQ(activeChildren(*group), 1) << group->name();
    if (SceneObject* beards = byPath(*view, pivot("Body") + "/" + pivot("Head") + "/Beards")) {
        EXPECT_EQ(activeChildren(*beards), 0);
    }
}

TEST(DogRig, HasItsHatPointTongueAndFaces) {
    Runtime rt;
    SceneObject* view = instantiatePrefab("prefabs/characters/rigs/DogRig", nullptr);
    ASSERT_TRUE(view);
    SceneObject* head = child(child(view, "Pivot_D_Body"), "Pivot_D_Head");
    for (const char* name : {"Hat", "Tongue", "Eyes_Normal", "Eyes_Smile", "Eyes_Surprise"})
        child(head, name);
}

TEST_P(RigContent, AnimatorHasTheKindsStatesAndClipsMoveOnlyExistingPivots) {
    SceneObject* view = load();
    ASSERT_TRUE(view);
    Animator* animator = view->getComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    std::set<std::string> names;
    for (const AnimatorState& state : animator->states) {
        names.insert(state.name);
        ASSERT_TRUE(state.clip) << state.name;
        for (const AnimationCurve& curve : state.clip->curves)
            EXPECT_NE(byPath(*view, curve.path), nullptr)
                << state.name << " moves missing \"" << curve.path << "\"";
    }
    for (const std::string& state : GetParam().states)
        EXPECT_TRUE(names.count(state)) << "no state " << state;
}

const auto kRigName = [](const auto& info) { return std::string(info.param.prefab); };
INSTANTIATE_TEST_SUITE_P(Rigs, RigContent, ::testing::Values(kAdult, kKid, kBaby, kDog), kRigName);
INSTANTIATE_TEST_SUITE_P(Rigs, PersonRig, ::testing::Values(kAdult, kKid, kBaby), kRigName);

TEST(CharactersPreview, LoadsWithEveryOverrideFindingItsPiece) {
    Runtime rt;
    Scene& scene = rt.createScene("CharactersPreview");
    const std::vector<std::string> problems = loadSceneResource(scene, "scenes/CharactersPreview");
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

}  // namespace
