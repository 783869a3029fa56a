#pragma once

namespace engine {
class Registry;
/// Registers the virtual cameras, the state-driven group and the brain.
void RegisterVcamComponents(Registry& registry);
}  // namespace engine
