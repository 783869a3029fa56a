#include "platform/nav/nav_mesh_settings.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/nav/nav_mesh.h"

#include <algorithm>
#include <utility>

namespace engine {

void NavMeshSettings::Describe(TypeBuilder<NavMeshSettings>& t) {
    t.Name("NavMeshSettings")
        .Field("agentTypeID", &NavMeshSettings::agentTypeID)
        .Field("agentRadius", &NavMeshSettings::agentRadius)
        .Field("agentHeight", &NavMeshSettings::agentHeight)
        .Field("agentMaxClimb", &NavMeshSettings::agentMaxClimb)
        .Field("agentMaxSlope", &NavMeshSettings::agentMaxSlope)
        .Field("cellSize", &NavMeshSettings::cellSize)
        .Field("cellHeight", &NavMeshSettings::cellHeight)
        .Field("tileSize", &NavMeshSettings::tileSize)
        .Field("waitForBake", &NavMeshSettings::waitForBake);
}

namespace {

// Adds the object's enabled settings to `out`, the first of each agent type; a second one of a
// type is told of and left out.
void AddOwnSettings(SceneObject& o, std::vector<NavMeshSettings*>& out) {
    std::vector<NavMeshSettings*> own;
    o.GetComponents(own);
    for (NavMeshSettings* s : own) {
        if (!s->Enabled()) continue;
        const bool taken = std::any_of(out.begin(), out.end(), [&](const NavMeshSettings* t) {
            return t->agentTypeID == s->agentTypeID;
        });
        if (taken)
            Log::Warn("NavMeshSettings on \"{}\": agent type {} has settings already; ignored",
                      ObjectPath(o), s->agentTypeID);
        else
            out.push_back(s);
    }
}

// The settings on objects that will be active.
void FindSettings(SceneObject& o, std::vector<NavMeshSettings*>& out) {
    if (!o.ActiveSelf()) return;
    AddOwnSettings(o, out);
    for (Transform* child : o.Transform().Children()) FindSettings(child->Object(), out);
}

// The bakes of a loading scene, one per agent type, waited for together.
class LoadBakes : public SceneLoadWork {
  public:
    explicit LoadBakes(std::vector<std::unique_ptr<SceneLoadWork>> works)
        : works_(std::move(works)) {}
    float Progress() const override {
        float sum = 0;
        for (const auto& w : works_) sum += w->Progress();
        return sum / float(works_.size());
    }
    bool IsDone() const override {
        return std::all_of(works_.begin(), works_.end(), [](const auto& w) { return w->IsDone(); });
    }
    void Finish() override {
        for (const auto& w : works_) w->Finish();
    }

  private:
    std::vector<std::unique_ptr<SceneLoadWork>> works_;
};

}  // namespace

std::unique_ptr<SceneLoadWork> NavMeshSettings::BakeOnLoad(World& world,
                                                           const std::vector<SceneObject*>& roots) {
    std::vector<NavMeshSettings*> all;
    for (SceneObject* root : roots) FindSettings(*root, all);
    if (all.empty()) return nullptr;
    auto geometry = std::make_shared<const NavGeometry>(GatherLoadedGeometry(roots));
    // A scene whose ground is made as it wakes (the generated city) has nothing to bake yet:
    // its settings bake at Start, once the generator has built it.
    if (geometry->TriangleCount() == 0) return nullptr;
    std::vector<std::unique_ptr<SceneLoadWork>> works;
    for (NavMeshSettings* s : all) {
        s->baked_ = true;
        works.push_back(
            NavMesh::Of(world, s->agentTypeID).BakeForLoad(geometry, s->Params(), &s->Object()));
    }
    if (works.size() == 1) return std::move(works.front());
    return std::make_unique<LoadBakes>(std::move(works));
}

NavBakeParams NavMeshSettings::Params() const {
    NavBakeParams p;
    p.agentTypeID = agentTypeID;
    p.agentRadius = agentRadius;
    p.agentHeight = agentHeight;
    p.agentMaxClimb = agentMaxClimb;
    p.agentMaxSlope = agentMaxSlope;
    p.cellSize = cellSize;
    p.cellHeight = cellHeight;
    p.tileSize = tileSize;
    return p;
}

void NavMeshSettings::Start() {
    if (baked_) return;
    // The settings on this object bake together from one gathering of the scene.
    std::vector<NavMeshSettings*> group, all;
    AddOwnSettings(Object(), group);
    Object().GetComponents(all);
    for (NavMeshSettings* s : all) s->baked_ = s->baked_ || s->Enabled();  // no Start of theirs
    const auto geometry = std::make_shared<const NavGeometry>(GatherStaticGeometry(GetWorld()));
    for (NavMeshSettings* s : group)
        NavMesh::Of(GetWorld(), s->agentTypeID).Bake(geometry, s->Params(), &Object());
    for (NavMeshSettings* s : group)
        if (s->waitForBake) NavMesh::Of(GetWorld(), s->agentTypeID).WaitForBake();
}

}  // namespace engine
