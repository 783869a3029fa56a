/*
 * Bakes world-space triangles into Detour tiles and stores them in a cache file. A full bake
 * checks the settings, lays a grid over the bounds, lists the triangles near each tile, then lets
 * several threads run tiles through Recast independently. A single-tile bake takes the same path
 * but keeps the grid it is given. Tile sizes in cells and in metres come from the same settings,
 * so a grid must be used with the settings it was laid out for. The cache writer and reader agree
 * by field order, with a key to tell stale files apart.
 */
#include "platform/nav/nav_bake.h"

#include "platform/engine/file_io.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

namespace engine {

namespace {

struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastFree>;

// Which triangles touch each tile (by their x-z bounds, border included).
struct TileBuckets {
    int tilesX = 0, tilesZ = 0;
    std::vector<std::vector<int>> triangles;
};

// Turns metres into cells. Height and radius round up and climb rounds down, so rounding errs
// toward a bigger, less able agent. With the default settings the height is 2.0 / 0.1 = 20 cells,
// the radius 0.5 / 0.2 = 2.5 becomes 3, the climb 0.4 / 0.1 is 4, the border 3 + 3 = 6 and the
// padded tile 64 + 12 = 76 cells wide. BakeTile fills in the bounds.
rcConfig ConfigFor(const NavBakeParams& p) {
    rcConfig c{};
    c.cs = p.cellSize;
    c.ch = p.cellHeight;
    c.walkableSlopeAngle = p.agentMaxSlope;
    c.walkableHeight = int(std::ceil(p.agentHeight / c.ch));
    c.walkableClimb = int(std::floor(p.agentMaxClimb / c.ch));
    c.walkableRadius = int(std::ceil(p.agentRadius / c.cs));
    c.maxEdgeLen = int(12.0f / c.cs);
    c.maxSimplificationError = 1.3f;
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = 6;
    c.tileSize = p.tileSize;
    // Erosion and regions near a tile's edge depend on what lies beyond it, so a tile is baked
    // with this margin.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.tileSize + c.borderSize * 2;
    c.height = c.tileSize + c.borderSize * 2;
    c.detailSampleDist = c.cs * 6;
    c.detailSampleMaxError = c.ch;
    return c;
}

// A triangle is listed in each tile that its bounds, grown by the border, reach. With 12.8 m tiles
// and a 1.2 m border, one spanning 13 to 14 m from the origin covers floor(11.8 / 12.8) = 0 to
// floor(15.2 / 12.8) = 1, although it lies inside tile 1. The clamps keep indices on the grid, and
// a triangle far outside gives an empty loop.
TileBuckets Bucket(const NavGeometry& g, const rcConfig& c, const NavMeshData& d) {
    TileBuckets b;
    b.tilesX = d.tilesX;
    b.tilesZ = d.tilesZ;
    b.triangles.resize(size_t(b.tilesX) * size_t(b.tilesZ));
    const float border = float(c.borderSize) * c.cs;
    for (size_t t = 0; t < g.TriangleCount(); ++t) {
        float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const float* v = &g.vertices[size_t(g.triangles[t * 3 + k]) * 3];
            minX = std::min(minX, v[0]);
            maxX = std::max(maxX, v[0]);
            minZ = std::min(minZ, v[2]);
            maxZ = std::max(maxZ, v[2]);
        }
        const int x0 = std::max(0, int(std::floor((minX - border - d.origin[0]) / d.tileWidth)));
        const int x1 =
            std::min(b.tilesX - 1, int(std::floor((maxX + border - d.origin[0]) / d.tileWidth)));
        const int z0 = std::max(0, int(std::floor((minZ - border - d.origin[2]) / d.tileWidth)));
        const int z1 =
            std::min(b.tilesZ - 1, int(std::floor((maxZ + border - d.origin[2]) / d.tileWidth)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) b.triangles[size_t(z * b.tilesX + x)].push_back(int(t));
        }
    }
    return b;
}

// One tile through Recast and into Detour's format; empty when nothing walkable is in it.
std::vector<unsigned char> BakeTile(const NavGeometry& g, const std::vector<int>& tris,
                                    const NavBakeParams& p, const NavMeshData& d, int tx, int tz) {
    // Handed back empty by each early return, so a failed Recast step and a tile without walkable
    // ground look alike to the callers, which leave the tile out.
    std::vector<unsigned char> out;
    if (tris.empty()) return out;
    rcContext ctx(false);
    rcConfig c = ConfigFor(p);
    const float border = float(c.borderSize) * c.cs;
    // The box must match width by height cells: 12.8 m plus 1.2 m on both sides is 15.2 m, or 76
    // cells of 0.2 m.
    c.bmin[0] = d.origin[0] + float(tx) * d.tileWidth - border;
    c.bmin[1] = d.origin[1];
    c.bmin[2] = d.origin[2] + float(tz) * d.tileWidth - border;
    c.bmax[0] = d.origin[0] + float(tx + 1) * d.tileWidth + border;
    c.bmax[1] = g.boundsMax.y + 1.0f;
    c.bmax[2] = d.origin[2] + float(tz + 1) * d.tileWidth + border;

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch))
        return out;
    // The tile's own triangle list, with Recast's walkable marks.
    std::vector<int> local;
    local.reserve(tris.size() * 3);
    for (int t : tris) {
        for (int k = 0; k < 3; ++k) local.push_back(g.triangles[size_t(t) * 3 + k]);
    }
    const int nt = int(tris.size());
    const int nv = int(g.vertices.size() / 3);
    std::vector<unsigned char> areas(size_t(nt), 0);
    rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, g.vertices.data(), nv, local.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), nv, local.data(), areas.data(), nt, *solid,
                              c.walkableClimb))
        return out;
    // The first filter can make spans walkable again and the next two take walkability away, so it
    // has to come first or it could undo their work.
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *solid, *chf))
        return out;
    solid.reset();
    // Shrinks the walkable area by the agent's radius, so a path on the mesh is one for the
    // agent's centre; the regions must be built from the shrunken area.
    if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *chf)) return out;
    if (!rcBuildDistanceField(&ctx, *chf)) return out;
    if (!rcBuildRegions(&ctx, *chf, c.borderSize, c.minRegionArea, c.mergeRegionArea)) return out;
    RcPtr<rcContourSet> contours(rcAllocContourSet());
    if (!rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *contours)) return out;
    if (contours->nconts == 0) return out;
    RcPtr<rcPolyMesh> mesh(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&ctx, *contours, c.maxVertsPerPoly, *mesh)) return out;
    RcPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&ctx, *mesh, *chf, c.detailSampleDist, c.detailSampleMaxError,
                               *detail))
        return out;
    // Detour stores vertex indices in 16 bits and refuses a tile with this many vertices.
    if (mesh->npolys == 0 || mesh->nverts >= 0xffff) return out;
    for (int i = 0; i < mesh->npolys; ++i) {
        // Detour's default query filter passes over polygons that have no flag set.
        if (mesh->areas[i] == RC_WALKABLE_AREA) mesh->flags[i] = 1;
    }

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = p.agentHeight;
    params.walkableRadius = p.agentRadius;
    params.walkableClimb = p.agentMaxClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = c.cs;
    params.ch = c.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return out;
    out.assign(data, data + size);
    dtFree(data);
    return out;
}

