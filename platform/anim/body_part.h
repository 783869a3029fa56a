#pragma once
// Body parts of the humanoid, the units of a layer's avatar mask.

#include "platform/anim/human_bone.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// A part of the body that a layer's mask lets through or holds back.
enum class BodyPart : uint8_t { Head, Body, LeftArm, RightArm, LeftLeg, RightLeg, Count };

/// A mask with every part let through.
inline constexpr uint8_t kFullBodyMask = (1u << static_cast<int>(BodyPart::Count)) - 1;
/// The mask bit of a part.
constexpr uint8_t MaskBit(BodyPart part) {
    return uint8_t(1u << static_cast<int>(part));
}

/// The part a humanoid bone belongs to.
BodyPart BodyPartOf(HumanBone bone);
/// A part by its authored name ("head", "body", "leftArm", "rightArm", "leftLeg",
/// "rightLeg"), or nothing.
std::optional<BodyPart> BodyPartFromName(std::string_view name);
/// The authored name of a part.
std::string_view BodyPartName(BodyPart part);

}  // namespace engine
