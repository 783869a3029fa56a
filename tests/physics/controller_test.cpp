/*
 * Walks a character controller over floors, walls, steps, ramps and triggers, and checks where it
 * ends up and which collision flags it reports. The fixture puts a hero just above the ground, and
 * Walk then alternates a world step with a Move, so flags read afterwards belong to the last Move.
 * Expected heights follow from a capsule whose centre stands 1 m above its feet, plus the skin
 * width, and expected distances from its 0.5 m radius.
 */
#include "tests/physics/physics_fixture.h"

#include <cmath>

namespace physicstest {
namespace {

namespace Flags = engine::CollisionFlags;

class ControllerTest : public PhysicsTest {
  protected:
    ControllerTest() {
        Ground();
        engine::SceneObject* o = world().CreateObject("Hero");
        o->Transform().SetPosition({0, 1.1f, 0});
        cc = o->AddComponent<engine::CharacterController>();
    }

    /// Walks at `velocity` m/s with gravity for `seconds` of 1/50 s frames.
    void Walk(glm::vec3 velocity, float seconds) {
        // Adding 0.5 rounds to the nearest frame; plain truncation would lose one whenever the
        // product came out just below a whole number.
        const int n = int(seconds * 50 + 0.5f);
        for (int i = 0; i < n; ++i) {
            world().Step(0.02f);
            // The downward 5 m/s is constant, 0.1 m a frame, which keeps the capsule pressed to
            // the floor so that it stays grounded while walking.
            cc->Move((velocity + glm::vec3(0, -5, 0)) * 0.02f);
        }
    }

    /// A ramp (a tilted box) rising along +Z from z = 2 at `degrees`.
    void Ramp(float degrees) {
        engine::BoxCollider* ramp = Box("Ramp", {0, 0, 0}, {4, 0.2f, 20});
        const float a = glm::radians(degrees);
        ramp->Transform().SetRotation(glm::angleAxis(-a, glm::vec3(1, 0, 0)));
        // Places the centre half the ramp's length up the slope, so the low end meets the floor at
        // z = 2. At 25 degrees the centre is at about y = 4.1, z = 11.1. The 0.1 m drop sinks the
        // box by half its thickness, leaving no lip to climb.
        ramp->Transform().SetPosition({0, 10 * std::sin(a) - 0.1f, 2 + 10 * std::cos(a)});
    }

