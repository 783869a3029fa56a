#pragma once

#include <string_view>

namespace engine {

/// What a state-driven camera group reads from an animator: the name of the state a layer is
/// in. An animator component implements it.
class AnimatorStateSource {
  public:
    /// The current state's name on `layer` ("" when the layer has none).
    virtual std::string_view CurrentStateName(int layer) const = 0;

  protected:
    ~AnimatorStateSource() = default;
};

}  // namespace engine
