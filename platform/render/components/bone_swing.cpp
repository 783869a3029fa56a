/*
 * Looks up named bones once in Start, remembers their rest rotations, and in each Update sets them
 * to the rest pose turned by a sine-driven angle.
 */
#include "platform/render/components/bone_swing.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/render/components/renderer.h"

namespace engine {

SceneObject* FindDescendant(SceneObject& root, std::string_view name) {
    for (engine::Transform* child : root.Transform().Children()) {
        SceneObject& object = child->Object();
        // The child is checked before its own subtree, and that subtree before the next sibling,
        // so the order of children decides between duplicate names.
        if (object.Name() == name) return &object;
        if (SceneObject* found = FindDescendant(object, name)) return found;
    }
    return nullptr;
}

void BoneSwing::Describe(TypeBuilder<BoneSwing>& t) {
    t.Name("BoneSwing")
        .Field("bones", &BoneSwing::bones)
        .Field("axis", &BoneSwing::axis)
        .Field("degrees", &BoneSwing::degrees)
        .Field("offset", &BoneSwing::offset)
        .Field("period", &BoneSwing::period);
}

void BoneSwing::Start() {
    for (const std::string& name : bones) {
        SceneObject* bone = FindDescendant(Object(), name);
        if (!bone) {
            Log::Warn("BoneSwing on \"{}\": no bone \"{}\" below it", ObjectPath(Object()), name);
            continue;
        }
        // Both lists grow together, so index i means the same bone in each; a missing bone enters
        // neither.
        found_.emplace_back(bone);
        rest_.push_back(bone->Transform().LocalRotation());
    }
}

void BoneSwing::Update() {
    time_ += Time::DeltaTime();
    // With period 2, time 0.5 gives phase 1, the full swing. A period of 0 or less holds the bones
    // at offset.
    const float phase = period > 0.0f ? std::sin(time_ / period * glm::two_pi<float>()) : 0.0f;
    const glm::vec3 unit = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    const glm::quat swing = glm::angleAxis(glm::radians(offset + degrees * phase), unit);
    // Working from the rest pose each frame keeps rotation errors from adding up.
    for (size_t i = 0; i < found_.size(); ++i)
        if (SceneObject* bone = found_[i].Get())
            bone->Transform().SetLocalRotation(rest_[i] * swing);
}

}  // namespace engine
