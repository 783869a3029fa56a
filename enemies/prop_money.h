#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

/// A coin on the ground: the hero picks it up by entering its volume within pickDis, it flies
/// to him and shrinks away, and pays a random number of coins once. Left alone it goes after
/// 10 s.
class Prop_Money : public engine::Component {
  public:
    static constexpr float kLifetime = 10.0f;  ///< seconds an uncollected coin stays
    static constexpr float kFlyTime = 0.4f;    ///< seconds the flight to the hero takes
    static constexpr float kShrinkTime = 0.3f;

    glm::vec2 coinMoney{60.0f, 120.0f};  ///< coins paid: uniform in [x, y], rounded
    float pickDis = 5.0f;                ///< the hero must be closer than this to pick it up

    /// True once the hero has picked it up (it is flying to him or paid).
    bool Picked() const { return picked_; }
    /// The end of an uncollected coin's life (a coin on its way to the hero still pays).
    void TimeOut();

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<Prop_Money>& t);

  private:
    void Pay();

    bool picked_ = false;
};
