#pragma once

#include "platform/engine/registry.h"

namespace engine {

/// Registers the rendering components (MeshRenderer, Camera, Light, RenderSettings,
/// LineRenderer, ParticleSystem, ScreenText) and installs the material and texture loaders.
void RegisterRenderComponents(Registry& registry);

}  // namespace engine
