/*
 * Maps humanoid bones to the body parts that layer masks work with, and converts parts to and from
 * their authored names through one table indexed by the enum value.
 */
#include "platform/anim/body_part.h"

#include <array>

namespace engine {
namespace {

// The order must follow BodyPart, since both lookups cast between index and enum. Count only fixes
// the size: a new part without an entry here gets an empty name.
constexpr std::array<std::string_view, static_cast<size_t>(BodyPart::Count)> kNames{
    "head", "body", "leftArm", "rightArm", "leftLeg", "rightLeg"};

}  // namespace

BodyPart BodyPartOf(HumanBone bone) {
    switch (bone) {
        case HumanBone::Neck:
        case HumanBone::Head:
            return BodyPart::Head;
        case HumanBone::LeftShoulder:
        case HumanBone::LeftUpperArm:
        case HumanBone::LeftLowerArm:
        case HumanBone::LeftHand:
            return BodyPart::LeftArm;
        case HumanBone::RightShoulder:
        case HumanBone::RightUpperArm:
        case HumanBone::RightLowerArm:
        case HumanBone::RightHand:
            return BodyPart::RightArm;
        case HumanBone::LeftUpperLeg:
        case HumanBone::LeftLowerLeg:
        case HumanBone::LeftFoot:
        case HumanBone::LeftToes:
            return BodyPart::LeftLeg;
        case HumanBone::RightUpperLeg:
        case HumanBone::RightLowerLeg:
        case HumanBone::RightFoot:
        case HumanBone::RightToes:
            return BodyPart::RightLeg;
        // Bones not listed above count as the body.
        default:
            return BodyPart::Body;
    }
}

std::optional<BodyPart> BodyPartFromName(std::string_view name) {
    // Names must match exactly, including case.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<BodyPart>(i);
    return std::nullopt;
}

std::string_view BodyPartName(BodyPart part) {
    const size_t i = static_cast<size_t>(part);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

}  // namespace engine
