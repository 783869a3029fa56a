#pragma once

namespace engine {

/// A value that fade and colour tweens can drive: a widget's or opacity group's opacity
/// (`Tweenable<float>`) or a material's colour (`Tweenable<Color>`).
template <class T>
class Tweenable {
  public:
    virtual ~Tweenable() = default;
    /// The value now; read once when the tween starts.
    virtual T TweenValue() const = 0;
    /// Writes the tweened value; called every frame the tween moves.
    virtual void SetTweenValue(const T& value) = 0;
};

}  // namespace engine