// Rounds the extent up to whole tiles: 30 m at 12.8 m a tile is 2.34, so 3. An extent of zero
// still gets one tile. The grid's floor sits 1 m below the lowest vertex.
NavMeshData LayOut(const NavGeometry& g, const NavBakeParams& p) {
    NavMeshData d;
    d.tileWidth = float(p.tileSize) * p.cellSize;
    d.origin[0] = g.boundsMin.x;
    d.origin[1] = g.boundsMin.y - 1.0f;
    d.origin[2] = g.boundsMin.z;
    d.tilesX = std::max(1, int(std::ceil((g.boundsMax.x - g.boundsMin.x) / d.tileWidth)));
    d.tilesZ = std::max(1, int(std::ceil((g.boundsMax.z - g.boundsMin.z) / d.tileWidth)));
    return d;
}

// The comparisons are negated so that NaN, which fails them all, is refused too.
bool ParamsUsable(const NavBakeParams& p, std::string& error) {
    if (!(p.agentRadius > 0) || !(p.agentHeight > 0) || !(p.agentMaxClimb >= 0) ||
        !(p.agentMaxSlope > 0 && p.agentMaxSlope < 90) || !(p.cellSize > 0) ||
        !(p.cellHeight > 0) || p.tileSize < 8 || p.tileSize > 512) {
        error = "the agent and cell settings must be positive (slope below 90, tile size 8-512)";
        return false;
    }
    return true;
}

}  // namespace

size_t NavMeshData::PolygonCount() const {
    size_t n = 0;
    for (const auto& t : tiles) {
        dtMeshHeader h;
        if (t.size() < sizeof h) continue;
        std::memcpy(&h, t.data(), sizeof h);
        n += size_t(h.polyCount);
    }
    return n;
}

size_t NavMeshData::ByteSize() const {
    size_t n = 0;
    for (const auto& t : tiles) n += t.size();
    return n;
}

