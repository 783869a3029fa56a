/*
 * Runs a world's navmeshes: bakes on a worker thread, puts the result into Detour and moves agents
 * over it as a crowd. A job is made on the calling thread, baked or read from its cache, and taken
 * over by Complete and Install once its done flag is seen or its worker is joined. UpdateAgents
 * feeds changes to the crowd, steps it and copies positions back. Agent types have separate
 * services, meshes and crowds; the default service is held by the world and owns the others, and
 * proxies let the crowds see each other's agents.
 */
#include "platform/nav/nav_mesh.h"

#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/nav/nav_bake.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/render/components/renderer.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <thread>

namespace engine {

namespace {

// Sizes both the crowd and byIndex; proxies take places from the same 512.
constexpr int kMaxAgents = 512;
constexpr int kMaxQueryNodes = 4096;

struct DetourFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
template <class T>
using DtPtr = std::unique_ptr<T, DetourFree>;

// A bake running on the worker: what it needs and what it gives back.
struct BakeJob {
    std::shared_ptr<const NavGeometry> geometry;
    NavBakeParams params;
    uint64_t key = 0;
    std::filesystem::path cacheFile;
    std::string owner;
    std::atomic<float> progress{0};
    std::atomic<bool> done{false};
    std::optional<NavMeshData> result;
    std::string error;
    bool fromCache = false;
    bool held = false;  // for a scene still loading: put in place when that scene is active
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    float seconds = 0;  // from the job's making to its end
};

int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Rounds up, so 25 gives 5, the bits needed to number 25 tiles.
int Log2(int v) {
    int n = 0;
    while ((1 << n) < v) ++n;
    return n;
}

float Dist(const float* a, const float* b) {
    return std::sqrt(dtVdistSqr(a, b));
}

std::string Where(const glm::vec3& p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

// Sets done last, because the poll goes on to read result, error and seconds once it sees the
// flag. A failed bake ends here too, with result empty.
void MarkDone(BakeJob& job) {
    job.seconds =
        std::chrono::duration<float>(std::chrono::steady_clock::now() - job.started).count();
    job.progress = 1;
    job.done = true;
}

// Takes the job's navmesh from its cache file; false when there is none to take.
bool TakeCache(BakeJob& job) {
    if (job.cacheFile.empty()) return false;
    std::optional<NavMeshData> cached = ReadNavCache(job.cacheFile, job.key);
    if (!cached) return false;
    job.result = std::move(cached);
    job.fromCache = true;
    MarkDone(job);
    return true;
}

void RunBake(BakeJob& job) {
    if (TakeCache(job)) return;
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    job.result = BakeNavMesh(*job.geometry, job.params, &job.progress, threads, job.error);
    if (job.result && !job.cacheFile.empty() && !WriteNavCache(job.cacheFile, job.key, *job.result))
        Log::Warn("navmesh: cannot write the cache file {}", job.cacheFile.string());
    MarkDone(job);
}

}  // namespace

struct NavMesh::Impl {
    Impl(World& w, int type) : world(w), agentTypeID(type) {}

    World& world;
    int agentTypeID = 0;
    std::map<int, std::unique_ptr<NavMesh>> otherTypes;  // held by the default type's service
    int updateCallback = -1, pollCallback = -1;
    // Shared with the worker's lambda, so it can be dropped here while the worker still runs.
    std::shared_ptr<BakeJob> job;
    std::thread worker;
    NavBakeParams params;
    NavMeshData data;
    // The query and the crowd point into the mesh. Members are destroyed in reverse order, so mesh
    // must stay declared before them.
    DtPtr<dtNavMesh> mesh;
    DtPtr<dtNavMeshQuery> query;
    DtPtr<dtCrowd> crowd;
    dtQueryFilter filter;
    int bakesRun = 0;
    bool fromCache = false;
    std::vector<NavMeshAgent*> agents;  // every enabled agent, in the crowd or waiting
    std::vector<NavMeshAgent*> byIndex = std::vector<NavMeshAgent*>(kMaxAgents, nullptr);
    // Agents of the other types, each stood in this crowd by a proxy so that this type's agents
    // steer round them (a soldier round a tank) though they plan on another navmesh.
    struct Proxy {
        const NavMeshAgent* of = nullptr;  // only compared, never followed: it may be gone
        int index = -1;
        bool seen = false;
    };
    std::vector<Proxy> proxies;

