/*
 * Expands a loaded model into scene objects below its own object. Awake loads the model and calls
 * Build unless the tree is already there; Build creates all the node objects first, then attaches
 * renderers, then activates the roots. PrewarmShaders walks the same meshes and asks the backend
 * to prepare each material they use.
 */
#include "platform/render/components/model_instance.h"

#include <fmt/format.h>

#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/skinned_mesh_renderer.h"
#include "platform/render/material_assets.h"
#include "platform/render/model/model_assets.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_log.h"

namespace engine {

void ModelInstance::Describe(TypeBuilder<ModelInstance>& t) {
    t.Name("ModelInstance")
        .Field("model", &ModelInstance::model)
        .Field("castShadows", &ModelInstance::castShadows);
}

void ModelInstance::Awake() {
    if (model.Empty()) {
        RenderLogContentError(
            fmt::format("ModelInstance on \"{}\": names no model", Object().Name()));
        return;
    }
    loaded_ = model.Get();  // a model that fails reports itself as it loads
    if (!loaded_ || loaded_->roots.empty()) return;
    // A child named like the first root is taken as proof that the tree was copied along with this
    // object; the other roots are not checked.
    if (Transform().Find(loaded_->nodes[size_t(loaded_->roots[0])].name)) return;  // a copy
    Build();
}

void ModelInstance::PrewarmShaders(RenderBackend& backend) const {
    // Fetches the model itself instead of using loaded_, so it does not depend on Awake having
    // run.
    const std::shared_ptr<engine::Model> m = model.Empty() ? nullptr : model.Get();
    if (!m) return;
    for (const ModelNode& node : m->nodes) {
        if (node.mesh < 0) continue;
        for (const ModelPrimitive& part : m->meshes[size_t(node.mesh)].primitives) {
            const auto& material =
                part.material >= 0 ? m->materials[size_t(part.material)] : DefaultMeshMaterial();
            // The skinned choice uses the same test as Build, so the prepared variant matches the
            // renderer that will be created.
            backend.Prewarm(*material, node.skin >= 0 && part.mesh->IsSkinned());
        }
    }
}

void ModelInstance::Build() {
    const Model& m = *loaded_;
    World& world = GetWorld();
    // Indexed by node number. Nodes that no root leads to stay null, which the later loops check
    // for.
    std::vector<SceneObject*> objects(m.nodes.size(), nullptr);
    // Parents first, so each child has its parent to go under. The roots are built inactive,
    // so the renderers wake with their fields filled in.
    std::vector<int> order(m.roots.begin(), m.roots.end());
    // The list grows while it is walked, hence the index instead of an iterator. If root 0 has
    // children 1 and 2, and 1 has child 3, the order is 0, 1, 2, 3.
    for (size_t k = 0; k < order.size(); ++k) {
        const int index = order[k];
        const ModelNode& node = m.nodes[size_t(index)];
        SceneObject* object = world.CreateObject(node.name);
        object->SetLayer(Object().Layer());
        const bool root = node.parent < 0;
        if (root) object->SetActive(false);
        object->Transform().SetParent(
            root ? &Transform() : &objects[size_t(node.parent)]->Transform(), false);
        object->Transform().SetLocalPositionAndRotation(node.position, node.rotation);
        object->Transform().SetLocalScale(node.scale);
        objects[size_t(index)] = object;
        order.insert(order.end(), node.children.begin(), node.children.end());
    }
    // A separate pass, because a skin may name any node as a bone and those objects must exist
    // before they are bound.
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        const ModelNode& node = m.nodes[i];
        if (node.mesh < 0 || !objects[i]) continue;
        const ModelMesh& mesh = m.meshes[size_t(node.mesh)];
        for (size_t p = 0; p < mesh.primitives.size(); ++p) {
            const ModelPrimitive& part = mesh.primitives[p];
            const std::string meshName = ModelMeshName(m, node.mesh, int(p));
            Renderer* renderer = nullptr;
            if (node.skin >= 0 && part.mesh->IsSkinned()) {
                auto* skinned = objects[i]->AddComponent<SkinnedMeshRenderer>();
                skinned->mesh.SetName(meshName);
                skinned->skin.SetName(ModelSkinName(m, node.skin));
                // Bones are added in the skin's joint order, so bone n stands for joint n.
                for (int joint : m.skins[size_t(node.skin)]->joints)
                    skinned->bones.emplace_back(objects[size_t(joint)]);
                renderer = skinned;
            } else {
                auto* rigid = objects[i]->AddComponent<MeshRenderer>();
                rigid->meshAsset.SetName(meshName);
                renderer = rigid;
            }
            // A part without a material adds no entry, leaving the renderer's material list empty.
            if (part.material >= 0)
                renderer->materials.emplace_back(ModelMaterialName(m, part.material));
            renderer->castShadows = castShadows;
        }
    }
    // Has to come last: a mesh renderer picks its mesh as it wakes, and with meshAsset still empty
    // it would build its default box instead of the model's part.
    for (int root : m.roots)
        if (objects[size_t(root)]) objects[size_t(root)]->SetActive(true);
}

}  // namespace engine
