#pragma once
// Maths types of the engine: GLM vectors and quaternions, and colours.
// Space is left-handed like the authored content: +X right, +Y up, +Z forward.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// An RGBA colour with float channels, usually 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    /// The colour as a vec4 (r, g, b, a).
    constexpr glm::vec4 ToVec4() const { return {r, g, b, a}; }
    /// A colour from a vec4 (r, g, b, a).
    static constexpr Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
};

}  // namespace engine
