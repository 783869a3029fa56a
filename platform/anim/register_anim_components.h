#pragma once

namespace engine {

class Registry;

/// Registers the animation components and installs the clip and controller asset loaders.
void RegisterAnimComponents(Registry& registry);

}  // namespace engine
