/*
 * Hands a component's gravity and switched-off layer pairs to its world's physics service on
 * enable, and puts gravity and the layer matrix back on disable. The fields are read only in
 * OnEnable, so a later change is not passed on from here until the next enable. The Describe
 * methods register those fields by name.
 */
#include "platform/physics/physics_settings.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/render/components/renderer.h"

#include <cmath>

namespace engine {

void LayerPair::Describe(TypeBuilder<LayerPair>& t) {
    t.Name("LayerPair").Field("a", &LayerPair::a).Field("b", &LayerPair::b);
}

void PhysicsSettings::Describe(TypeBuilder<PhysicsSettings>& t) {
    t.Name("PhysicsSettings")
        .Field("gravity", &PhysicsSettings::gravity)
        .Field("ignoredLayerPairs", &PhysicsSettings::ignoredLayerPairs);
}

void PhysicsSettings::OnEnable() {
    PhysicsWorld& physics = PhysicsWorld::Of(GetWorld());
    if (std::isfinite(gravity.x) && std::isfinite(gravity.y) && std::isfinite(gravity.z)) {
        physics.SetGravity(gravity);
    } else {
        Log::Error("PhysicsSettings on \"{}\": gravity is not finite; it stays at the default",
                   ObjectPath(Object()));
    }
    // Clearing the matrix first keeps pairs set earlier from lingering beside this list.
    physics.ResetLayerMatrix();
    for (const LayerPair& p : ignoredLayerPairs) {
        if (p.a < 0 || p.a > 31 || p.b < 0 || p.b > 31) {
            Log::Error(
                "PhysicsSettings on \"{}\": layer pair ({}, {}) is outside 0-31; it is "
                "left out",
                ObjectPath(Object()), p.a, p.b);
            continue;
        }
        physics.SetLayersCollide(p.a, p.b, false);
    }
}

void PhysicsSettings::OnDisable() {
    // Find can give null, and then there is nothing to restore.
    if (PhysicsWorld* physics = PhysicsWorld::Find(GetWorld())) {
        physics->SetGravity({0.0f, -9.81f, 0.0f});
        physics->ResetLayerMatrix();
    }
}

}  // namespace engine