    std::shared_ptr<BakeJob> MakeJob(std::shared_ptr<const NavGeometry> geometry,
                                     const NavBakeParams& params, const SceneObject* owner) const;
    void StartJob(std::shared_ptr<BakeJob> next);
    void FinishJob();
    void Complete(BakeJob& j);
    void Install(NavMeshData baked);
    bool Join(NavMeshAgent& a, const glm::vec3& at);
    void Leave(NavMeshAgent& a);
    void Request(NavMeshAgent& a);
    void Apply(NavMeshAgent& a);
    void MakeWay(NavMeshAgent& a, bool standing);
    void UpdateProxies();
    void StandIn(const NavMeshAgent& other);
    float Remaining(const NavMeshAgent& a, const dtCrowdAgent& ag) const;
    bool Nearest(const glm::vec3& p, const glm::vec3& extents, dtPolyRef& ref,
                 glm::vec3& onMesh) const;
};

// Type 0 is a service of the world itself; other types hang below it, so asking for one also
// creates the default. What is missing is made here, while Find never creates and may return null.
NavMesh& NavMesh::Of(World& world, int agentTypeID) {
    NavMesh* main = world.GetService<NavMesh>();
    if (!main) main = &world.AddService(std::make_unique<NavMesh>(world));
    if (agentTypeID == 0) return *main;
    std::unique_ptr<NavMesh>& other = main->impl_->otherTypes[agentTypeID];
    if (!other) other = std::make_unique<NavMesh>(world, agentTypeID);
    return *other;
}

NavMesh* NavMesh::Find(World& world, int agentTypeID) {
    NavMesh* main = world.GetService<NavMesh>();
    if (!main || agentTypeID == 0) return main;
    auto it = main->impl_->otherTypes.find(agentTypeID);
    return it == main->impl_->otherTypes.end() ? nullptr : it->second.get();
}

void NavMesh::ForEachType(World& world, const std::function<void(const NavMesh&)>& visit) {
    const NavMesh* main = world.GetService<NavMesh>();
    if (!main) return;
    visit(*main);
    for (const auto& [type, other] : main->impl_->otherTypes) {
        if (other) visit(*other);
    }
}

NavMesh::NavMesh(World& world, int agentTypeID)
    : impl_(std::make_unique<Impl>(world, agentTypeID)) {
    impl_->pollCallback = world.AddPhaseCallback(FramePhase::Input, [this](World&) {
        const BakeJob* j = impl_->job.get();
        // A held job is passed over: the scene load that waits for it puts it in place through
        // LoadBake. As done is already set, the join in FinishJob hardly waits.
        if (j && j->done && !j->held) impl_->FinishJob();
    });
    // After the Update hooks (where destinations are set) and the tweens.
    impl_->updateCallback = world.AddPhaseCallback(
        FramePhase::Tweens, [this](World& w) { UpdateAgents(w.GetClock().deltaTime); }, 100);
}

// The other types go first, while this service is still whole. The worker is joined because
// destroying a joinable std::thread ends the program. Agents still listed lose their crowd index,
// since the crowd it points into goes away.
NavMesh::~NavMesh() {
    impl_->otherTypes.clear();
    if (impl_->worker.joinable()) impl_->worker.join();
    impl_->world.RemovePhaseCallback(impl_->pollCallback);
    impl_->world.RemovePhaseCallback(impl_->updateCallback);
    for (NavMeshAgent* a : impl_->agents) a->crowdIndex_ = -1;
}

int NavMesh::AgentTypeID() const {
    return impl_->agentTypeID;
}

// --- baking ---

void NavMesh::BakeScene(const NavBakeParams& params, const SceneObject* owner) {
    Bake(GatherStaticGeometry(impl_->world), params, owner);
}

void NavMesh::Bake(NavGeometry geometry, const NavBakeParams& params, const SceneObject* owner) {
    Bake(std::make_shared<const NavGeometry>(std::move(geometry)), params, owner);
}

void NavMesh::Bake(std::shared_ptr<const NavGeometry> geometry, const NavBakeParams& params,
                   const SceneObject* owner) {
    impl_->StartJob(impl_->MakeJob(std::move(geometry), params, owner));
}

std::shared_ptr<BakeJob> NavMesh::Impl::MakeJob(std::shared_ptr<const NavGeometry> g,
                                                const NavBakeParams& p,
                                                const SceneObject* owner) const {
    auto j = std::make_shared<BakeJob>();
    j->key = HashBakeInput(*g, p);
    j->geometry = std::move(g);
    j->params = p;
    j->params.agentTypeID = agentTypeID;
    j->owner = owner ? fmt::format("NavMeshSettings on \"{}\"", ObjectPath(*owner)) : "navmesh";
    if (agentTypeID != 0) j->owner += fmt::format(" (agent type {})", agentTypeID);
    // The default type keeps the file name it always had, so caches already made still load.
    const std::string prefix = agentTypeID == 0 ? "" : fmt::format("type{}-", agentTypeID);
    // The key ignores the agent type, so the prefix is what keeps two types with equal settings in
    // separate files: type 2 gets type2- and then 16 hex digits. Without a data folder the path
    // stays empty, which turns the cache off.
    if (!DataDir().empty())
        j->cacheFile = DataDir() / "navmesh" / fmt::format("{}{:016x}.navmesh", prefix, j->key);
    return j;
}

// Blocks until an older bake has run out, since a joinable std::thread may not be assigned over.
// Replacing job drops the older result unless a LoadBake still holds it. The lambda keeps its own
// reference to the job, so the worker does not depend on this object.
void NavMesh::Impl::StartJob(std::shared_ptr<BakeJob> next) {
    if (worker.joinable()) worker.join();  // an older bake is superseded
    job = std::move(next);
    worker = std::thread([j = job] { RunBake(*j); });
}

namespace {

// A bake that a scene load waits for; its navmesh goes in place once that scene is active.
class LoadBake : public SceneLoadWork {
  public:
    // Keeps a reference to the service's state and touches it on destruction, so it must be gone
    // before the service is.
    LoadBake(NavMesh::Impl& nav, std::shared_ptr<BakeJob> job) : nav_(nav), job_(std::move(job)) {}
    ~LoadBake() override {
        // Given up: the worker runs out and the next bake or the service joins it.
        if (nav_.job == job_) nav_.job.reset();
    }
    float Progress() const override { return job_->progress; }
    bool IsDone() const override { return job_->done; }
    // The job is not the service's current one after a cache hit, which gets no worker, or when a
    // newer bake took its place, which StartJob did after joining this one's worker. In both cases
    // the result is complete and goes straight in.
    void Finish() override {
        if (nav_.job == job_) {
            if (nav_.worker.joinable()) nav_.worker.join();
            nav_.job.reset();
        }
        nav_.Complete(*job_);
    }

