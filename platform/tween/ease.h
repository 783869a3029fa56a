#pragma once

#include <cstdint>

namespace engine {

template <class E>
class EnumBuilder;

/// Shape of a tween's progress over its duration.
enum class Ease : std::uint8_t {
    OutQuad,  ///< fast start, gentle stop; the library default
    Linear,   ///< constant speed
    InQuart,  ///< slow start, sharp arrival (t^4)
};

/// The ease a tween gets unless it names one: out-quad, the usual default of game tween libraries.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Maps linear progress t in [0, 1] through the ease; 0 maps to 0 and 1 to 1.
float EaseValue(Ease ease, float t);

/// Lets authored fields name an ease: "OutQuad", "Linear", "InQuart".
void DescribeEnum(EnumBuilder<Ease>& e);

}  // namespace engine
