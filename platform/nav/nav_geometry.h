#pragma once
// The static geometry that a navmesh is baked from: world-space triangles gathered from the
// scene's static colliders, and the bake parameters, with one hash over both.

#include "platform/engine/math.h"

#include <cstdint>
#include <vector>

namespace engine {

class World;
class SceneObject;

/// Agent and voxel settings of a bake.
struct NavBakeParams {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  ///< degrees
    float cellSize = 0.2f;        ///< horizontal voxel size (m)
    float cellHeight = 0.1f;      ///< vertical voxel size (m)
    int tileSize = 64;            ///< cells per tile side
    int agentTypeID = 0;          ///< the agents it is for (0: the default), kept with the bake
};

/// Triangles in world space.
struct NavGeometry {
    std::vector<float> vertices;  ///< x, y, z per vertex
    std::vector<int> triangles;   ///< three vertex indices each
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};

    size_t TriangleCount() const { return triangles.size() / 3; }
    /// Adds a triangle list given in an object's space, counter-clockwise seen from the front
    /// in the engine's left-handed space (as meshes are), or already in Recast's winding.
    void Append(const std::vector<glm::vec3>& points, const std::vector<int>& tris,
                const glm::mat4& toWorld, bool engineWinding = true);
    /// Adds a box of `size` around `center` in an object's space.
    void AppendBox(const glm::vec3& center, const glm::vec3& size, const glm::mat4& toWorld);
    /// Recomputes the bounds.
    void ComputeBounds();
};

/// The scene's static geometry in world space: on objects marked static, every enabled solid
/// collider without a body, or the mesh renderer's mesh of one without colliders.
NavGeometry GatherStaticGeometry(World& world);
/// The same for a scene that is built but not yet active, from its roots: what will be there
/// once it is active.
NavGeometry GatherLoadedGeometry(const std::vector<SceneObject*>& roots);
/// A hash of the geometry and the parameters (the navmesh cache key).
uint64_t HashBakeInput(const NavGeometry& geometry, const NavBakeParams& params);

}  // namespace engine
