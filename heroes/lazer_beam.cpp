/*
 * Fits a beam to what it strikes: each LateUpdate casts a ray forward and passes the resulting
 * length to the lines, the impact object and the damage volume. StartLazer and ExcitLazer switch
 * the whole object, so nothing is updated while the beam is off.
 */
#include "heroes/lazer_beam.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/render/components/line_renderer.h"

void LazerBeam::Describe(engine::TypeBuilder<LazerBeam>& t) {
    t.Name("LazerBeam")
        .Field("maxLength", &LazerBeam::maxLength)
        .Range(0.1, 1000)
        .Child("impact", &LazerBeam::impact_, "Impact")
        .Optional()
        .Child("damage", &LazerBeam::damage_, "Damage")
        .Optional()
        .Method("StartLazer", &LazerBeam::StartLazer)
        .Method("ExcitLazer", &LazerBeam::ExcitLazer);
}

void LazerBeam::Awake() {
    Object().GetComponentsInChildren(lines_, true);
    length_ = maxLength;
}

void LazerBeam::StartLazer() {
    Object().SetActive(true);
}

void LazerBeam::ExcitLazer() {
    Object().SetActive(false);
}

void LazerBeam::LateUpdate() {
    engine::Transform& self = Transform();
    const glm::vec3 forward = self.Forward();
    engine::PhysicsWorld::Of(GetWorld())
        .RaycastAll(self.Position(), forward, hits_, maxLength, engine::LayerMask::kEverything,
                    engine::QueryTriggers::Ignore);
    // The first solid thing that is not whoever carries the beam.
    const engine::Transform& carrier = self.Root();
    const engine::RaycastHit* first = nullptr;
    // Taking the first match relies on hits_ being ordered from near to far.
    for (const engine::RaycastHit& hit : hits_) {
        if (!hit.object->Transform().IsChildOf(carrier)) {
            first = &hit;
            break;
        }
    }
    length_ = first ? first->distance : maxLength;
    for (engine::LineRenderer* line : lines_) {
        if (line->PositionCount() >= 2) {
            // Just the last point moves, along local z, so the beam's start stays where it was
            // authored.
            line->SetPosition(line->PositionCount() - 1, {0.0f, 0.0f, length_});
        }
    }
    if (impact_) {
        impact_->SetActive(first != nullptr);
        impact_->Transform().SetLocalPosition({0.0f, 0.0f, length_});
    }
    if (damage_) {
        // The volume must not reach through the wall the beam stops at; it is rebuilt only
        // when the length moves by a useful amount.
        glm::vec3 scale = damage_->Transform().LocalScale();
        // The scale is the share of the full length: 5 units of a maxLength of 20 give 0.25. The
        // floor of 0.01 keeps the volume from collapsing to zero thickness.
        const float wanted = std::max(length_ / maxLength, 0.01f);
        // Multiplying by maxLength turns the difference in scale back into a length, the unit of
        // the step.
        if (std::abs(scale.z - wanted) * maxLength > kDamageTrimStep) {
            scale.z = wanted;
            damage_->Transform().SetLocalScale(scale);
        }
    }
}
