#include "platform/anim/stick_rig.h"

#include "platform/anim/human_bone.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

SceneObject* AddBone(World& world, SceneObject* parent, std::string name, glm::vec3 offset) {
    SceneObject* bone = world.CreateObject(std::move(name));
    bone->Transform().SetParent(&parent->Transform(), false);
    bone->Transform().SetLocalPosition(offset);
    return bone;
}

}  // namespace

SceneObject* BuildStickRig(World& world, const std::string& name) {
    SceneObject* root = world.CreateObject(name);
    SceneObject* hips = AddBone(world, root, "Hips", {0, 1, 0});
    SceneObject* spine = AddBone(world, hips, "Spine", {0, 0.1f, 0});
    SceneObject* chest = AddBone(world, spine, "Chest", {0, 0.2f, 0});
    SceneObject* neck = AddBone(world, chest, "Neck", {0, 0.2f, 0});
    AddBone(world, neck, "Head", {0, 0.1f, 0});
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "Left" : "Right";
        SceneObject* shoulder = AddBone(world, chest, s + "Shoulder", {0.08f * side, 0.15f, 0});
        SceneObject* upperArm = AddBone(world, shoulder, s + "UpperArm", {0.1f * side, 0, 0});
        SceneObject* lowerArm = AddBone(world, upperArm, s + "LowerArm", {0.3f * side, 0, 0});
        SceneObject* hand = AddBone(world, lowerArm, s + "Hand", {0.25f * side, 0, 0});
        if (side > 0) AddBone(world, hand, std::string(kWeaponSocketName), {0.08f, 0, 0});
        SceneObject* upperLeg = AddBone(world, hips, s + "UpperLeg", {0.1f * side, -0.05f, 0});
        SceneObject* lowerLeg = AddBone(world, upperLeg, s + "LowerLeg", {0, -0.45f, 0});
        SceneObject* foot = AddBone(world, lowerLeg, s + "Foot", {0, -0.45f, 0});
        AddBone(world, foot, s + "Toes", {0, -0.05f, 0.12f});
    }
    return root;
}

}  // namespace engine
