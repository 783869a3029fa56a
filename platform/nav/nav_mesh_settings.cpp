#include "platform/nav/nav_mesh_settings.h"

#include "platform/engine/scene_object.h"
#include "platform/nav/nav_mesh.h"

#include <utility>

namespace engine {

void NavMeshSettings::Describe(TypeBuilder<NavMeshSettings>& t) {
    t.Name("NavMeshSettings")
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

// The first enabled settings on an object that will be active.
NavMeshSettings* FindSettings(SceneObject& o) {
    if (!o.ActiveSelf()) return nullptr;
    if (auto* s = o.GetComponent<NavMeshSettings>(); s && s->Enabled()) return s;
    for (Transform* child : o.Transform().Children())
        if (NavMeshSettings* s = FindSettings(child->Object())) return s;
    return nullptr;
}

}  // namespace

std::unique_ptr<SceneLoadWork> NavMeshSettings::BakeOnLoad(World& world,
                                                           const std::vector<SceneObject*>& roots) {
    NavMeshSettings* settings = nullptr;
    for (SceneObject* root : roots)
        if ((settings = FindSettings(*root))) break;
    if (!settings) return nullptr;
    NavGeometry geometry = GatherLoadedGeometry(roots);
    // A scene whose ground is made as it wakes (the generated city) has nothing to bake yet:
    // its settings bake at Start, once the generator has built it.
    if (geometry.TriangleCount() == 0) return nullptr;
    settings->bakedOnLoad_ = true;
    return NavMesh::Of(world).BakeForLoad(std::move(geometry), settings->Params(),
                                          &settings->Object());
}

NavBakeParams NavMeshSettings::Params() const {
    NavBakeParams p;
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
    if (bakedOnLoad_) return;
    NavMesh& nav = NavMesh::Of(GetWorld());
    nav.BakeScene(Params(), &Object());
    if (waitForBake) nav.WaitForBake();
}

}  // namespace engine
