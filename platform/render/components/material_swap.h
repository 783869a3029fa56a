#pragma once

#include <memory>

#include "platform/engine/assets.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/type_builder.h"
#include "platform/render/material.h"

namespace engine {

/// When its object is switched on, gives every mesh renderer under a target one material
/// (a vehicle's explosion effect turns the vehicle into its burnt wreck). Switching it off
/// again puts nothing back: a wreck stays a wreck.
class MaterialSwap : public Component {
  public:
    Handle<SceneObject> target;           ///< Whose renderers change (itself when unset).
    AssetRef<engine::Material> material;  ///< The material they all get.

    void OnEnable() override;
    static void Describe(TypeBuilder<MaterialSwap>& t);
};

}  // namespace engine
