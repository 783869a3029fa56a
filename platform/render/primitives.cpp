/*
 * Builds box, sphere, capsule, cylinder, cone, plane and quad meshes centred on the origin, and
 * shares one mesh between equal requests. BuildPrimitive clamps the shape first, makes a cache key
 * from the clamped values, and generates geometry only when no living mesh has that key. Flat
 * shapes are put together from Face, round ones from Lathe plus Disc for the flat ends.
 * ValidatePrimitive is separate: it words an error for bad input, which BuildPrimitive would
 * quietly clamp.
 */
#include "platform/render/primitives.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <tuple>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// The order must match PrimitiveType, because parsing turns an index into the enum and naming does
// the reverse.
constexpr std::string_view kNames[] = {"box",  "sphere", "capsule", "cylinder",
                                       "cone", "plane",  "quad"};
constexpr float kMinSize = 1e-4f;

// Collects vertices and triangles; triangles follow the right-hand rule outward.
struct MeshBuilder {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    // Returns the new vertex's index, which the callers use to form triangles.
    uint32_t Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        vertices.push_back({p, n, uv});
        return uint32_t(vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // A rectangle with normal cross(u, v). Seen from the front the game's view puts -u on the
    // right, so the texture's x runs along -u and its y along v.
    void Face(glm::vec3 center, glm::vec3 u, glm::vec3 v) {
        // `u` and `v` are half extents, so the rectangle measures twice their lengths. Swapping
        // them flips both normal and winding.
        const glm::vec3 n = glm::normalize(glm::cross(u, v));
        const uint32_t a = Add(center - u - v, n, {1, 0});
        const uint32_t b = Add(center + u - v, n, {0, 0});
        const uint32_t c = Add(center + u + v, n, {0, 1});
        const uint32_t d = Add(center - u + v, n, {1, 1});
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A grid of rings around y: ring r at height y(r) with radius rad(r) and normal n(r, angle).
    template <typename RingFn>
    void Lathe(int rings, int segments, RingFn ring) {
        // Indices are offset by what is already stored, so several pieces can go into one builder.
        const uint32_t base = uint32_t(vertices.size());
        for (int r = 0; r <= rings; ++r) {
            // The first and last vertex of a ring share a position but need texture x of 1 and 0,
            // so each ring holds segments + 1 vertices.
            for (int s = 0; s <= segments; ++s) {
                const float angle = float(s) / segments * glm::two_pi<float>();
                const float u = 1.0f - float(s) / segments;  // runs left to right seen from outside
                const glm::vec3 dir(std::sin(angle), 0.0f, std::cos(angle));
                auto [pos, normal, v] = ring(r, dir);
                Add(pos, normal, {u, v});
            }
        }
        const uint32_t stride = uint32_t(segments + 1);
        for (int r = 0; r < rings; ++r) {
            for (int s = 0; s < segments; ++s) {
                // With 4 segments the stride is 5, so ring 1, segment 2 gives i0 = 7 and j0 = 12,
                // and the triangles 7, 8, 13 and 7, 13, 12. They face outward only when rings run
                // from bottom to top.
                const uint32_t i0 = base + r * stride + s, i1 = i0 + 1;
                const uint32_t j0 = i0 + stride, j1 = j0 + 1;
                Triangle(i0, i1, j1);
                Triangle(i0, j1, j0);
            }
        }
    }
    // A flat disc at height y facing up (+1) or down (-1).
    void Disc(float y, float radius, int segments, float facing) {
        const glm::vec3 n(0.0f, facing, 0.0f);
        // The disc has its own vertices even where it meets a side wall, since its normal differs
        // there; this keeps the rim sharp.
        const uint32_t center = Add({0, y, 0}, n, {0.5f, 0.5f});
        const uint32_t first = uint32_t(vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float angle = float(s) / segments * glm::two_pi<float>();
            const float x = std::sin(angle), z = std::cos(angle);
            Add({x * radius, y, z * radius}, n, {0.5f + 0.5f * x, 0.5f + 0.5f * z});
        }
        for (int s = 0; s < segments; ++s) {
            // Increasing angle turns from +z towards +x, which is counter-clockwise seen from
            // above, so the downward disc swaps two corners to face the other way.
            if (facing > 0)
                Triangle(center, first + s, first + s + 1);
            else
                Triangle(center, first + s + 1, first + s);
        }
    }
};

void BuildBox(MeshBuilder& m, glm::vec3 half) {
    const glm::vec3 x(half.x, 0, 0), y(0, half.y, 0), z(0, 0, half.z);
    // Each pair of axes is chosen so that its cross product points along the face's centre offset;
    // here -z cross y gives +x. Faces share no vertices, which makes 24 vertices and 36 indices.
    m.Face(+x, -z, y);
    m.Face(-x, z, y);
    m.Face(+y, -x, z);
    m.Face(-y, x, z);
    m.Face(+z, x, y);
    m.Face(-z, -x, y);
}

void BuildSphere(MeshBuilder& m, float radius, int segments) {
    // Half as many rings as segments keeps the cells about square, with two as the least that
    // still has an equator. 16 segments give 8 rings and 9 x 17 = 153 vertices.
    const int rings = std::max(2, segments / 2);
    m.Lathe(rings, segments, [&](int r, glm::vec3 dir) {
        const float phi = glm::pi<float>() * float(r) / rings;  // 0 at the bottom pole
        const glm::vec3 n(dir.x * std::sin(phi), -std::cos(phi), dir.z * std::sin(phi));
        return std::tuple{n * radius, n, float(r) / rings};
    });
}

void BuildCapsule(MeshBuilder& m, float radius, float height, int segments) {
    // Zero when the height equals the diameter, which leaves a sphere.
    const float half = std::max(0.0f, height * 0.5f - radius);  // half length of the straight part
    const int capRings = std::max(1, segments / 4);
    // Each cap needs capRings + 1 circles, and the strip between the two equators forms the
    // straight side.
    const int rings = capRings * 2 + 1;
    m.Lathe(rings, segments, [&](int r, glm::vec3 dir) {
        // Rings 0..capRings are the lower cap, capRings+1..rings the upper one.
        const bool upper = r > capRings;
        // The equator is used twice: with capRings = 4, rings 4 and 5 both get k = 4, one lowered
        // and one raised by `half`. Without the shift the upper cap would start past its equator.
        const int k = upper ? r - 1 : r;
        const float phi = glm::half_pi<float>() * float(k) / capRings;  // 0..pi
        const glm::vec3 n(dir.x * std::sin(phi), -std::cos(phi), dir.z * std::sin(phi));
        const float y = n.y * radius + (upper ? half : -half);
        const float v = (y + height * 0.5f) / std::max(height, kMinSize);
        return std::tuple{glm::vec3(n.x * radius, y, n.z * radius), n, v};
    });
}

void BuildCylinder(MeshBuilder& m, float radius, float height, int segments) {
    const float h = height * 0.5f;
    // A single strip is enough for the wall, and `r` doubles as the texture's y: 0 at the bottom,
    // 1 at the top.
    m.Lathe(1, segments, [&](int r, glm::vec3 dir) {
        return std::tuple{glm::vec3(dir.x * radius, r ? h : -h, dir.z * radius), dir, float(r)};
    });
    m.Disc(h, radius, segments, 1.0f);
    m.Disc(-h, radius, segments, -1.0f);
}

void BuildCone(MeshBuilder& m, float radius, float height, int segments) {
    const float h = height * 0.5f;
    // The side's normal rises by radius over height. For radius 1 and height 2 it is (1, 0.5)
    // before normalizing, at right angles to the side's direction (-1, 2).
    const float slope = radius / std::max(height, kMinSize);
    m.Lathe(1, segments, [&](int r, glm::vec3 dir) {
        const glm::vec3 n = glm::normalize(glm::vec3(dir.x, slope, dir.z));
        // The tip is a ring of radius zero rather than one vertex, so each segment keeps its own
        // normal there and the side shades round.
        const float rad = r ? 0.0f : radius;
        return std::tuple{glm::vec3(dir.x * rad, r ? h : -h, dir.z * rad), n, float(r)};
    });
    m.Disc(-h, radius, segments, -1.0f);
}

// The text becomes the mesh's name. It leaves out the segment count, so two different meshes can
// have the same name.
std::string Describe(const PrimitiveShape& s) {
    switch (s.type) {
        case PrimitiveType::Box:
            return fmt::format("box {}x{}x{}", s.size.x, s.size.y, s.size.z);
        case PrimitiveType::Plane:
            return fmt::format("plane {}x{}", s.size.x, s.size.z);
        case PrimitiveType::Quad:
            return fmt::format("quad {}x{}", s.size.x, s.size.y);
        case PrimitiveType::Sphere:
            return fmt::format("sphere r{}", s.radius);
        default:
            return fmt::format("{} r{} h{}", PrimitiveTypeName(s.type), s.radius, s.height);
    }
}

}  // namespace

std::optional<PrimitiveType> ParsePrimitiveType(std::string_view name) {
    std::string lower(name);
    // The lambda takes unsigned char because tolower is undefined for negative values, which plain
    // char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // "cube" is accepted as input only; PrimitiveTypeName gives "box" back.
    if (lower == "cube") lower = "box";
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (lower == kNames[i]) return PrimitiveType(i);
    return std::nullopt;
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
    return kNames[size_t(type)];
}

std::string_view PrimitiveTypeNames() {
    // Written out by hand, so a change to kNames has to be repeated here.
    return "box, sphere, capsule, cylinder, cone, plane, quad";
}

std::string ValidatePrimitive(const PrimitiveShape& s) {
    // A NaN fails this comparison too, so it is reported like a zero or negative size.
    auto positive = [](float v) { return v > 0.0f; };
    switch (s.type) {
        case PrimitiveType::Box:
            if (!positive(s.size.x) || !positive(s.size.y) || !positive(s.size.z))
                return "box size must be positive on every axis";
            break;
        case PrimitiveType::Plane:
            if (!positive(s.size.x) || !positive(s.size.z))
                return "plane size must be positive in x and z";
            break;
        case PrimitiveType::Quad:
            if (!positive(s.size.x) || !positive(s.size.y))
                return "quad size must be positive in x and y";
            break;
        case PrimitiveType::Sphere:
            if (!positive(s.radius)) return "sphere radius must be positive";
            break;
        default:
            if (!positive(s.radius) || !positive(s.height))
                return fmt::format("{} radius and height must be positive",
                                   PrimitiveTypeName(s.type));
    }
    // Checked for flat types as well, although their geometry does not use the segment count.
    if (s.segments < 3 || s.segments > 128) return "segments must be between 3 and 128";
    return {};
}

std::shared_ptr<const Mesh> BuildPrimitive(const PrimitiveShape& shape) {
    PrimitiveShape s = shape;
    s.size = glm::max(s.size, glm::vec3(kMinSize));
    s.radius = std::max(s.radius, kMinSize);
    s.height = std::max(s.height, kMinSize);
    s.segments = std::clamp(s.segments, 3, 128);
    // A capsule cannot be shorter than its two caps: radius 0.5 with height 0.6 becomes height 1.
    // This comes before the key is made, so height 0.8 finds the same mesh.
    if (s.type == PrimitiveType::Capsule) s.height = std::max(s.height, 2.0f * s.radius);

    // Only the fields that matter for the type form the key, so equal shapes share a mesh.
    const bool flat = s.type == PrimitiveType::Box || s.type == PrimitiveType::Plane ||
                      s.type == PrimitiveType::Quad;
    const auto key = flat ? std::tuple{int(s.type), s.size.x, s.size.y, s.size.z, 0}
                          : std::tuple{int(s.type), s.radius, s.height, 0.0f, s.segments};
    // Weak pointers let a mesh die with its last user. Its entry stays behind, fails to lock on
    // the next request, and is overwritten once the mesh is rebuilt.
    static std::map<decltype(key), std::weak_ptr<const Mesh>> cache;
    if (auto found = cache.find(key); found != cache.end())
        if (auto mesh = found->second.lock()) return mesh;

    MeshBuilder m;
    switch (s.type) {
        case PrimitiveType::Box:
            BuildBox(m, s.size * 0.5f);
            break;
        case PrimitiveType::Sphere:
            BuildSphere(m, s.radius, s.segments);
            break;
        case PrimitiveType::Capsule:
            BuildCapsule(m, s.radius, s.height, s.segments);
            break;
        case PrimitiveType::Cylinder:
            BuildCylinder(m, s.radius, s.height, s.segments);
            break;
        case PrimitiveType::Cone:
            BuildCone(m, s.radius, s.height, s.segments);
            break;
        case PrimitiveType::Plane:
            // -x cross z is +y, so the plane faces up.
            m.Face({0, 0, 0}, {-s.size.x * 0.5f, 0, 0}, {0, 0, s.size.z * 0.5f});
            break;
        case PrimitiveType::Quad:
            // -x cross y is -z, so the quad faces -z, and its texture's x grows along +x.
            m.Face({0, 0, 0}, {-s.size.x * 0.5f, 0, 0}, {0, s.size.y * 0.5f, 0});
            break;
    }
    auto mesh =
        std::make_shared<const Mesh>(Describe(s), std::move(m.vertices), std::move(m.indices));
    cache[key] = mesh;
    return mesh;
}

}  // namespace engine
