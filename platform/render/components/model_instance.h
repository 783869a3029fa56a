#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/type_builder.h"
#include "platform/render/model/model.h"
#include "platform/render/render_item.h"

namespace engine {

/// Puts a model into the scene: on creation it builds the model's node tree as children of its
/// object (named after the nodes, with their poses), with mesh renderers for rigid meshes and
/// skinned mesh renderers bound to the bone objects. A copy of an object that already holds
/// the tree (a template instance) keeps the copied tree instead of building a second one.
class ModelInstance : public Component, public ShaderUser {
  public:
    AssetRef<engine::Model> model;  ///< "models/Brute.gltf".
    bool castShadows = true;        ///< Whether its renderers cast shadows.

    /// The model, or null when it could not be loaded.
    const std::shared_ptr<engine::Model>& Loaded() const { return loaded_; }

    void Awake() override;
    void PrewarmShaders(RenderBackend& backend) const override;
    static void Describe(TypeBuilder<ModelInstance>& t);

  private:
    void Build();
    std::shared_ptr<engine::Model> loaded_;
};

}  // namespace engine
