/*
 * On each enable, loads one material and puts it in every slot of the mesh renderers found under
 * the target. Without a usable material it warns and leaves the renderers as they are.
 */
#include "platform/render/components/material_swap.h"

#include <algorithm>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/render/components/mesh_renderer.h"

namespace engine {

void MaterialSwap::Describe(TypeBuilder<MaterialSwap>& t) {
    t.Name("MaterialSwap")
        .Field("target", &MaterialSwap::target)
        .Field("material", &MaterialSwap::material);
}

void MaterialSwap::OnEnable() {
    const std::shared_ptr<engine::Material> m = material.Empty() ? nullptr : material.Get();
    if (!m) {
        Log::Warn("MaterialSwap on \"{}\": material \"{}\" cannot be loaded", Object().Name(),
                  material.Name());
        return;
    }
    SceneObject* whose = target ? target.Get() : &Object();
    std::vector<MeshRenderer*> renderers;
    whose->GetComponentsInChildren(renderers, true);
    // The slot count is kept: three materials become three references to the new one, and an empty
    // list gets one.
    for (MeshRenderer* r : renderers)
        r->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(
            std::max<size_t>(1, r->SharedMaterials().size()), m));
}

}  // namespace engine
