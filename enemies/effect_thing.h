#pragma once

#include "platform/engine/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

/// An effect that switches itself off on its own event and comes back 10 s later.
class EffectThing : public engine::Component {
  public:
    static constexpr float kBackAfter = 10.0f;  ///< seconds the effect stays off

    /// The effect's event: off now, on again in 10 s.
    void OnEvc();
    /// Switches the effect back on.
    void ShowAgain();

    static void Describe(engine::TypeBuilder<EffectThing>& t);
};