std::optional<NavMeshData> BakeNavMesh(const NavGeometry& g, const NavBakeParams& p,
                                       std::atomic<float>* progress, int threads,
                                       std::string& error) {
    if (!ParamsUsable(p, error)) return std::nullopt;
    if (g.TriangleCount() == 0) {
        error = "there is no static geometry to bake";
        return std::nullopt;
    }
    NavMeshData d = LayOut(g, p);
    const rcConfig c = ConfigFor(p);
    const TileBuckets buckets = Bucket(g, c, d);
    const int count = d.tilesX * d.tilesZ;
    std::vector<std::vector<unsigned char>> baked(static_cast<size_t>(count));
    std::atomic<int> next{0}, done{0};
    auto work = [&] {
        // The atomic counter hands an index to one thread, and that thread writes no other element
        // of baked, so no lock is needed.
        for (int i = next++; i < count; i = next++) {
            baked[size_t(i)] =
                BakeTile(g, buckets.triangles[size_t(i)], p, d, i % d.tilesX, i / d.tilesX);
            const int n = ++done;
            if (progress) progress->store(float(n) / float(count));
        }
    };
    const int n = std::clamp(threads, 1, std::max(1, count));
    std::vector<std::thread> pool;
    for (int i = 1; i < n; ++i) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // Gathered after the joins and in grid order, so the result does not depend on which thread
    // finished first.
    for (auto& t : baked) {
        if (!t.empty()) d.tiles.push_back(std::move(t));
    }
    if (d.tiles.empty()) {
        error = "the geometry has no walkable surface for these agent settings";
        return std::nullopt;
    }
    return d;
}

// Bakes into the grid d already has, so p must be the settings d was baked with. False means the
// tile is off the grid; a tile that comes out empty still counts as success and just removes the
// old one. Tiles in d must hold at least a Detour header, which is read to find the old tile.
bool RebakeTile(const NavGeometry& g, const NavBakeParams& p, NavMeshData& d, int tx, int tz) {
    if (tx < 0 || tz < 0 || tx >= d.tilesX || tz >= d.tilesZ) return false;
    const rcConfig c = ConfigFor(p);
    const TileBuckets buckets = Bucket(g, c, d);
    std::vector<unsigned char> tile =
        BakeTile(g, buckets.triangles[size_t(tz * d.tilesX + tx)], p, d, tx, tz);
    auto same = [&](const std::vector<unsigned char>& t) {
        dtMeshHeader h;
        std::memcpy(&h, t.data(), sizeof h);
        return h.x == tx && h.y == tz;
    };
    d.tiles.erase(std::remove_if(d.tiles.begin(), d.tiles.end(), same), d.tiles.end());
    if (!tile.empty()) d.tiles.push_back(std::move(tile));
    return true;
}

// --- the cache file: "HCNAV1", key, layout, then each tile's size and bytes ---

namespace {
constexpr char kMagic[8] = {'H', 'C', 'N', 'A', 'V', '1', 0, 0};

// Writes raw bytes in this machine's order, so T must be a plain value or array; for d.origin that
// is all 12 bytes.
template <class T>
void Put(std::string& s, const T& v) {
    s.append(reinterpret_cast<const char*>(&v), sizeof v);
}
// The position never goes past the end, so the subtraction cannot wrap. When too few bytes are
// left, at and v stay as they were.
template <class T>
bool Take(const std::string& s, size_t& at, T& v) {
    if (s.size() - at < sizeof v) return false;
    std::memcpy(&v, s.data() + at, sizeof v);
    at += sizeof v;
    return true;
}
}  // namespace

bool WriteNavCache(const std::filesystem::path& file, uint64_t key, const NavMeshData& d) {
    std::string s(kMagic, sizeof kMagic);
    Put(s, key);
    Put(s, d.origin);
    Put(s, d.tileWidth);
    Put(s, d.tilesX);
    Put(s, d.tilesZ);
    Put(s, uint32_t(d.tiles.size()));
    for (const auto& t : d.tiles) {
        Put(s, uint32_t(t.size()));
        s.append(reinterpret_cast<const char*>(t.data()), t.size());
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return WriteFileAtomic(file, s);
}

std::optional<NavMeshData> ReadNavCache(const std::filesystem::path& file, uint64_t key) {
    const std::optional<std::string> s = ReadFileText(file);
    if (!s || s->size() < sizeof kMagic || std::memcmp(s->data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    size_t at = sizeof kMagic;
    uint64_t stored = 0;
    NavMeshData d;
    uint32_t count = 0;
    // Evaluated left to right, so the reads must stay in the order WriteNavCache uses; a wrong key
    // stops before the layout is read.
    if (!Take(*s, at, stored) || stored != key || !Take(*s, at, d.origin) ||
        !Take(*s, at, d.tileWidth) || !Take(*s, at, d.tilesX) || !Take(*s, at, d.tilesZ) ||
        !Take(*s, at, count))
        return std::nullopt;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = 0;
        // The length is checked against the bytes left before the tile is copied, and the minimum
        // size keeps the header copy below inside the tile.
        if (!Take(*s, at, size) || s->size() - at < size || size < sizeof(dtMeshHeader))
            return std::nullopt;
        const auto* begin = reinterpret_cast<const unsigned char*>(s->data() + at);
        dtMeshHeader header;
        std::memcpy(&header, begin, sizeof header);
        if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION)
            return std::nullopt;
        d.tiles.emplace_back(begin, begin + size);
        at += size;
    }
    return d;
}

}  // namespace engine
