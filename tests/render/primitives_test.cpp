/*
 * Checks the built-in shapes for outward faces, right size, mesh sharing and the handling of names
 * and bad sizes. Each shape is built through BuildPrimitive, and the winding helper then walks its
 * triangles and compares them with the stored normals.
 */
#include <gtest/gtest.h>

#include "platform/render/primitives.h"

namespace engine {
namespace {

// Every triangle's winding must agree with its vertex normals (outward faces).
void ExpectOutwardWinding(const Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    ASSERT_EQ(idx.size() % 3, 0u);
    for (size_t i = 0; i < idx.size(); i += 3) {
        const glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position,
                        c = v[idx[i + 2]].position;
        // The cross product's direction depends on the order of the corners, so a triangle wound
        // the wrong way gives a negative dot product with its normals.
        const glm::vec3 face = glm::cross(b - a, c - a);
        if (glm::length(face) < 1e-6f) continue;  // degenerate pole triangles
        const glm::vec3 n = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
        // A failed ASSERT leaves only this helper, at the first bad triangle; the calling test
        // goes on to its size checks.
        ASSERT_GT(glm::dot(face, n), 0.0f) << mesh.Name() << " triangle " << i / 3;
    }
}

TEST(Primitives, EveryShapeHasOutwardTrianglesAndItsSize) {
    struct Case {
        PrimitiveShape shape;
        glm::vec3 size;
    };
    // The expected sizes are full extents: a sphere of radius 1.5 is 3 wide. A capsule's height
    // includes its caps, so 3.0 gives 3 and not 4.
    const Case cases[] = {
        {{PrimitiveType::Box, {2, 3, 4}}, {2, 3, 4}},
        {{PrimitiveType::Sphere, {}, 1.5f}, {3, 3, 3}},
        {{PrimitiveType::Capsule, {}, 0.5f, 3.0f}, {1, 3, 1}},
        {{PrimitiveType::Cylinder, {}, 1.0f, 2.0f}, {2, 2, 2}},
        {{PrimitiveType::Cone, {}, 1.0f, 1.0f}, {2, 1, 2}},
        {{PrimitiveType::Plane, {10, 1, 6}}, {10, 0, 6}},
        {{PrimitiveType::Quad, {2, 1, 1}}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        auto mesh = BuildPrimitive(c.shape);
        SCOPED_TRACE(mesh->Name());
        EXPECT_TRUE(ValidatePrimitive(c.shape).empty());
        ExpectOutwardWinding(*mesh);
        // Measured from the mesh's own bounds; flat shapes must come out with 0 on their thin
        // axis.
        const glm::vec3 size = mesh->LocalBounds().max - mesh->LocalBounds().min;
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(size[axis], c.size[axis], 1e-3f);
    }
}

// Compares pointers, so equal shapes must give the very same mesh object.
TEST(Primitives, EqualShapesShareAMesh) {
    EXPECT_EQ(BuildPrimitive({PrimitiveType::Box}), BuildPrimitive({PrimitiveType::Box}));
    EXPECT_NE(BuildPrimitive({PrimitiveType::Box}),
              BuildPrimitive({PrimitiveType::Box, {1, 2, 1}}));
    // A box ignores radius, so it does not split the cache.
    EXPECT_EQ(BuildPrimitive({PrimitiveType::Box, {1, 1, 1}, 3.0f}),
              BuildPrimitive({PrimitiveType::Box}));
}

TEST(Primitives, NamesAndBadSizes) {
    EXPECT_EQ(ParsePrimitiveType("Sphere"), PrimitiveType::Sphere);
    // The name "cube" is accepted as another word for a box; an unknown name gives no value.
    EXPECT_EQ(ParsePrimitiveType("cube"), PrimitiveType::Box);
    EXPECT_EQ(ParsePrimitiveType("dodecahedron"), std::nullopt);
    EXPECT_NE(ValidatePrimitive({PrimitiveType::Box, {1, 0, 1}}), "");
    EXPECT_NE(ValidatePrimitive({PrimitiveType::Sphere, {}, -1.0f}), "");
    EXPECT_NE(ValidatePrimitive({PrimitiveType::Cone, {}, 1.0f, 1.0f, 2}), "");
    // Bad sizes still give a drawable mesh.
    EXPECT_FALSE(BuildPrimitive({PrimitiveType::Sphere, {}, -1.0f})->Indices().empty());
}

}  // namespace
}  // namespace engine
