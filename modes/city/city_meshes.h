#pragma once
// Meshes the city is made of whose texture coordinates are in metres, so a facade shows one
// window tile per two storeys and a pavement one slab pattern per few metres, whatever the size.

#include <memory>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace city {

/// The four walls of a box standing on y = 0, centred on x and z; u runs `tileWidth` metres
/// per texture repeat round the walls, v `tileHeight` metres per repeat up them.
std::shared_ptr<const engine::Mesh> MakeWalls(glm::vec3 size, float tileWidth, float tileHeight);

/// A box standing on y = 0, centred on x and z, its top (and sides) textured `tile` metres per
/// repeat; the bottom is left out (it is never seen).
std::shared_ptr<const engine::Mesh> MakeSlab(glm::vec3 size, float tile);

/// The four walls of a box centred on the origin (a piece of a fallen building), tiled like
/// MakeWalls; v starts at `vStart`, so a piece cut from a wall keeps that wall's windows.
std::shared_ptr<const engine::Mesh> MakeChunkWalls(glm::vec3 size, float tileWidth,
                                                   float tileHeight, float vStart);

/// The top and bottom of a box centred on the origin, `tile` metres per texture repeat.
std::shared_ptr<const engine::Mesh> MakeChunkCaps(glm::vec3 size, float tile);

}  // namespace city