    glm::vec3 Pos() const { return cc->Transform().Position(); }
    engine::CharacterController* cc = nullptr;
};

TEST_F(ControllerTest, StandsGroundedOnTheFloor) {
    Walk({0, 0, 0}, 0.5f);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_TRUE(cc->Flags() & Flags::kBelow);
    EXPECT_NEAR(Pos().y, 1.0f + cc->skinWidth, 0.03f);
    // Off the edge of the world it falls and is no longer grounded.
    cc->Transform().SetPosition({100, 5, 0});
    Walk({0, 0, 0}, 0.1f);
    EXPECT_FALSE(cc->IsGrounded());
}

TEST_F(ControllerTest, SlidesAlongAWall) {
    Box("Wall", {0, 1, 3}, {20, 2, 1});
    Walk({1, 0, 4}, 2);  // mostly into the wall, a little along it
    // The wall's near face is at 2.5, so a radius of 0.5 stops the centre at 2.0, although the
    // walk alone would cover 8 m.
    EXPECT_LT(Pos().z, 3 - 0.5f - 0.5f + 0.01f) << "never inside the wall";
    EXPECT_GT(Pos().z, 1.8f);
    EXPECT_GT(Pos().x, 1.5f) << "slid along the wall";
    EXPECT_TRUE(cc->Flags() & Flags::kSides);
    EXPECT_TRUE(cc->IsGrounded());
}

TEST_F(ControllerTest, ClimbsAStepButNotAWall) {
    Box("Step", {0, 0.125f, 4}, {4, 0.25f, 4});
    // Three metres of walking lead onto the step, whose front edge is at z = 2.
    Walk({0, 0, 3}, 1);
    EXPECT_GT(Pos().z, 2.5f);
    EXPECT_NEAR(Pos().y, 1.25f + cc->skinWidth, 0.05f) << "on top of the 0.25 m step";
    Box("Ledge", {0, 0.3f + 0.25f, 6.5f}, {4, 0.6f, 4});  // 0.6 m above the step: too high
    Walk({0, 0, 3}, 2);
    // The ledge begins at z = 4.5, so the centre may not get past 4.0.
    EXPECT_LT(Pos().z, 4.5f - 0.5f);
    EXPECT_TRUE(cc->Flags() & Flags::kSides);
    EXPECT_NEAR(Pos().y, 1.25f + cc->skinWidth, 0.05f);
}

TEST_F(ControllerTest, WalksUpAGentleRampAndNotASteepOne) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{25, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        Ramp(c.degrees);
        // The hero is still where the previous case left it, so each case starts by putting it
        // back and letting it settle.
        cc->Transform().SetPosition({0, 1.1f, 0});
        Walk({0, 0, 0}, 0.1f);
        Walk({0, 0, 4}, 2.5f);
        if (c.climbs) {
            EXPECT_GT(Pos().y, 3.0f);
            EXPECT_TRUE(cc->IsGrounded());
        } else {
            // The step offset may lift the capsule a little onto the foot of the steep ramp, so
            // the limit allows for it.
            EXPECT_LT(Pos().y, 1.0f + cc->stepOffset + 0.2f);
            EXPECT_LT(Pos().z, 2.5f);
        }
        // Ramps share one name and place; the old one has to be gone before the next is built.
        world().Destroy(world().Find("Ramp"));
        world().Step(0.02f);
    }
}

TEST_F(ControllerTest, DisabledNeitherMovesNorCollides) {
    Walk({0, 0, 0}, 0.2f);
    cc->SetEnabled(false);
    const glm::vec3 before = Pos();
    EXPECT_EQ(cc->Move({1, 0, 0}), Flags::kNone);
    EXPECT_EQ(Pos(), before);
    engine::RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object->Name(), "Ground") << "a disabled controller is not in the world";
    cc->SetEnabled(true);
    // Enabling takes effect at once, as no step runs before this ray.
    ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object->Name(), "Hero");
}

TEST_F(ControllerTest, EntersTriggersAndBlocksFallingBodies) {
    engine::BoxCollider* zone = Box("Zone", {0, 1, 3}, {4, 2, 2});
    zone->SetTrigger(true);
    zone->Object().AddComponent<ContactLog>();
    enginetest::TakeCalls();
    Walk({0, 0, 3}, 1.5f);
    EXPECT_GT(Pos().z, 3.5f) << "a trigger does not block";
    // An enter without an exit: the walk ends near z = 4.5, where the capsule's back is only just
    // at the zone's far edge at 4.
    EXPECT_EQ(enginetest::TakeCalls(), std::vector<std::string>{"Zone.TriggerEnter(Hero)"});
    engine::Rigidbody* ball = Ball("Ball", Pos() + glm::vec3(0, 3, 0), 0.3f);
    Walk({0, 0, 0}, 1);
    EXPECT_GT(ball->Transform().Position().y, Pos().y + 0.9f) << "it lands on the capsule";
}

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {

TEST_F(ControllerTest, ATriggerCarriedByTheControllerMeetsScenery) {
    auto* sensor = cc->Object().AddComponent<engine::SphereCollider>();
    sensor->radius = 1.5f;
    sensor->SetTrigger(true);
    cc->Object().AddComponent<ContactLog>();
    Box("Building", {0, 1, 6}, {4, 2, 1});
    enginetest::TakeCalls();
    // The walk ends near z = 4.5. The building starts at 5.5, out of reach of the capsule's 0.5 m
    // radius but within the sensor's 1.5 m, so only the sensor can cause the enter.
    Walk({0, 0, 3}, 1.5f);
    const auto calls = enginetest::TakeCalls();
    // Searches for one call instead of comparing the whole list, because the sensor is big enough
    // to reach the ground as well.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Hero.TriggerEnter(Building)"), calls.end());
}

}  // namespace
}  // namespace physicstest
