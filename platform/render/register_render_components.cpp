/*
 * Makes the render component types known to a registry, one Register call per type, and then
 * installs the render asset loaders; a new render component has to be added to this list to be
 * registered along with the others.
 */
#include "platform/render/register_render_components.h"

#include "platform/render/components/bone_swing.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/effect_animator.h"
#include "platform/render/components/light.h"
#include "platform/render/components/line_renderer.h"
#include "platform/render/components/material_swap.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/model_instance.h"
#include "platform/render/components/particle_system.h"
#include "platform/render/components/render_settings.h"
#include "platform/render/components/screen_text.h"
#include "platform/render/components/skinned_mesh_renderer.h"
#include "platform/render/material_assets.h"

namespace engine {

void RegisterRenderComponents(Registry& registry) {
    registry.Register<MeshRenderer>();
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<RenderSettings>();
    registry.Register<LineRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<MaterialSwap>();
    registry.Register<ScreenText>();
    registry.Register<SkinnedMeshRenderer>();
    registry.Register<ModelInstance>();
    registry.Register<BoneSwing>();
    registry.Register<EffectAnimator>();
    // Takes no registry, so what it installs is not tied to the one passed in, and it runs again
    // each time this function is called.
    InstallRenderAssetLoaders();
}

}  // namespace engine
