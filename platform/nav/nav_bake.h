#pragma once
// Baking a tiled navmesh with Recast, and the cache file that keeps the tiles. Runs on any
// thread: it touches nothing but its inputs.

#include "platform/nav/nav_geometry.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The baked tiles, ready for Detour.
struct NavMeshData {
    float origin[3] = {0, 0, 0};
    float tileWidth = 0;  ///< metres
    int tilesX = 0, tilesZ = 0;
    std::vector<std::vector<unsigned char>> tiles;  ///< Detour tile data, empty tiles left out
    size_t PolygonCount() const;
    /// Bytes of tile data (what Detour holds).
    size_t ByteSize() const;
};

/// Bakes every tile (using up to `threads` threads); `progress` goes from 0 to 1. Fails (with
/// `error` set) when nothing walkable comes out.
std::optional<NavMeshData> BakeNavMesh(const NavGeometry& geometry, const NavBakeParams& params,
                                       std::atomic<float>* progress, int threads,
                                       std::string& error);
/// Bakes the one tile (x, z) of a bake again (a part of a large scene changed).
bool RebakeTile(const NavGeometry& geometry, const NavBakeParams& params, NavMeshData& data,
                int tileX, int tileZ);

/// Writes the tiles to a cache file (atomically); false when it cannot.
bool WriteNavCache(const std::filesystem::path& file, uint64_t key, const NavMeshData& data);
/// Reads a cache file written for `key`; nothing when it is missing, stale or damaged.
std::optional<NavMeshData> ReadNavCache(const std::filesystem::path& file, uint64_t key);

}  // namespace engine
