/*
 * Builds box-shaped meshes from separate quads, with texture coordinates worked out from real
 * sizes. Each Make function fills a local Builder through Sides, Quad or both, then calls Done,
 * which moves the lists into the mesh and so must come last. Quads share no vertices, so each wall
 * keeps its own flat normal and its own uv at the corners.
 */
#include "modes/city/city_meshes.h"

#include <vector>

#include <fmt/format.h>

namespace city {
namespace {

struct Builder {
    std::vector<engine::Vertex> v;
    std::vector<uint32_t> i;

    // A quad seen from outside: corners bottom-left, bottom-right, top-right, top-left.
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n, glm::vec2 uvA,
              glm::vec2 uvC) {
        // Taken before the pushes, so the indices point at this quad's own corners: the second
        // quad has base 4 and gets 4, 5, 6, 4, 6, 7.
        const uint32_t base = uint32_t(v.size());
        v.push_back({a, n, uvA});
        v.push_back({b, n, {uvC.x, uvA.y}});
        v.push_back({c, n, uvC});
        v.push_back({d, n, {uvA.x, uvC.y}});
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) i.push_back(base + k);
    }

    // The four sides from height y0 up, u continuing round the corners so the tiling does
    // not jump; v starts at v0.
    void Sides(glm::vec3 size, float tileW, float tileH, float y0 = 0.0f, float v0 = 0.0f) {
        const float x = size.x * 0.5f, z = size.z * 0.5f, h = size.y;
        // Corners run left to right as seen from outside each wall, which Quad needs for its
        // winding; normals[k] belongs to the wall from corner k to k + 1.
        const glm::vec3 corners[4] = {{-x, y0, z}, {x, y0, z}, {x, y0, -z}, {-x, y0, -z}};
        const glm::vec3 normals[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
        float u = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const glm::vec3 a = corners[k], b = corners[(k + 1) % 4];
            const float len = glm::length(b - a) / tileW;
            Quad(a, b, b + glm::vec3(0, h, 0), a + glm::vec3(0, h, 0), normals[k], {u, v0},
                 {u + len, v0 + h / tileH});
            // Counted in repeats, not metres: a 20 by 12 box with 8 m tiles has walls starting at
            // u 0, 2.5, 4 and 6.5, ending at 8.
            u += len;
        }
    }

    std::shared_ptr<const engine::Mesh> Done(std::string name) {
        return std::make_shared<engine::Mesh>(std::move(name), std::move(v), std::move(i));
    }
};

}  // namespace

std::shared_ptr<const engine::Mesh> MakeChunkWalls(glm::vec3 size, float tileWidth,
                                                   float tileHeight, float vStart) {
    Builder b;
    b.Sides(size, tileWidth, tileHeight, -size.y * 0.5f, vStart);
    return b.Done(fmt::format("chunk walls {}x{}x{} from v {}", size.x, size.y, size.z, vStart));
}

std::shared_ptr<const engine::Mesh> MakeChunkCaps(glm::vec3 size, float tile) {
    Builder b;
    const float x = size.x * 0.5f, z = size.z * 0.5f, h = size.y * 0.5f;
    const glm::vec2 uv{size.x / tile, size.z / tile};
    b.Quad({-x, h, z}, {x, h, z}, {x, h, -z}, {-x, h, -z}, {0, 1, 0}, {0, 0}, uv);
    // The z order is reversed against the top, so that the winding faces down.
    b.Quad({-x, -h, -z}, {x, -h, -z}, {x, -h, z}, {-x, -h, z}, {0, -1, 0}, {0, 0}, uv);
    return b.Done(fmt::format("chunk caps {}x{}x{}", size.x, size.y, size.z));
}

std::shared_ptr<const engine::Mesh> MakeWalls(glm::vec3 size, float tileWidth, float tileHeight) {
    Builder b;
    b.Sides(size, tileWidth, tileHeight);
    return b.Done(fmt::format("walls {}x{}x{}", size.x, size.y, size.z));
}

std::shared_ptr<const engine::Mesh> MakeSlab(glm::vec3 size, float tile) {
    Builder b;
    b.Sides(size, tile, tile);
    const float x = size.x * 0.5f, z = size.z * 0.5f, h = size.y;
    b.Quad({-x, h, z}, {x, h, z}, {x, h, -z}, {-x, h, -z}, {0, 1, 0}, {0, 0},
           {size.x / tile, size.z / tile});
    return b.Done(fmt::format("slab {}x{}x{}", size.x, size.y, size.z));
}

}  // namespace city
