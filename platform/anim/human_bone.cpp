/*
 * Answers name and parent questions about the humanoid skeleton from one constant table. The enum
 * value doubles as the row index, so bones convert to rows by a cast, while the way back from a
 * name is a linear search.
 */
#include "platform/anim/human_bone.h"

namespace engine {
namespace {

struct BoneInfo {
    std::string_view name;
    int parent;  // index into the table, -1 for the root
};

// Rows must keep the order of HumanBone: row 8 is LeftHand and its parent 7 is LeftLowerArm.
constexpr std::array<BoneInfo, kHumanBoneCount> kBones{{
    {"Hips", -1},      {"Spine", 0},         {"Chest", 1},          {"Neck", 2},
    {"Head", 3},       {"LeftShoulder", 2},  {"LeftUpperArm", 5},   {"LeftLowerArm", 6},
    {"LeftHand", 7},   {"RightShoulder", 2}, {"RightUpperArm", 9},  {"RightLowerArm", 10},
    {"RightHand", 11}, {"LeftUpperLeg", 0},  {"LeftLowerLeg", 13},  {"LeftFoot", 14},
    {"LeftToes", 15},  {"RightUpperLeg", 0}, {"RightLowerLeg", 17}, {"RightFoot", 18},
    {"RightToes", 19},
}};

}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
    const int i = static_cast<int>(bone);
    return i >= 0 && i < kHumanBoneCount ? kBones[i].name : std::string_view{};
}

std::optional<HumanBone> HumanBoneFromName(std::string_view name) {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (kBones[i].name == name) return static_cast<HumanBone>(i);
    return std::nullopt;
}

std::optional<HumanBone> HumanBoneParent(HumanBone bone) {
    const int i = static_cast<int>(bone);
    // The range check comes first because Count casts to 21, one past the last row.
    if (i < 0 || i >= kHumanBoneCount || kBones[i].parent < 0) return std::nullopt;
    return static_cast<HumanBone>(kBones[i].parent);
}

}  // namespace engine
