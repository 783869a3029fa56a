#pragma once

namespace engine {
class Registry;

/// Registers the UI widget types and installs the sprite loader.
void RegisterUiComponents(Registry& registry);

}  // namespace engine
