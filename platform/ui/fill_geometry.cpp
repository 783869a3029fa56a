/*
 * Works out which part of a rect a fill amount shows, as plain geometry without state. LinearFill
 * trims the rect and its uv together; RadialFill gives the points of a fan, whose uvs the caller
 * gets from UvAt.
 */
#include "platform/ui/fill_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

UiRect LinearFill(const UiRect& rect, glm::vec4& uv, FillMethod method, int origin, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    const int axis = method == FillMethod::Vertical ? 1 : 0;
    UiRect out = rect;
    out.size[axis] = rect.size[axis] * amount;
    const float uvFrom = axis == 0 ? uv.x : uv.y;
    const float uvTo = axis == 0 ? uv.z : uv.w;
    float a = uvFrom, b = uvTo;
    // Growing from the far end keeps the max edge fixed. With x from 0 to 200, u from 0 to 1 and
    // amount 0.25, the part starts at x 150 and u 0.75.
    if (origin == 1) {
        out.min[axis] = rect.Max()[axis] - out.size[axis];
        a = uvTo + (uvFrom - uvTo) * amount;
    } else {
        b = uvFrom + (uvTo - uvFrom) * amount;
    }
    if (axis == 0) {
        uv.x = a;
        uv.z = b;
    } else {
        uv.y = a;
        uv.w = b;
    }
    return out;
}

size_t RadialFill(const UiRect& rect, int origin, bool clockwise, float amount,
                  glm::vec2 (&points)[kRadialFillPoints]) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return 0;
    constexpr float kPi = 3.14159265358979f;
    // Start directions of the origins, in radians on the square: bottom, right, top, left.
    static constexpr float kStart[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = amount * 2.0f * kPi * (clockwise ? -1.0f : 1.0f);
    const glm::vec2 centre = rect.min + rect.size * 0.5f;
    const glm::vec2 half = rect.size * 0.5f;
    auto edge = [&](float angle) {
        const glm::vec2 d(std::cos(angle), std::sin(angle));
        // Dividing by the larger component pushes the unit direction out to the edge of the
        // square, which `half` then scales to the rect.
        const float t = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
        return centre + d * t * half;
    };
    size_t n = 0;
    points[n++] = centre;
    points[n++] = edge(start);
    // Corners sit at odd multiples of 45 degrees; add those strictly inside the sweep.
    const float step = 0.5f * kPi;
    const float dir = clockwise ? -1.0f : 1.0f;
    float corner = start + dir * 0.25f * kPi;
    // An amount of 0.25 clockwise from the top gives centre, top middle, top-right corner and
    // right middle. The small tolerance keeps a sweep that ends on a corner from adding it twice,
    // and the count bound leaves room for the end point.
    while (n < kRadialFillPoints - 1 && dir * (corner - start) < std::abs(sweep) - 1e-5f) {
        points[n++] = edge(corner);
        corner += dir * step;
    }
    points[n++] = edge(start + sweep);
    return n;
}

glm::vec2 UvAt(const UiRect& rect, glm::vec4 uv, glm::vec2 point) {
    const glm::vec2 t = (point - rect.min) / glm::max(rect.size, glm::vec2(1e-6f));
    return {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y};
}

}  // namespace engine::ui
