#pragma once
// The two-bone solver behind hand and foot goals: upper bone, lower bone, end.

#include "platform/engine/math.h"

namespace engine {

class Transform;

/// Where the middle joint and the end of a two-bone limb go.
struct TwoBonePose {
    glm::vec3 mid;
    glm::vec3 end;
};

/// Places a limb rooted at `root` (bone lengths from `mid` and `end`) so that its end meets
/// `target`, bending towards `pole`. An unreachable target gets a straight limb pointing at
/// it; a target closer than the bones allow gets the tightest bend. The bend keeps to the
/// pole's side, so it never flips as the target moves.
TwoBonePose SolveTwoBone(const glm::vec3& root, const glm::vec3& mid, const glm::vec3& end,
                         const glm::vec3& target, const glm::vec3& pole);

/// Turns the upper and lower bones (world rotations) so that `end` meets `target`.
void ApplyTwoBone(Transform& upper, Transform& lower, Transform& end, const glm::vec3& target,
                  const glm::vec3& pole);

}  // namespace engine
