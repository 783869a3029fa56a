#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

/// A sparkle of coins: the hero entering its volume is paid a random number of coins once;
/// its sparkles go out and it is removed 2 s later.
class Prop_PareticalMoney : public engine::Component {
  public:
    static constexpr float kRemoveAfter = 2.0f;  ///< seconds from the payment to removal

    glm::vec2 coinMoney{60.0f, 120.0f};  ///< coins paid: uniform in [x, y], rounded

    /// True once it has paid.
    bool Paid() const { return paid_; }

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<Prop_PareticalMoney>& t);

  private:
    bool paid_ = false;
};
