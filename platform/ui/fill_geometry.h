#pragma once

#include <cstddef>

#include <glm/glm.hpp>

#include "platform/ui/rect_transform.h"

namespace engine::ui {

/// How a filled image reveals itself as its fill amount grows.
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// The part of `rect` (and of its uv corners) that a horizontal or vertical fill shows.
/// Origin 0 grows from the left / bottom, 1 from the right / top.
UiRect LinearFill(const UiRect& rect, glm::vec4& uv, FillMethod method, int origin, float amount);

/// Most points a radial fill needs: the centre, the start, four corners and the end.
inline constexpr size_t kRadialFillPoints = 7;

/// The fan (centre first, then the edge in sweep order) that a radial fill shows of `rect`.
/// The sweep starts at the bottom (origin 0), right (1), top (2) or left (3) edge's middle and
/// turns clockwise or not; angles are measured on the rect scaled to a square, so a fill of
/// 0.125 from the top reaches a corner. Returns the point count (0 when nothing shows).
size_t RadialFill(const UiRect& rect, int origin, bool clockwise, float amount,
                  glm::vec2 (&points)[kRadialFillPoints]);

/// The uv of a point of `rect` for uv corners `uv` (bottom-left u0 v0, top-right u1 v1).
glm::vec2 UvAt(const UiRect& rect, glm::vec4 uv, glm::vec2 point);

}  // namespace engine::ui
