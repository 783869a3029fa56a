// The game's character templates: the generated skinned model with its Animator, whose clips
// must bend the model's own bones the right way (a mirrored rig would punch with the wrong
// hand or bend the knees backwards).
#include "platform/anim/animator.h"
#include "platform/anim/register_anim_components.h"
#include "platform/engine/engine.h"
#include "platform/render/components/model_instance.h"
#include "platform/render/components/skinned_mesh_renderer.h"
#include "platform/render/register_render_components.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>

namespace {

using engine::Animator;
using engine::HumanBone;

// Spawns character templates in a live world, steps them at 60 frames per second and checks where
// the bones end up. The fixture registers the render and animation components before a test can
// create an object, and shuts the world down afterwards. Tests look up a humanoid bone through the
// Animator and compare positions along the axes, with +Z as forward and -X as the character's
// left, so a clip is judged by its effect on the limbs rather than by its data.
class SkinnedCharacters : public ::testing::Test {
  public:
    SkinnedCharacters() {
        engine::RegisterRenderComponents(world.GetRegistry());
        engine::RegisterAnimComponents(world.GetRegistry());
    }
    ~SkinnedCharacters() override { world.Shutdown(); }

    /// A character template placed at the origin, facing +Z.
    Animator* Spawn(const std::string& name) {
        // The quaternion takes w first, so this is no rotation. Callers get null both for a failed
        // spawn and for a root without an Animator, and so must assert on the result.
        engine::SceneObject* c = world.Instantiate(name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        return c ? c->GetComponent<Animator>() : nullptr;
    }
    // A missing bone gives NaN in all three components. Comparisons with NaN are false, so the
    // position check that uses it fails instead of passing by accident.
    glm::vec3 Bone(Animator& a, HumanBone bone) {
        engine::Transform* t = a.GetBoneTransform(bone);
        return t ? t->Position() : glm::vec3(NAN);
    }

    engine::World world;
};

TEST_F(SkinnedCharacters, EveryTemplateAnimatesTheBonesItsSkinIsBoundTo) {
    // Each directory entry counts as one template and its extension is dropped: a file with the
    // stem Fighter is spawned as "Characters/Fighter".
    const std::filesystem::path dir = engine::AssetPath("templates/Characters");
    int templates = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = "Characters/" + entry.path().stem().string();
        SCOPED_TRACE(name);
        engine::LogCapture log;
        // Nothing in the loop destroys the character, so later rounds step the earlier ones as
        // well.
        Animator* a = Spawn(name);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->Controller(), nullptr);
        const auto* skin = a->Object().GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
        ASSERT_NE(skin, nullptr);
        for (int b = 0; b < engine::kHumanBoneCount; ++b) {
            engine::Transform* bone = a->GetBoneTransform(static_cast<HumanBone>(b));
            ASSERT_NE(bone, nullptr) << b;
            bool skinned = false;
            // Joints are matched by object identity, not by name. A bone of the same name
            // elsewhere in the hierarchy would move without bending the skin.
            for (const auto& joint : skin->bones) skinned |= joint.Get() == &bone->Object();
            EXPECT_TRUE(skinned) << engine::HumanBoneName(static_cast<HumanBone>(b));
        }
        // The left side is -X, as the clips are written.
        EXPECT_LT(Bone(*a, HumanBone::LeftHand).x, 0.0f);
        EXPECT_GT(Bone(*a, HumanBone::RightHand).x, 0.0f);
        // Copied before the first step as the pose to compare with. The dot product of two unit
        // quaternions is the cosine of half the angle between them, and abs treats q and -q as the
        // same rotation. The limit 0.99999 therefore asks for a turn of roughly half a degree.
        const glm::quat rest = a->GetBoneTransform(HumanBone::LeftUpperArm)->LocalRotation();
        for (int i = 0; i < 20; ++i) world.Step(1.0f / 60.0f);
        // Every character's default state swings or at least lifts its arms a little.
        EXPECT_LT(
            std::abs(glm::dot(rest, a->GetBoneTransform(HumanBone::LeftUpperArm)->LocalRotation())),
            0.99999f);
        // Hips stay near the model's own rest height (the brute's is higher than the rest).
        EXPECT_GT(Bone(*a, HumanBone::Hips).y, 0.6f);
        EXPECT_GT(Bone(*a, HumanBone::LeftToes).y, -0.05f) << "feet stay above the ground";
        // The message is built only when the check fails, so front() is not called on an empty
        // capture when there were no errors.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Lines().front();
        ++templates;
    }
    // An empty folder would pass the loop without checking anything; this lower bound catches
    // that, and still lets templates be added.
    EXPECT_GE(templates, 11);
}

