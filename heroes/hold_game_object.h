#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/type_builder.h"

/// The modular brute's grab sensor on its child "CatchCube": remembers the grabbable object
/// inside its trigger and holds the one picked up. Broadcasts COUCH true when a grabbable
/// object comes within reach and false when it leaves.
class HoldGameObject : public engine::Component {
  public:
    /// A grabbable object inside the sensor.
    engine::Handle<engine::SceneObject> BeGrabable;
    /// The object held now.
    engine::Handle<engine::SceneObject> HasGrabable;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    static void Describe(engine::TypeBuilder<HoldGameObject>& t);
};