  private:
    NavMesh::Impl& nav_;
    std::shared_ptr<BakeJob> job_;
};

}  // namespace

std::unique_ptr<SceneLoadWork> NavMesh::BakeForLoad(std::shared_ptr<const NavGeometry> geometry,
                                                    const NavBakeParams& params,
                                                    const SceneObject* owner) {
    std::shared_ptr<BakeJob> j = impl_->MakeJob(std::move(geometry), params, owner);
    // Set before the worker starts, or the poll could install the navmesh while the scene is still
    // loading.
    j->held = true;
    // A cache hit is read here, so the load waits for no worker.
    if (!TakeCache(*j)) impl_->StartJob(j);
    return std::make_unique<LoadBake>(*impl_, std::move(j));
}

void NavMesh::WaitForBake() {
    if (!impl_->job || impl_->job->held) return;
    if (impl_->worker.joinable()) impl_->worker.join();
    impl_->FinishJob();
}

// Needs a job. It is taken out of the service first, so IsBaking is already false while the
// navmesh is installed, and the local pointer keeps it alive until Complete returns.
void NavMesh::Impl::FinishJob() {
    if (worker.joinable()) worker.join();
    std::shared_ptr<BakeJob> j = std::move(job);
    job.reset();
    Complete(*j);
}

void NavMesh::Impl::Complete(BakeJob& j) {
    if (!j.result) {
        Log::Error("{}: {}; agents stay off the navmesh", j.owner, j.error);
        return;
    }
    if (!j.fromCache) ++bakesRun;
    fromCache = j.fromCache;
    params = j.params;
    Log::Info("navmesh{}: {} tiles, {} polygons, {:.1f} MB, {} in {:.2f} s",
              agentTypeID == 0 ? "" : fmt::format(" (agent type {})", agentTypeID),
              j.result->tiles.size(), j.result->PolygonCount(), j.result->ByteSize() / 1e6,
              j.fromCache ? "from the cache" : "baked", j.seconds);
    Install(std::move(*j.result));
}

// Replaces the mesh, query and crowd and enters the agents anew. Passing by value lets
// RebakeTileAt hand in this object's own data: it is moved out into baked before data is assigned.
void NavMesh::Impl::Install(NavMeshData baked) {
    // Agents leave the old crowd and join the new one where they stand.
    for (NavMeshAgent* a : agents) {
        if (a->crowdIndex_ >= 0) Leave(*a);
    }
    // Proxy indices belong to the crowd about to go, and the crowd and query must be freed before
    // the mesh they point into.
    proxies.clear();
    crowd.reset();
    query.reset();
    mesh.reset();
    data = std::move(baked);

    dtNavMeshParams p{};
    dtVcopy(p.orig, data.origin);
    p.tileWidth = data.tileWidth;
    p.tileHeight = data.tileWidth;
    // Detour numbers polygons with tile bits plus polygon bits; keeping the sum at 22 leaves 10
    // bits of a 32-bit reference for its salt, the least it accepts. With 25 tiles maxTiles is 32,
    // or 5 bits, and the other 17 bits allow 131072 polygons a tile. Above 2^18 tiles the minimum
    // of 4 takes the sum past 22 and init fails.
    p.maxTiles = NextPow2(std::max(1, data.tilesX * data.tilesZ));
    p.maxPolys = 1 << std::max(4, 22 - Log2(p.maxTiles));
    mesh.reset(dtAllocNavMesh());
    if (dtStatusFailed(mesh->init(&p))) {
        Log::Error("navmesh: Detour cannot hold {} tiles", data.tilesX * data.tilesZ);
        mesh.reset();
        return;
    }
    for (const auto& tile : data.tiles) {
        // With DT_TILE_FREE_DATA Detour frees the buffer itself, so it needs one from dtAlloc, and
        // it writes links into it; data keeps the untouched bytes for a later rebake. A refused
        // tile was not taken over, hence the dtFree.
        auto* copy = static_cast<unsigned char*>(dtAlloc(int(tile.size()), DT_ALLOC_PERM));
        std::memcpy(copy, tile.data(), tile.size());
        if (dtStatusFailed(mesh->addTile(copy, int(tile.size()), DT_TILE_FREE_DATA, 0, nullptr)))
            dtFree(copy);
    }
    query.reset(dtAllocNavMeshQuery());
    query->init(mesh.get(), kMaxQueryNodes);
    crowd.reset(dtAllocCrowd());
    crowd->init(kMaxAgents, std::max(2.0f, params.agentRadius * 2), mesh.get());
    // Cheaper avoidance than Detour's default: many agents in a city.
    dtObstacleAvoidanceParams oap = *crowd->getObstacleAvoidanceParams(0);
    oap.adaptiveDivs = 7;
    oap.adaptiveRings = 2;
    oap.adaptiveDepth = 3;
    oap.horizTime = 1.0f;  // looking 2.5 s ahead stalls agents walking between standing ones
    crowd->setObstacleAvoidanceParams(0, &oap);

    for (NavMeshAgent* a : agents) {
        // Cleared even if Join fails: from here on the agent is either in the crowd or off the
        // mesh, and Warp or the next install can bring it in.
        a->waiting_ = false;
        if (Join(*a, a->Transform().Position()) && a->hasDestination_) Request(*a);
    }
}

bool NavMesh::RebakeTileAt(const glm::vec3& point) {
    Impl& s = *impl_;
    if (!s.mesh || s.data.tileWidth <= 0) return false;
    // Uses floor, not a plain cast: a point 0.3 tiles left of the origin must give -1, which
    // RebakeTile refuses, where a cast would give tile 0.
    const int tx = int(std::floor((point.x - s.data.origin[0]) / s.data.tileWidth));
    const int tz = int(std::floor((point.z - s.data.origin[2]) / s.data.tileWidth));
    NavGeometry g = GatherStaticGeometry(s.world);
    if (!RebakeTile(g, s.params, s.data, tx, tz)) return false;
    ++s.bakesRun;
    s.Install(std::move(s.data));
    return true;
}

bool NavMesh::IsBaking() const {
    return impl_->job != nullptr;
}
float NavMesh::BakeProgress() const {
    return impl_->job ? impl_->job->progress.load() : (impl_->mesh ? 1.0f : 0.0f);
}
bool NavMesh::IsReady() const {
    return impl_->mesh != nullptr;
}
int NavMesh::BakesRun() const {
    return impl_->bakesRun;
}
bool NavMesh::LoadedFromCache() const {
    return impl_->fromCache;
}
size_t NavMesh::PolygonCount() const {
    return impl_->mesh ? impl_->data.PolygonCount() : 0;
}

// --- queries ---

bool NavMesh::Impl::Nearest(const glm::vec3& p, const glm::vec3& extents, dtPolyRef& ref,
                            glm::vec3& onMesh) const {
    if (!query) return false;
    float out[3];
    ref = 0;
    // The search succeeds with ref 0 when the box holds no polygon, so both must be tested. The
    // extents are half sizes: 2 reaches 2 m to either side. On failure onMesh stays as it was.
    if (dtStatusFailed(query->findNearestPoly(&p.x, &extents.x, &filter, &ref, out)) || !ref)
        return false;
    onMesh = {out[0], out[1], out[2]};
    return true;
}

bool NavMesh::SamplePosition(const glm::vec3& near, glm::vec3& onMesh, float maxDistance) const {
    dtPolyRef ref;
    const float d = std::max(maxDistance, 0.01f);
    if (!impl_->Nearest(near, glm::vec3(d), ref, onMesh)) return false;
    // The search box reaches past the distance at its corners: with d = 1 a point 0.9 off on both
    // x and z is found but lies 1.27 away, so the answer is false, though onMesh is already
    // written.
    return glm::distance(near, onMesh) <= d;
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to,
                            std::vector<glm::vec3>& corners) const {
    // Corners are filled for a partial path as well, although that returns false; with no path at
    // all they stay empty.
    corners.clear();
    const Impl& s = *impl_;
    dtPolyRef a, b;
    glm::vec3 pa, pb;
    const glm::vec3 ext(2, 4, 2);
    if (!s.Nearest(from, ext, a, pa) || !s.Nearest(to, ext, b, pb)) return false;
    constexpr int kMaxPolys = 512;
    dtPolyRef path[kMaxPolys];
    int n = 0;
    if (dtStatusFailed(s.query->findPath(a, b, &pa.x, &pb.x, &s.filter, path, &n, kMaxPolys)) ||
        n == 0)
        return false;
    float straight[kMaxPolys * 3];
    int m = 0;
    s.query->findStraightPath(&pa.x, &pb.x, path, n, straight, nullptr, nullptr, &m, kMaxPolys);
    for (int i = 0; i < m; ++i)
        corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    // A partial path ends somewhere else.
    return m > 0 && path[n - 1] == b;
}

void NavMesh::AppendDebugLines(DebugLines& out) const {
    const dtNavMesh* mesh = impl_->mesh.get();
    if (!mesh) return;
    const Color cyan(0.1f, 0.9f, 0.9f, 1);
    const glm::vec3 lift(0, 0.05f, 0);
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            for (int k = 0; k < poly.vertCount; ++k) {
                const float* a = &tile->verts[poly.verts[k] * 3];
                const float* b = &tile->verts[poly.verts[(k + 1) % poly.vertCount] * 3];
                out.Add(glm::vec3(a[0], a[1], a[2]) + lift, glm::vec3(b[0], b[1], b[2]) + lift,
                        cyan);
            }
        }
    }
}

