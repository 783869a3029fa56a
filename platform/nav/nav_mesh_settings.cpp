#include "platform/nav/nav_mesh_settings.h"

#include "platform/nav/nav_mesh.h"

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

void NavMeshSettings::Start() {
    NavBakeParams p;
    p.agentRadius = agentRadius;
    p.agentHeight = agentHeight;
    p.agentMaxClimb = agentMaxClimb;
    p.agentMaxSlope = agentMaxSlope;
    p.cellSize = cellSize;
    p.cellHeight = cellHeight;
    p.tileSize = tileSize;
    NavMesh& nav = NavMesh::Of(GetWorld());
    nav.BakeScene(p, &Object());
    if (waitForBake) nav.WaitForBake();
}

}  // namespace engine
