#pragma once

#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/type_builder.h"

namespace engine {
class Collider;
}  // namespace engine

/// Put on a thrown object: it passes through the one who threw it (it leaves his hands inside
/// his reach, a car over his head is wider than he is) for as long as it lives.
class ThrownThing : public engine::Component {
  public:
    /// Stops every collider of this object colliding with every collider of `thrower`.
    void PassThrough(engine::SceneObject& thrower);

    void OnDestroy() override;
    static void Describe(engine::TypeBuilder<ThrownThing>& t);

  private:
    std::vector<std::pair<engine::Handle<engine::Collider>, engine::Handle<engine::Collider>>>
        pairs_;
};
