#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace engine {

/// The bones of the humanoid rig, by body part, so code asks for "left hand" instead of a
/// model's own bone name. Every humanoid model names its bones as `HumanBoneName` does.
enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
    Count
};

/// Number of humanoid bones.
inline constexpr int kHumanBoneCount = static_cast<int>(HumanBone::Count);

/// Name of the socket object under the right hand that held weapons hang from.
inline constexpr std::string_view kWeaponSocketName = "WeaponSocket";

/// The rig's name of a bone ("LeftHand"), the name of its scene object in every humanoid model.
std::string_view HumanBoneName(HumanBone bone);
/// The bone a rig name stands for, or nothing for a name outside the humanoid rig.
std::optional<HumanBone> HumanBoneFromName(std::string_view name);
/// The bone's parent in the rig, or nothing for the hips (the root).
std::optional<HumanBone> HumanBoneParent(HumanBone bone);

}  // namespace engine
