/*
 * Builds a humanoid skeleton out of plain scene objects, parent before child, since each bone is
 * attached to its parent as it is made. The spine chain comes first, then one loop makes an arm
 * and a leg per side.
 */
#include "platform/anim/stick_rig.h"

#include "platform/anim/human_bone.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

SceneObject* AddBone(World& world, SceneObject* parent, std::string name, glm::vec3 offset) {
    SceneObject* bone = world.CreateObject(std::move(name));
    bone->Transform().SetParent(&parent->Transform(), false);
    // Set after the parent, so the offset counts from the parent bone.
    bone->Transform().SetLocalPosition(offset);
    return bone;
}

}  // namespace

SceneObject* BuildStickRig(World& world, const std::string& name) {
    // The proportions and rest pose of the generated humanoid models: upright, arms hanging,
    // every rest rotation the identity.
    SceneObject* root = world.CreateObject(name);
    SceneObject* hips = AddBone(world, root, "Hips", {0, 0.95f, 0});
    SceneObject* spine = AddBone(world, hips, "Spine", {0, 0.1f, 0});
    SceneObject* chest = AddBone(world, spine, "Chest", {0, 0.18f, 0});
    SceneObject* neck = AddBone(world, chest, "Neck", {0, 0.22f, 0});
    AddBone(world, neck, "Head", {0, 0.1f, 0});
    // The side's sign mirrors the x offsets, so left bones lie at negative x. Summed down a leg,
    // 0.95 - 0.06 - 0.42 - 0.4 - 0.06 puts the toes 0.01 above the root.
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "Left" : "Right";
        SceneObject* shoulder = AddBone(world, chest, s + "Shoulder", {0.06f * side, 0.15f, 0});
        SceneObject* upperArm = AddBone(world, shoulder, s + "UpperArm", {0.13f * side, 0.01f, 0});
        SceneObject* lowerArm =
            AddBone(world, upperArm, s + "LowerArm", {0.035f * side, -0.29f, 0});
        SceneObject* hand = AddBone(world, lowerArm, s + "Hand", {0.01f * side, -0.26f, 0});
        // The socket hangs from the right hand alone.
        if (side > 0) AddBone(world, hand, std::string(kWeaponSocketName), {0, -0.09f, 0.02f});
        SceneObject* upperLeg = AddBone(world, hips, s + "UpperLeg", {0.1f * side, -0.06f, 0});
        SceneObject* lowerLeg = AddBone(world, upperLeg, s + "LowerLeg", {0, -0.42f, 0.01f});
        SceneObject* foot = AddBone(world, lowerLeg, s + "Foot", {0, -0.4f, -0.02f});
        AddBone(world, foot, s + "Toes", {0, -0.06f, 0.12f});
    }
    return root;
}

}  // namespace engine
