#pragma once
// Internal: the apply step that runs once per component right before its Awake (field rules
// and bindings; see type_builder.h).

namespace engine {
class Component;
}

namespace engine::detail {

/// Clamps the component's numbers into their ranges, resolves its bindings and reports what
/// is missing, each distinct report once.
void ApplyContract(Component& component);

}  // namespace engine::detail
