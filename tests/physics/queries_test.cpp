/*
 * Checks the physics world's ray, sphere-cast and overlap queries against three boxes in a row
 * along +Z. Each box has its own layer and one is a trigger, so a layer mask or trigger setting
 * alone decides which box is found. Expected distances come from the box faces, which lie half a
 * metre before and behind the centres. The last test covers the mask helpers with layer numbers
 * they can't represent.
 */
#include "tests/physics/physics_fixture.h"

namespace physicstest {
namespace {

using engine::QueryTriggers;
using engine::LayerMask::AllExcept;
using engine::LayerMask::kEverything;
using engine::LayerMask::Only;

// Along +Z: a trigger at z 3 (layer 2), a wall at z 6 (layer 1), a wall at z 9 (layer 0).
class QueriesTest : public PhysicsTest {
  protected:
    // The boxes are created from far to near, so results in creation order would fail the sorting
    // test.
    QueriesTest() {
        Box("Wall9", {0, 0, 9}, {4, 4, 1}, 0);
        Box("Wall6", {0, 0, 6}, {4, 4, 1}, 1);
        engine::BoxCollider* t = Box("Trigger3", {0, 0, 3}, {4, 4, 1}, 2);
        t->SetTrigger(true);
    }
};

TEST_F(QueriesTest, RaycastHonoursMasksTriggersAndDistance) {
    struct Case {
        uint32_t mask;
        QueryTriggers triggers;
        float maxDistance;
        const char* expected;  // nullptr: no hit
    };
    // From the origin the front faces are at 2.5, 5.5 and 8.5 m. A limit of 5 therefore stops
    // short of Wall6, while 8.6 just reaches Wall9.
    const Case cases[] = {
        {kEverything, QueryTriggers::Collide, engine::kInfiniteDistance, "Trigger3"},
        {kEverything, QueryTriggers::Ignore, engine::kInfiniteDistance, "Wall6"},
        {Only(0), QueryTriggers::Collide, engine::kInfiniteDistance, "Wall9"},
        {AllExcept(2), QueryTriggers::Collide, engine::kInfiniteDistance, "Wall6"},
        {AllExcept(1), QueryTriggers::Ignore, engine::kInfiniteDistance, "Wall9"},
        {Only(2), QueryTriggers::Ignore, engine::kInfiniteDistance, nullptr},
        {kEverything, QueryTriggers::Ignore, 5.0f, nullptr},
        {Only(0), QueryTriggers::Collide, 8.6f, "Wall9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " max " << c.maxDistance);
        engine::RaycastHit hit;
        // The direction has length 2 on purpose: distances and the limit must still come out in
        // metres, not in multiples of the direction.
        const bool any =
            physics().Raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(any, c.expected != nullptr);
        if (!any) continue;
        EXPECT_EQ(hit.object->Name(), c.expected);
        EXPECT_NEAR(hit.distance, hit.object->Transform().Position().z - 0.5f, 1e-3f);
        // The ray starts at z = 0 and runs along the axis, so the hit's z equals the distance
        // travelled.
        EXPECT_NEAR(hit.point.z, hit.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
        EXPECT_EQ(hit.collider, hit.object->GetComponent<engine::Collider>());
    }
}

TEST_F(QueriesTest, RaycastAllSortsByDistance) {
    std::vector<engine::RaycastHit> hits;
    ASSERT_EQ(physics().RaycastAll({0, 0, -2}, {0, 0, 1}, hits), 3u);
    EXPECT_EQ(hits[0].object->Name(), "Trigger3");
    EXPECT_EQ(hits[1].object->Name(), "Wall6");
    EXPECT_EQ(hits[2].object->Name(), "Wall9");
    // The same vector is passed again, and the returned count covers this call only: 2, not 3 + 2.
    EXPECT_EQ(
        physics().RaycastAll({0, 0, -2}, {0, 0, 1}, hits, 20, kEverything, QueryTriggers::Ignore),
        2u);
    EXPECT_EQ(physics().RaycastAll({0, 0, -2}, {0, 0, 0}, hits), 0u) << "no direction, no hit";
}

TEST_F(QueriesTest, SphereCastAndOverlapSphere) {
    engine::RaycastHit hit;
    // A ball of 1 m passing beside the walls' edge (x = 2) still grazes them.
    ASSERT_TRUE(physics().SphereCast({2.8f, 0, 0}, 1, {0, 0, 1}, hit, engine::kInfiniteDistance,
                                     kEverything, QueryTriggers::Ignore));
    // The ball's centre is 0.8 m from the edge at x = 2, less than its radius of 1. The thin ray
    // on the same line misses.
    EXPECT_EQ(hit.object->Name(), "Wall6");
    EXPECT_FALSE(physics().Raycast({2.8f, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(physics().SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object->Name(), "Trigger3");
    // The distance is the travel of the ball's centre: the face at 2.5 minus the radius 0.5.
    EXPECT_NEAR(hit.distance, 2.0f, 0.05f);

    std::vector<engine::Collider*> found;
    // At z 4.5 the trigger's back face (3.5) and the wall's front face (5.5) are both 1 m away:
    // radius 1.2 touches both, radius 0.2 neither.
    EXPECT_EQ(physics().OverlapSphere({0, 0, 4.5f}, 1.2f, found), 2u);
    EXPECT_EQ(
        physics().OverlapSphere({0, 0, 4.5f}, 1.2f, found, kEverything, QueryTriggers::Ignore), 1u);
    EXPECT_EQ(found[0]->Object().Name(), "Wall6");
    EXPECT_EQ(physics().OverlapSphere({0, 0, 4.5f}, 1.2f, found, AllExcept(1)), 1u);
    EXPECT_EQ(found[0]->Object().Name(), "Trigger3");
    EXPECT_EQ(physics().OverlapSphere({0, 0, 4.5f}, 0.2f, found), 0u);
}

TEST_F(QueriesTest, LayersOutsideTheRangeGiveAClearLine) {
    engine::LogCapture log;
    // A bad layer adds nothing to Only and removes nothing from AllExcept. Both need the range
    // check, since shifting a 32-bit value by 32 or by -1 is undefined in C++.
    EXPECT_EQ(Only(32), 0u);
    EXPECT_EQ(AllExcept(-1), kEverything);
    EXPECT_TRUE(log.Contains("layer 32 is outside 0-31"));
    EXPECT_TRUE(log.Contains("layer -1 is outside 0-31"));
}

}  // namespace
}  // namespace physicstest