// --- agents ---

void NavMesh::Add(NavMeshAgent& agent) {
    Impl& s = *impl_;
    if (std::find(s.agents.begin(), s.agents.end(), &agent) == s.agents.end())
        s.agents.push_back(&agent);
    agent.hasDestination_ = false;
    agent.reached_ = false;
    if (!s.crowd) {
        agent.waiting_ = true;  // joins when the navmesh is in place
        return;
    }
    s.Join(agent, agent.Transform().Position());
}

// The service keeps plain pointers, so an agent has to be removed before it is destroyed. It
// leaves the crowd first, while its index is still known.
void NavMesh::Remove(NavMeshAgent& agent) {
    Impl& s = *impl_;
    if (agent.crowdIndex_ >= 0) s.Leave(agent);
    s.agents.erase(std::remove(s.agents.begin(), s.agents.end(), &agent), s.agents.end());
    agent.waiting_ = false;
    agent.hasDestination_ = false;
    agent.reached_ = false;
    agent.remaining_ = 0;
    agent.velocity_ = glm::vec3(0.0f);
}

// Puts an agent that is outside the crowd into it at the nearest mesh point, within two radii
// sideways and its height up or down: radius 0.5 and height 2 search 1 m and 2 m. On failure it
// stays listed without a crowd index, and being off the mesh is logged once until a join succeeds.
bool NavMesh::Impl::Join(NavMeshAgent& a, const glm::vec3& at) {
    dtPolyRef ref;
    glm::vec3 onMesh;
    const float r = std::max(a.radius, 0.1f);
    if (!Nearest(at, glm::vec3(r * 2, std::max(a.height, 0.5f), r * 2), ref, onMesh)) {
        if (!a.offMeshReported_) {
            Log::Error("NavMeshAgent on \"{}\": {} is not on the navmesh; it stays where it is",
                       ObjectPath(a.Object()), Where(at));
            a.offMeshReported_ = true;
        }
        return false;
    }
    dtCrowdAgentParams p{};
    p.radius = r;
    p.height = std::max(a.height, 0.5f);
    p.maxAcceleration = std::max(a.acceleration, 0.01f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    // Avoidance without separation: separation pushes arriving agents off goals that others
    // stand next to.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    const int idx = crowd->addAgent(&onMesh.x, &p);
    if (idx < 0) {
        Log::Error("NavMeshAgent on \"{}\": the crowd is full ({} agents)", ObjectPath(a.Object()),
                   kMaxAgents);
        return false;
    }
    a.crowdIndex_ = idx;
    a.makingWay_ = false;
    a.appliedSpeed_ = a.speed;
    a.appliedAcceleration_ = a.acceleration;
    a.offMeshReported_ = false;
    byIndex[size_t(idx)] = &a;
    // UpdateAgents compares the object with this point; without it the snap onto the mesh would
    // look like a move by hand.
    a.written_ = onMesh;
    if (a.updatePosition) a.Transform().SetPosition(onMesh);
    return true;
}

// The flag hasDestination_ is kept, so whoever lets the agent join again can send it on with
// Request.
void NavMesh::Impl::Leave(NavMeshAgent& a) {
    if (crowd && a.crowdIndex_ >= 0) {
        crowd->removeAgent(a.crowdIndex_);
        byIndex[size_t(a.crowdIndex_)] = nullptr;
    }
    a.crowdIndex_ = -1;
    a.velocity_ = glm::vec3(0.0f);
}

// Needs an agent in the crowd. A destination off the mesh also ends the walk to the old one, and
// the error is logged once until a destination works.
void NavMesh::Impl::Request(NavMeshAgent& a) {
    dtPolyRef ref;
    glm::vec3 onMesh;
    if (!Nearest(a.destination_, glm::vec3(2, 4, 2), ref, onMesh)) {
        if (!a.destinationReported_) {
            Log::Error("NavMeshAgent on \"{}\": destination {} is off the navmesh",
                       ObjectPath(a.Object()), Where(a.destination_));
            a.destinationReported_ = true;
        }
        a.hasDestination_ = false;
        crowd->resetMoveTarget(a.crowdIndex_);
        return;
    }
    a.destinationReported_ = false;
    a.hasDestination_ = true;
    a.reached_ = false;
    MakeWay(a, false);
    // A straight-line guess for Remaining to return until the crowd has found the first corners.
    a.remaining_ = glm::distance(a.Transform().Position(), onMesh);
    crowd->requestMoveTarget(a.crowdIndex_, ref, &onMesh.x);
}

bool NavMesh::SetDestination(NavMeshAgent& agent, const glm::vec3& target) {
    agent.destination_ = target;
    // True here means accepted, not reachable: the goal is checked when the navmesh is installed.
    if (agent.waiting_) {
        agent.hasDestination_ = true;  // asked for again when the navmesh is in place
        return true;
    }
    if (agent.crowdIndex_ < 0) {
        if (!agent.destinationReported_) {
            Log::Error("NavMeshAgent on \"{}\": cannot walk to {}: the agent is not on a navmesh",
                       ObjectPath(agent.Object()), Where(target));
            agent.destinationReported_ = true;
        }
        return false;
    }
    impl_->Request(agent);
    return agent.hasDestination_;
}

void NavMesh::ResetPath(NavMeshAgent& agent) {
    agent.hasDestination_ = false;
    agent.reached_ = false;
    agent.remaining_ = 0;
    if (agent.crowdIndex_ >= 0) {
        impl_->crowd->resetMoveTarget(agent.crowdIndex_);
        impl_->MakeWay(agent, false);
    }
}

bool NavMesh::Warp(NavMeshAgent& agent, const glm::vec3& position) {
    Impl& s = *impl_;
    if (!s.crowd) return false;
    dtPolyRef ref;
    glm::vec3 onMesh;
    // The target is checked before the agent leaves the crowd, so a warp off the mesh leaves it
    // where it was. An agent that failed to join earlier can enter the crowd this way.
    if (!s.Nearest(position, glm::vec3(1, 2, 1), ref, onMesh)) {
        Log::Error("NavMeshAgent on \"{}\": cannot warp to {}: it is off the navmesh",
                   ObjectPath(agent.Object()), Where(position));
        return false;
    }
    if (agent.crowdIndex_ >= 0) s.Leave(agent);
    if (!s.Join(agent, onMesh)) return false;
    if (agent.hasDestination_) s.Request(agent);
    return true;
}

float NavMesh::Impl::Remaining(const NavMeshAgent& a, const dtCrowdAgent& ag) const {
    if (!a.hasDestination_ || ag.ncorners == 0) return a.hasDestination_ ? a.remaining_ : 0;
    // Sums the legs shown and, if needed, the gap to the target: 3 m to the first corner, 4 m to
    // the second and 5 m on to the target make 12.
    float d = Dist(ag.npos, &ag.cornerVerts[0]);
    for (int i = 1; i < ag.ncorners; ++i)
        d += Dist(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
    // The corridor shows a few corners only: the rest is taken as a straight line.
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
        d += Dist(&ag.cornerVerts[(ag.ncorners - 1) * 3], ag.targetPos);
    return d;
}

// An agent standing at its goal makes way: others steer round it as if it were a quarter of
// its size, so that a crowd filling a goal area does not wall in the rest.
void NavMesh::Impl::MakeWay(NavMeshAgent& a, bool standing) {
    if (a.crowdIndex_ < 0 || a.makingWay_ == standing) return;
    // Starts from the crowd's current settings so that speed and the rest are kept. A radius of
    // 0.5 becomes 0.125 and goes back to 0.5 when the agent walks again.
    dtCrowdAgentParams p = crowd->getAgent(a.crowdIndex_)->params;
    p.radius = std::max(a.radius, 0.1f) * (standing ? 0.25f : 1.0f);
    crowd->updateAgentParameters(a.crowdIndex_, &p);
    a.makingWay_ = standing;
}

void NavMesh::Impl::Apply(NavMeshAgent& a) {
    if (a.speed == a.appliedSpeed_ && a.acceleration == a.appliedAcceleration_) return;
    dtCrowdAgentParams p = crowd->getAgent(a.crowdIndex_)->params;
    p.maxSpeed = std::max(a.speed, 0.0f);
    p.maxAcceleration = std::max(a.acceleration, 0.01f);
    crowd->updateAgentParameters(a.crowdIndex_, &p);
    a.appliedSpeed_ = a.speed;
    a.appliedAcceleration_ = a.acceleration;
}

// Marks and sweeps: proxies are unmarked, StandIn marks those whose agent it meets again, and what
// stays unmarked goes. It has to run before the crowd's update, which steers this type's agents
// round the proxies.
void NavMesh::Impl::UpdateProxies() {
    const NavMesh* main = NavMesh::Find(world);
    if (!main || main->impl_->otherTypes.empty()) return;  // one type: nobody else to meet
    for (Proxy& p : proxies) p.seen = false;
    auto visit = [this](const Impl& other) {
        if (&other == this) return;
        for (const NavMeshAgent* a : other.agents)
            if (a->crowdIndex_ >= 0) StandIn(*a);
    };
    visit(*main->impl_);
    for (const auto& [type, nav] : main->impl_->otherTypes) visit(*nav->impl_);
    // Those gone, or off their own navmesh, leave.
    for (const Proxy& p : proxies)
        if (!p.seen) crowd->removeAgent(p.index);
    std::erase_if(proxies, [](const Proxy& p) { return !p.seen; });
}

void NavMesh::Impl::StandIn(const NavMeshAgent& other) {
    const glm::vec3 at = other.Transform().Position();
    // As small as it is in its own crowd (a quarter while it stands at its goal).
    const float r = std::max(other.radius, 0.1f) * (other.makingWay_ ? 0.25f : 1.0f);
    auto it = std::find_if(proxies.begin(), proxies.end(),
                           [&](const Proxy& p) { return p.of == &other; });
    // One left behind (its agent went where this navmesh does not follow) stands in afresh.
    if (it != proxies.end() && dtVdistSqr(crowd->getAgent(it->index)->npos, &at.x) > 4.0f) {
        crowd->removeAgent(it->index);
        proxies.erase(it);
        it = proxies.end();
    }
    if (it == proxies.end()) {
        dtPolyRef ref;
        glm::vec3 onMesh;
        // Off this navmesh (a person on the pavement, for the cars): nobody here meets it.
        if (!Nearest(at, glm::vec3(r, std::max(other.height, 0.5f), r), ref, onMesh)) return;
        dtCrowdAgentParams p{};
        p.radius = r;
        p.height = std::max(other.height, 0.5f);
        p.maxAcceleration = 0.01f;  // keeps the velocity it is given
        p.maxSpeed = 0;
        p.collisionQueryRange = r * 2;
        p.pathOptimizationRange = r;
        p.updateFlags = 0;  // steers round nothing itself
        const int idx = crowd->addAgent(&onMesh.x, &p);
        if (idx < 0) return;  // the crowd is full: this type's own agents come first
        proxies.push_back({&other, idx, false});
        it = proxies.end() - 1;
    }
    it->seen = true;
    dtCrowdAgent* ag = crowd->getEditableAgent(it->index);
    if (ag->params.radius != r) {
        dtCrowdAgentParams p = ag->params;
        p.radius = r;
        crowd->updateAgentParameters(it->index, &p);
    }
    // Position and velocity are overwritten on every call that gets here, so the proxy follows its
    // agent and not the crowd. All three velocities are set because Detour copies dvel to nvel for
    // an agent without avoidance and then pulls vel toward nvel; equal values leave nothing to
    // pull.
    dtVcopy(ag->npos, &at.x);
    const glm::vec3 v = other.velocity_;
    dtVcopy(ag->vel, &v.x);
    dtVcopy(ag->dvel, &v.x);
    dtVcopy(ag->nvel, &v.x);
}

// The order matters: moves by hand and new speeds go in, proxies follow, the crowd steps, then the
// results come out. A paused clock with dt 0 changes nothing.
void NavMesh::UpdateAgents(float dt) {
    Impl& s = *impl_;
    if (!s.crowd || dt <= 0) return;
    // Objects moved by hand take their agents along.
    for (NavMeshAgent* a : s.agents) {
        if (a->crowdIndex_ < 0) continue;
        s.Apply(*a);
        const glm::vec3 p = a->Transform().Position();
        // Differences up to 1 mm pass as rounding. Agents with updatePosition off are left out,
        // since the crowd does not place their objects and the two may differ.
        if (a->updatePosition && glm::distance(p, a->written_) > 1e-3f) {
            s.Leave(*a);
            if (s.Join(*a, p) && a->hasDestination_) s.Request(*a);
        }
    }
    s.UpdateProxies();
    s.crowd->update(dt, nullptr);
    for (NavMeshAgent* a : s.agents) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = s.crowd->getAgent(a->crowdIndex_);
        const glm::vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
        a->velocity_ = {ag->vel[0], ag->vel[1], ag->vel[2]};
        a->remaining_ = s.Remaining(*a, *ag);
        if (a->hasDestination_ && !a->reached_ && a->remaining_ <= a->stoppingDistance + 0.05f) {
            a->reached_ = true;
            // The flag hasDestination_ stays set, so remaining_ goes on being measured and can
            // show that the agent was pushed off its goal.
            s.crowd->resetMoveTarget(a->crowdIndex_);
            // Stops where it is rather than braking past the stopping distance.
            dtCrowdAgent* edit = s.crowd->getEditableAgent(a->crowdIndex_);
            dtVset(edit->vel, 0, 0, 0);
            dtVset(edit->nvel, 0, 0, 0);
            dtVset(edit->dvel, 0, 0, 0);
            a->velocity_ = glm::vec3(0.0f);
            s.MakeWay(*a, true);
        } else if (a->reached_ && a->remaining_ > a->stoppingDistance + a->radius * 2) {
            // The gap between the two limits keeps the agent from flickering: with stopping
            // distance 0 and radius 0.5 it arrives at 0.05 m but sets off again only past 1 m.
            s.Request(*a);  // pushed away from its goal: walk back
        }
        if (a->updatePosition) {
            a->Transform().SetPosition(pos);
            a->written_ = pos;
        }
        const glm::vec2 flat(a->velocity_.x, a->velocity_.z);
        // Compares squares, so at 0.1 m/s or less the heading is kept and a nearly still agent
        // does not twitch.
        if (a->updateRotation && glm::dot(flat, flat) > 0.01f) {
            // Yaw 0 faces +z, hence x before z: a velocity along +x gives atan2(1, 0), a turn of
            // 90 degrees.
            const glm::quat want = glm::angleAxis(std::atan2(flat.x, flat.y), glm::vec3(0, 1, 0));
            const glm::quat have = a->Transform().Rotation();
            const float angle = glm::degrees(glm::angle(glm::inverse(have) * want));
            const float step = a->angularSpeed * dt;
            // At 120 degrees a second and 0.02 s the step is 2.4, so a 90 degree turn covers 2.4 /
            // 90 of the way. The test also keeps a zero angle out of the division.
            a->Transform().SetRotation(angle <= step ? want : glm::slerp(have, want, step / angle));
        }
    }
}

size_t NavMesh::AgentCount() const {
    return impl_->agents.size();
}

size_t NavMesh::AgentsAtGoal() const {
    size_t n = 0;
    for (NavMeshAgent* a : impl_->agents) n += a->Reached() ? 1 : 0;
    return n;
}

// Leaves out agents that wait for a navmesh or stand off it, which AgentCount includes.
size_t NavMesh::ActiveAgentCount() const {
    size_t n = 0;
    for (NavMeshAgent* a : impl_->agents) n += a->crowdIndex_ >= 0 ? 1 : 0;
    return n;
}

}  // namespace engine