TEST_F(SkinnedCharacters, AnAnimatorWakingBeforeItsModelBindsTheBonesOnceTheyExist) {
    engine::LogCapture log;
    engine::SceneObject* c = world.CreateObject("Late Model");
    // Both components get their asset names while the object is inactive, so the names are already
    // set when SetActive(true) wakes them.
    c->SetActive(false);
    auto* a = c->AddComponent<Animator>();
    a->controller.SetName("Fighter");
    c->AddComponent<engine::ModelInstance>()->model.SetName("models/Fighter.gltf");
    c->SetActive(true);
    // Checked before any step: the bones must be bound by the activation alone.
    ASSERT_NE(a->GetBoneTransform(HumanBone::RightHand), nullptr);
    a->Play("attack-0", 0, 0);
    for (int i = 0; i < 13; ++i) world.Step(1.0f / 60.0f);
    EXPECT_GT(Bone(*a, HumanBone::RightHand).z, 0.4f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Lines().front();
}

// The character faces +Z with its left hand on -X: each case plays a state and checks where a
// limb went.
TEST_F(SkinnedCharacters, ClipsBendEachLimbTheRightWay) {
    // The check is a plain function pointer, so its lambdas cannot capture anything. Fixture,
    // animator and failure text all arrive as parameters.
    struct Case {
        const char* what;
        const char* character;
        const char* state;
        float seconds;
        bool (*holds)(SkinnedCharacters&, Animator&, std::string&);
    };
    const Case cases[] = {
        {"a right jab drives the right fist forward", "Characters/Fighter", "attack-0", 0.22f,
         [](SkinnedCharacters& t, Animator& a, std::string& out) {
             const glm::vec3 right = t.Bone(a, HumanBone::RightHand);
             const glm::vec3 left = t.Bone(a, HumanBone::LeftHand);
             const glm::vec3 shoulder = t.Bone(a, HumanBone::RightUpperArm);
             out = "right fist z " + std::to_string(right.z) + ", left " + std::to_string(left.z);
             // The shoulder margin demands a stretched arm, and the margin over the left fist
             // tells the sides apart: a mirrored rig would send the wrong fist forward.
             return right.z > shoulder.z + 0.4f && right.z > left.z + 0.2f;
         }},
        {"a left jab drives the left fist forward", "Characters/Fighter", "attack-1", 0.22f,
         [](SkinnedCharacters& t, Animator& a, std::string& out) {
             const glm::vec3 right = t.Bone(a, HumanBone::RightHand);
             const glm::vec3 left = t.Bone(a, HumanBone::LeftHand);
             out = "left fist z " + std::to_string(left.z) + ", right " + std::to_string(right.z);
             return left.z > right.z + 0.2f;
         }},
        {"the guard bends both elbows forward", "Characters/Fighter", "combatIdle", 0.3f,
         [](SkinnedCharacters& t, Animator& a, std::string& out) {
             bool ok = true;
             // A lower arm bone starts at the elbow, so its position is the elbow's.
             for (auto [elbow, hand] : {std::pair{HumanBone::LeftLowerArm, HumanBone::LeftHand},
                                        {HumanBone::RightLowerArm, HumanBone::RightHand}}) {
                 const glm::vec3 e = t.Bone(a, elbow), h = t.Bone(a, hand);
                 out += "elbow " + std::to_string(e.z) + " hand " + std::to_string(h.z) + "; ";
                 // With the elbow at z 0.10 and y 1.20, the hand must be beyond z 0.15 and above y
                 // 1.15. The loop goes on after a failure, so the text covers both arms.
                 ok &= h.z > e.z + 0.05f && h.y > e.y - 0.05f;
             }
             return ok;
         }},
        {"a landing crouch bends the knees forward", "Characters/Hulk", "Land", 0.25f,
         [](SkinnedCharacters& t, Animator& a, std::string& out) {
             bool ok = true;
             for (auto [hip, knee, foot] :
                  {std::tuple{HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg,
                              HumanBone::LeftFoot},
                   {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot}}) {
                 const glm::vec3 h = t.Bone(a, hip), k = t.Bone(a, knee), f = t.Bone(a, foot);
                 out += "hip " + std::to_string(h.z) + " knee " + std::to_string(k.z) + " foot " +
                        std::to_string(f.z) + "; ";
                 // The knee must lead both hip and foot. With those two at z 0, a knee at 0.15
                 // passes and one bent backwards to -0.15 fails.
                 ok &= k.z > h.z + 0.1f && k.z > f.z + 0.1f;
             }
             return ok;
         }},
    };
    engine::LogCapture log;  // the fighter's hit events have no game component to call here
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Animator* a = Spawn(c.character);
        ASSERT_NE(a, nullptr);
        a->Play(c.state, -1, 0);
        // Adding 0.5 rounds to the nearest whole step: 0.22 s is 13.2, so 13 steps, and 0.25 s is
        // 15.
        for (int i = 0; i < int(c.seconds * 60.0f + 0.5f); ++i) world.Step(1.0f / 60.0f);
        // If the controller had already moved on to another state, the limbs would be judged by
        // the wrong clip.
        ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName(c.state));
        std::string detail;
        EXPECT_TRUE(c.holds(*this, *a, detail)) << detail;
        // Every case spawns at the origin, so the old character is removed and the world stepped
        // once before the next one arrives.
        world.Destroy(&a->Object());
        world.Step(1.0f / 60.0f);
    }
}

}  // namespace
