/*
 * Plays a building's collapse whenever its group of pieces is switched on, and reverses it on a
 * timer. Awake records where the pieces stand, and OnEnable relies on that record to reset them
 * for each fall; it also hides the building and queues HidePieces and StandUp. hidden_ carries the
 * parts switched off from HideBuilding to StandUp, so only those come back.
 */
#include "enemies/building_broken.h"

#include <algorithm>

#include "enemies/building_ctrl.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_builder.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/particle_system.h"
#include "platform/render/components/renderer.h"

// Entry i of both lists belongs to child i, and ResetPieces pairs them by that index, so the order
// of the children must not change.
void BuildingBroken::Awake() {
    brokenListPos.clear();
    rotations_.clear();
    for (engine::Transform* piece : Transform().Children()) {
        brokenListPos.push_back(piece->Position());
        rotations_.push_back(piece->Rotation());
    }
}

void BuildingBroken::OnEnable() {
    HideBuilding();
    // While disabled, BuildingCtrl ignores further hits; StandUp enables it again.
    if (BuildingCtrl* ctrl = ctrl_.Get()) ctrl->SetEnabled(false);
    ResetPieces();
    std::vector<engine::ParticleSystem*> dust;
    Object().GetComponentsInChildren(dust);
    for (engine::ParticleSystem* p : dust) p->Play();
    // Drops calls left from an earlier fall, whose StandUp would otherwise raise the building in
    // the middle of this one.
    CancelInvoke();
    Invoke("HidePieces", kPiecesFor);
    Invoke("StandUp", kRiseAfter);
}

void BuildingBroken::HideBuilding() {
    // Every other part of the building goes (done at each fall, not only the first, so a
    // building that stood up again does not show its walls around its own pieces).
    engine::SceneObject* building = Object().Parent();
    if (!building) return;
    for (engine::Transform* child : building->Transform().Children()) {
        engine::SceneObject& part = child->Object();
        // Parts that were already off are not noted, so StandUp leaves them off.
        if (&part == &Object() || !part.ActiveSelf()) continue;
        part.SetActive(false);
        hidden_.emplace_back(&part);
    }
    std::vector<engine::Renderer*> meshes;
    building->GetComponents(meshes);
    for (engine::Renderer* r : meshes) r->SetEnabled(false);
}

void BuildingBroken::ResetPieces() {
    engine::Transform& group = Transform();
    const size_t n = std::min(group.ChildCount(), brokenListPos.size());
    if (n == 0) return;
    // The building's footprint centre and its height span, from the pieces as built.
    glm::vec3 centre(0.0f);
    float low = brokenListPos[0].y, high = low;
    for (size_t i = 0; i < n; ++i) {
        centre += brokenListPos[i];
        low = std::min(low, brokenListPos[i].y);
        high = std::max(high, brokenListPos[i].y);
    }
    centre /= float(n);
    for (size_t i = 0; i < n; ++i) {
        engine::Transform& piece = *group.Child(i);
        piece.SetPosition(brokenListPos[i]);
        piece.SetRotation(rotations_[i]);
        auto* body = piece.Object().GetComponent<engine::Rigidbody>();
        if (!body) continue;
        // Every piece tips and slides outwards, the upper ones most, so the building folds
        // over into the street instead of settling as a stack of blocks.
        glm::vec3 out = brokenListPos[i] - centre;
        out.y = 0.0f;
        const float len = glm::length(out);
        // A piece right at the centre has no outward direction, and its length is too near zero to
        // divide by, so it goes along x.
        out = len > 1e-3f ? out / len : glm::vec3(1, 0, 0);
        // With pieces from y 2 to 12, one at 7 gets height 0.5 and lean 0.65, so a pushSpeed of 11
        // starts it at 7.15 m/s. If all stand level, each gets the full lean of 1.
        const float height = high > low ? (brokenListPos[i].y - low) / (high - low) : 1.0f;
        const float lean = 0.3f + 0.7f * height;
        const glm::vec3 spin{engine::Random::Range(-spinSpeed, spinSpeed),
                             engine::Random::Range(-spinSpeed, spinSpeed),
                             engine::Random::Range(-spinSpeed, spinSpeed)};
        body->SetVelocity(out * pushSpeed * lean);
        // For out (1, 0, 0) the cross product is (0, 0, -1), a turn that carries the top of the
        // piece towards +x, the way it slides.
        body->SetAngularVelocity(glm::cross(glm::vec3(0, 1, 0), out) * tipSpeed * lean + spin);
    }
}

void BuildingBroken::HidePieces() {
    Object().SetActive(false);
}

void BuildingBroken::StandUp() {
    for (engine::Handle<engine::SceneObject>& part : hidden_)
        if (engine::SceneObject* o = part.Get()) o->SetActive(true);
    hidden_.clear();
    if (engine::SceneObject* building = Object().Parent()) {
        std::vector<engine::Renderer*> meshes;
        building->GetComponents(meshes);
        for (engine::Renderer* r : meshes) r->SetEnabled(true);
    }
    if (BuildingCtrl* ctrl = ctrl_.Get()) {
        ctrl->SetEnabled(true);
        ctrl->InitPos();
    }
}

void BuildingBroken::Describe(engine::TypeBuilder<BuildingBroken>& t) {
    t.Field("brokenListPos", &BuildingBroken::brokenListPos)
        .Field("pushSpeed", &BuildingBroken::pushSpeed)
        .Range(0, 100)
        .Field("tipSpeed", &BuildingBroken::tipSpeed)
        .Range(0, 50)
        .Field("spinSpeed", &BuildingBroken::spinSpeed)
        .Range(0, 50);
    t.InParent(&BuildingBroken::ctrl_);
    // OnEnable passes these names to Invoke as strings, so they must change together.
    t.Method("HidePieces", &BuildingBroken::HidePieces).Method("StandUp", &BuildingBroken::StandUp);
}
