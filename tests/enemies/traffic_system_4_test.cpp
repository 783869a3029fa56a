#include "enemies/traffic_system_4.h"

#include <gtest/gtest.h>

#include "platform/render/components/camera.h"
#include "tests/enemies/spawner_fixture.h"

namespace spawnertest {
namespace {

// The hero at the origin with a camera looking along +x; road points at 10 ahead (seen),
// 20 behind and 30 to the side (both unseen), listed in that order below "Roads", which
// carries a marker of its own.
class TrafficSystem4Test : public SpawnerTestBase {
  protected:
    TrafficSystem4Test() {
        eye = world().CreateObject("Eye");
        eye->Transform().SetEulerAngles({0, 90, 0});
        eye->AddComponent<engine::Camera>()->farClipPlane = 100.0f;
        roads = world().CreateObject("Roads");
        roads->AddComponent<RoadPoint>();
        near = AddRoadPoint(roads, {10, 0, 0}, true);
        behind = AddRoadPoint(roads, {-20, 0, 0}, true);
        side = AddRoadPoint(roads, {0, 0, -30}, true);
        chooser = world().CreateObject("TrafficSystem_4")->AddComponent<TrafficSystem_4>();
        chooser->bornTraffic = roads;
    }

    engine::SceneObject* eye = nullptr;
    engine::SceneObject* roads = nullptr;
    RoadPoint* near = nullptr;
    RoadPoint* behind = nullptr;
    RoadPoint* side = nullptr;
    TrafficSystem_4* chooser = nullptr;
};

TEST_F(TrafficSystem4Test, ChoosesTheNearestPointOutOfSight) {
    Frames(1);
    ASSERT_EQ(chooser->roadList.size(), 3u) << "the parent's own marker is no candidate";
    EXPECT_TRUE(near->isBeLook);
    EXPECT_FALSE(behind->isBeLook);
    EXPECT_FALSE(side->isBeLook);
    Seconds(0.9f);
    EXPECT_FALSE(chooser->outPoint) << "no choice before the first pass";

    Seconds(0.2f);
    EXPECT_EQ(chooser->outPoint.Get(), &behind->Object())
        << "off the seen point at 10 to 20; 30 is farther";

    // Looking away makes the nearest point unseen; listed first, it is kept whatever follows.
    eye->Transform().SetEulerAngles({0, 0, 0});
    side->Transform().SetPosition({0, 0, 30});  // now in view, and still farther
    Seconds(0.6f);
    EXPECT_FALSE(near->isBeLook);
    EXPECT_TRUE(side->isBeLook);
    EXPECT_EQ(chooser->outPoint.Get(), &near->Object());
}

TEST_F(TrafficSystem4Test, AGoneRoadPointIsSkipped) {
    Seconds(1.1f);
    world().Destroy(&behind->Object());
    Seconds(0.6f);
    // The seen point at 10 is left for the next candidate, the side point at 30.
    EXPECT_EQ(chooser->outPoint.Get(), &side->Object());
}

}  // namespace
}  // namespace spawnertest
