#include "platform/anim/two_bone_ik.h"

#include "platform/engine/transform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kEpsilon = 1e-6f;

// The part of `v` across `axis` (a unit vector), normalised; zero when `v` lies along it.
glm::vec3 Across(const glm::vec3& v, const glm::vec3& axis) {
    const glm::vec3 p = v - axis * glm::dot(v, axis);
    const float len = glm::length(p);
    return len > 1e-5f ? p / len : glm::vec3(0.0f);
}

// The shortest rotation taking direction `from` to direction `to`.
glm::quat RotationBetween(glm::vec3 from, glm::vec3 to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < kEpsilon || lt < kEpsilon) return glm::quat(1, 0, 0, 0);
    from /= lf, to /= lt;
    const float d = glm::dot(from, to);
    if (d > 1.0f - 1e-7f) return glm::quat(1, 0, 0, 0);
    if (d < -1.0f + 1e-7f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), from);
        if (glm::length(axis) < 1e-4f) axis = glm::cross(glm::vec3(0, 1, 0), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(from, to);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

}  // namespace

TwoBonePose SolveTwoBone(const glm::vec3& root, const glm::vec3& mid, const glm::vec3& end,
                         const glm::vec3& target, const glm::vec3& pole) {
    const float upper = glm::length(mid - root);
    const float lower = glm::length(end - mid);
    glm::vec3 toTarget = target - root;
    float distance = glm::length(toTarget);
    if (upper < kEpsilon || lower < kEpsilon) return {mid, end};
    glm::vec3 axis;
    if (distance > kEpsilon) {
        axis = toTarget / distance;
    } else {
        // The target sits on the root: keep the limb's current direction.
        const glm::vec3 current = end - root;
        axis = glm::length(current) > kEpsilon ? glm::normalize(current) : glm::vec3(0, -1, 0);
    }
    // Short of full reach and past the tightest fold, so the bend is always defined.
    const float reach = upper + lower;
    distance = std::clamp(distance, std::abs(upper - lower) + 1e-4f * reach, reach * 0.99999f);

    glm::vec3 bend = Across(pole - root, axis);
    if (bend == glm::vec3(0.0f)) bend = Across(mid - root, axis);
    if (bend == glm::vec3(0.0f)) bend = Across(glm::vec3(0, 0, 1), axis);
    if (bend == glm::vec3(0.0f)) bend = Across(glm::vec3(1, 0, 0), axis);

    // The law of cosines gives how far along the axis the middle joint sits.
    const float along = (upper * upper - lower * lower + distance * distance) / (2 * distance);
    const float height = std::sqrt(std::max(0.0f, upper * upper - along * along));
    return {root + axis * along + bend * height, root + axis * distance};
}

void ApplyTwoBone(Transform& upper, Transform& lower, Transform& end, const glm::vec3& target,
                  const glm::vec3& pole) {
    const glm::vec3 a = upper.Position();
    const glm::vec3 b = lower.Position();
    const glm::vec3 c = end.Position();
    const TwoBonePose pose = SolveTwoBone(a, b, c, target, pole);
    upper.SetRotation(RotationBetween(b - a, pose.mid - a) * upper.Rotation());
    const glm::vec3 b1 = lower.Position();
    const glm::vec3 c1 = end.Position();
    lower.SetRotation(RotationBetween(c1 - b1, pose.end - b1) * lower.Rotation());
}

}  // namespace engine
