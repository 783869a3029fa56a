#include <gtest/gtest.h>

#include "enemies/road_point.h"
#include "platform/nav/nav_mesh.h"
#include "tests/modes/city_fixture.h"

namespace {

using citytest::CityTest;

// The navmesh baked from the city's static colliders joins every road point: the crossings
// where enemies enter, the traffic lanes, the pavement loops and the road groups' patrols.
TEST_F(CityTest, EveryRoadPointIsReachableOnTheNavmesh) {
    const std::filesystem::path previousData = engine::DataDir();
    engine::SetDataDir(Root() / "data");  // the bake's cache goes with the test
    CityGenerator& g = MakeCity("Downtown");
    engine::NavBakeParams params;  // a soldier, on coarser voxels than the game's to stay quick
    params.agentRadius = 0.4f;
    params.agentHeight = 1.8f;
    params.cellSize = 0.4f;
    params.cellHeight = 0.1f;
    engine::NavMesh& nav = engine::NavMesh::Of(world());
    nav.BakeScene(params);
    nav.WaitForBake();
    ASSERT_TRUE(nav.IsReady());

    std::vector<RoadPoint*> points;
    g.Object().GetComponentsInChildren<RoadPoint>(points);
    ASSERT_GT(points.size(), 100u);
    // From the crossing nearest the middle, so no path is longer than half the city.
    glm::vec3 middle = g.Layout().entryPoints.front();
    for (const glm::vec3& e : g.Layout().entryPoints)
        if (glm::length(e) < glm::length(middle)) middle = e;
    glm::vec3 start;
    ASSERT_TRUE(nav.SamplePosition(middle, start, 1.0f));
    std::vector<glm::vec3> corners;
    int unreachable = 0;
    for (RoadPoint* p : points) {
        if (p->Object().Name() == "BornTraffic") continue;  // the holder, not a point
        const glm::vec3 at = p->Transform().Position();
        glm::vec3 onMesh;
        const bool near = nav.SamplePosition(at, onMesh, 1.0f);
        const bool joined = near && nav.CalculatePath(start, onMesh, corners) &&
                            glm::distance(corners.back(), onMesh) < 0.5f;
        if (!joined) {
            ++unreachable;
            ADD_FAILURE() << engine::ObjectPath(p->Object()) << " at " << at.x << ", " << at.z
                          << (near ? " is cut off" : " is off the navmesh");
        }
    }
    EXPECT_EQ(unreachable, 0);
    // No path leads into a building, collapsible ones included. (Recast bakes the inside of a
    // box as a floor of its own, walled off from the street.)
    for (const city::Building& b : g.Layout().buildings) {
        const glm::vec2 c = b.footprint.Center();
        glm::vec3 inside;
        if (!nav.SamplePosition({c.x, 0.2f, c.y}, inside, 1.0f)) continue;
        const bool entered = nav.CalculatePath(start, inside, corners) &&
                             glm::distance(corners.back(), inside) < 0.5f;
        EXPECT_FALSE(entered) << b.name << " (" << b.tag << ") can be walked into";
    }
    world().Shutdown();
    engine::SetDataDir(previousData);
}

}  // namespace
