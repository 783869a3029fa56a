#pragma once
// Objects that remove themselves after a while: short-lived pieces and timed effects.

#include "platform/engine/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

/// Destroys its object 2 s after it starts.
class Bullet : public engine::Component {
  public:
    /// Seconds it lives.
    static constexpr float kLifetime = 2.0f;
    void Start() override;
    static void Describe(engine::TypeBuilder<Bullet>& t);
};

/// Destroys its object `selfdestruct_in` seconds after it starts (never for 0).
class SelfDestruct : public engine::Component {
  public:
    float selfdestruct_in = 4.0f;  ///< seconds it lives; 0 keeps it
    void Start() override;
    static void Describe(engine::TypeBuilder<SelfDestruct>& t);
};
