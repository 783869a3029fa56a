#pragma once

namespace engine {
class Registry;
}

/// Registers the camera rig's component types (follow target, drag area, follow camera,
/// shake and the two occlusion faders).
void RegisterCameraComponents(engine::Registry& registry);
