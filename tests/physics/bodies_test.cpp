/*
 * Simulates rigid bodies under gravity, pushes, hand moves and bad input, then compares where they
 * end up with numbers worked out by hand. Each test places objects through the fixture's helpers,
 * changes settings, lets time pass with Seconds or Step, and reads back transforms, velocities,
 * ray hits or the captured log. Gravity is set to zero wherever a push or a placement is to be
 * measured alone. Two positions matter throughout: the Transform's is what the scene shows, the
 * Rigidbody's own is where the simulation has the body, and the blending test relies on the two
 * being allowed to differ.
 */
#include "tests/physics/physics_fixture.h"

#include <cmath>
#include <limits>

namespace physicstest {
namespace {

using engine::ForceMode;
namespace RC = engine::RigidbodyConstraints;

TEST_F(PhysicsTest, GravityPullsBodiesThatUseIt) {
    engine::Rigidbody* falling = Ball("Falling", {0, 100, 0});
    engine::Rigidbody* floating = Ball("Floating", {5, 100, 0});
    floating->useGravity = false;
    Seconds(1);
    // 1 s of free fall: 4.9 m down and 9.81 m/s, give or take the integrator.
    EXPECT_NEAR(falling->Transform().Position().y, 100 - 4.9f, 0.25f);
    EXPECT_NEAR(falling->Velocity().y, -9.81f, 0.05f);
    EXPECT_FLOAT_EQ(floating->Transform().Position().y, 100);
    // The floating ball has gathered no speed so far, so with gravity at zero it must stay exactly
    // at 100 even though it now uses gravity.
    physics().SetGravity({0, 0, 0});
    floating->useGravity = true;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(floating->Transform().Position().y, 100);
}

TEST_F(PhysicsTest, EachConstraintBitFreezesItsAxis) {
    struct Case {
        int bits;
        glm::bvec3 positionFrozen;
        glm::bvec3 rotationFrozen;
    };
    // The first six rows set one bit each, so a swapped axis shows up by itself. The last row
    // passes a combined mask as a plain number and expects every axis but position Y to be held.
    const Case cases[] = {
        {RC::kFreezePositionX, {true, false, false}, {false, false, false}},
        {RC::kFreezePositionY, {false, true, false}, {false, false, false}},
        {RC::kFreezePositionZ, {false, false, true}, {false, false, false}},
        {RC::kFreezeRotationX, {false, false, false}, {true, false, false}},
        {RC::kFreezeRotationY, {false, false, false}, {false, true, false}},
        {RC::kFreezeRotationZ, {false, false, false}, {false, false, true}},
        {122, {true, false, true}, {true, true, true}},
    };
    // Gravity would spoil the Y check: 3 m/s upwards for 0.5 s gives 1.5 m, but falling takes back
    // about 1.2 m, leaving less than the 1 m asked for below.
    physics().SetGravity({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        engine::Rigidbody* body = Ball("Body" + std::to_string(c.bits), {0, 50, 0});
        body->constraints = c.bits;
        Seconds(0.02f);
        // VelocityChange leaves mass out of it: a free axis gets 3 m/s, so 0.5 s moves it about
        // 1.5 m, clear of the 1 m threshold. The spin starts at 2 rad/s and only has to stay above
        // 0.5.
        body->AddForce({3, 3, 3}, ForceMode::VelocityChange);
        body->AddTorque({2, 2, 2}, ForceMode::VelocityChange);
        Seconds(0.5f);
        const glm::vec3 moved = body->Transform().Position() - glm::vec3(0, 50, 0);
        const glm::vec3 spin = body->AngularVelocity();
        for (int axis = 0; axis < 3; ++axis) {
            if (c.positionFrozen[axis])
                EXPECT_NEAR(moved[axis], 0, 1e-4f) << "axis " << axis;
            else
                EXPECT_GT(moved[axis], 1.0f) << "axis " << axis;
            if (c.rotationFrozen[axis])
                EXPECT_NEAR(spin[axis], 0, 1e-4f) << "axis " << axis;
            else
                EXPECT_GT(std::abs(spin[axis]), 0.5f) << "axis " << axis;
        }
        // Every case starts at the same spot, so the old body has to go before the next one is
        // placed inside it.
        world().Destroy(&body->Object());
    }
}

TEST_F(PhysicsTest, ForcesAndImpulsesFollowTheirModes) {
    physics().SetGravity({0, 0, 0});
    engine::Rigidbody* impulse = Ball("Impulse", {0, 0, 0});
    engine::Rigidbody* force = Ball("Force", {10, 0, 0});
    engine::Rigidbody* accel = Ball("Accel", {20, 0, 0});
    engine::Rigidbody* offCentre = Ball("OffCentre", {30, 0, 0});
    // A mass other than 1 tells the modes apart: the same 4 gives 2 as a force or an impulse,
    // where mass divides it, and 4 as an acceleration, where it does not.
    for (auto* b : {impulse, force, accel, offCentre}) b->mass = 2;
    Seconds(0.02f);
    impulse->AddForce({4, 0, 0}, ForceMode::Impulse);  // 4 N s on 2 kg: 2 m/s
    // The push is applied 1 m along X from the centre and points along Z, so it turns the ball
    // about Y as well as moving it. The linear part is the same as for a central push, 4 / 2 = 2
    // m/s.
    offCentre->AddForceAtPosition({0, 0, 4}, {31, 0, 0}, ForceMode::Impulse);
    // A force lasts for one step and has to be given again before each: 50 steps of 0.02 s at 2
    // m/s² add up to 2 m/s, and at 4 m/s² to 4 m/s.
    for (int i = 0; i < 50; ++i) {   // one second of steady push
        force->AddForce({4, 0, 0});  // 2 m/s²
        accel->AddForce({4, 0, 0}, ForceMode::Acceleration);
        world().Step(0.02f);
    }
    EXPECT_NEAR(impulse->Velocity().x, 2, 1e-3f);
    EXPECT_NEAR(force->Velocity().x, 2, 1e-3f);
    EXPECT_NEAR(accel->Velocity().x, 4, 1e-3f);
    EXPECT_NEAR(offCentre->Velocity().z, 2, 1e-3f);
    EXPECT_GT(glm::length(offCentre->AngularVelocity()), 0.5f) << "a push off the centre turns";
}

TEST_F(PhysicsTest, BodiesRestOnGroundAndStack) {
    Ground();
    // Both balls start 0.1 m clear of what they land on: radius 0.5 puts the low one's underside
    // at 0.1 and its top at 1.1, with the high one's underside at 1.2.
    engine::Rigidbody* low = Ball("Low", {0, 0.6f, 0});
    engine::Rigidbody* high = Ball("High", {0, 1.7f, 0});
    Seconds(3);
    EXPECT_NEAR(low->Transform().Position().y, 0.5f, 0.05f);
    // The tolerance is wider here because the sinking at both contacts adds up in the upper ball.
    EXPECT_NEAR(high->Transform().Position().y, 1.5f, 0.08f);
}

TEST_F(PhysicsTest, HandMovedObjectsMoveTheirBodies) {
    engine::BoxCollider* wall = Box("Wall", {0, 0, 10}, {4, 4, 1});
    engine::RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // No step runs between the move and the ray, so the query itself has to pick up the new
    // position. The box is 1 m deep, which puts its near face at 5 - 0.5 = 4.5.
    wall->Transform().SetPosition({0, 0, 5});
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // A parent moved by hand carries its child's collider along, scale included.
    engine::SceneObject* holder = world().CreateObject("Holder");
    wall->Object().Transform().SetParent(&holder->Transform());
    holder->Transform().SetPosition({0, 0, 2});
    holder->Transform().SetLocalScale({1, 1, 3});
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The wall sits at local z = 5, so its centre lands at 2 + 3 * 5 = 17, and the tripled half
    // depth of 1.5 brings the near face to 15.5.
    EXPECT_NEAR(hit.distance, 2 + 15 - 1.5f, 1e-2f);

    // A kinematic body follows its object; a dynamic one is teleported.
    engine::Rigidbody* kin = Ball("Kinematic", {20, 0, 0});
    kin->isKinematic = true;
    physics().Add(*kin);
    // With gravity on, the teleported ball further down would drop about 4 mm in its single step,
    // more than the 1 mm allowed.
    physics().SetGravity({0, 0, 0});
    kin->Transform().SetPosition({20, 3, 0});
    Seconds(0.1f);
    // Reads the Rigidbody's own position, as the Transform would say 3 from the SetPosition call
    // alone.
    EXPECT_NEAR(kin->Position().y, 3, 1e-4f);
    engine::Rigidbody* dyn = Ball("Dynamic", {40, 0, 0});
    Seconds(0.02f);
    dyn->Transform().SetPosition({40, 7, 0});
    Seconds(0.02f);
    EXPECT_NEAR(dyn->Position().y, 7, 1e-3f);
}

TEST_F(PhysicsTest, DisablingTheBodyLeavesAStaticCollider) {
    engine::Rigidbody* body = Ball("Body", {0, 10, 0});
    Seconds(0.2f);
    body->SetEnabled(false);
    // Taken after disabling, so the exact comparison below covers only the time in which the body
    // must not move.
    const float y = body->Transform().Position().y;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(body->Transform().Position().y, y);
    engine::RaycastHit hit;
    EXPECT_TRUE(physics().Raycast({0, 20, 0}, {0, -1, 0}, hit));
    // The first 0.2 s of falling built up about 1.96 m/s. Carrying on from there, the next 0.2 s
    // covers about 0.6 m, well past the 0.2 m asked for.
    body->SetEnabled(true);  // keeps the velocity it had
    Seconds(0.2f);
    EXPECT_LT(body->Transform().Position().y, y - 0.2f);
}

TEST_F(PhysicsTest, BadShapesAreReportedOnceAndLeftOut) {
    engine::LogCapture log;
    engine::BoxCollider* flat = Box("FlatBox", {0, 0, 0}, {1, 0, 1});
    engine::SceneObject* o = world().CreateObject("NoTriangles");
    o->AddComponent<engine::MeshCollider>();
    engine::SceneObject* s = world().CreateObject("NegativeSphere");
    s->AddComponent<engine::SphereCollider>()->radius = -1;
    physics().Add(*s->GetComponent<engine::SphereCollider>());
    // Further steps run over the same bad shapes, and the count of three errors below proves that
    // they do not log again.
    Seconds(0.1f);
    EXPECT_TRUE(log.Contains("BoxCollider on \"FlatBox\": its size must be above zero"));
    EXPECT_TRUE(log.Contains("MeshCollider on \"NoTriangles\": it has no triangles"));
    EXPECT_TRUE(log.Contains("SphereCollider on \"NegativeSphere\": its radius"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_EQ(physics().EntryCount(), 0u);
    // Being refused once is not final: after the size is mended, another Add takes the box in.
    flat->size = {1, 1, 1};
    physics().Add(*flat);
    EXPECT_EQ(physics().EntryCount(), 1u);
}

TEST_F(PhysicsTest, NonFiniteBodyIsPutBackAndReportedOnce) {
    engine::LogCapture log;
    physics().SetGravity({0, 0, 0});
    engine::Rigidbody* body = Ball("Wild", {1, 2, 3});
    Seconds(0.1f);
    for (int i = 0; i < 3; ++i) {
        // Infinity goes in anew each round, so the body has to be recovered three times while the
        // log still holds a single error. Without gravity the last good position is the starting
        // point, which is what the distance check compares with.
        body->SetVelocity({std::numeric_limits<float>::infinity(), 0, 0});
        Seconds(0.04f);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Rigidbody on \"Wild\""));
    const glm::vec3 p = body->Transform().Position();
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_NEAR(glm::distance(p, glm::vec3(1, 2, 3)), 0, 1e-3f);
    EXPECT_TRUE(std::isfinite(body->Velocity().x));
}

TEST_F(PhysicsTest, SpinStaysWithinTheBodysLimitWhileThePushStillThrows) {
    physics().SetGravity({0, 0, 0});
    // A car's death push: some 300 kN for one step, far off its centre.
    const glm::vec3 push = glm::vec3(10, 20, -15) * 10000.0f;
    const glm::vec3 lever(20, -18, 15);
    struct Case {
        float limit;
        bool spinsPastSeven;
    };
    // A limit of 0 is expected to let the spin go past 7 rad/s, so zero does not mean "no spin".
    for (const Case c : {Case{7.0f, false}, Case{0.0f, true}}) {
        SCOPED_TRACE(c.limit);
        engine::BoxCollider* shell = Box("Car", {0, 20, 0}, {2, 1.5f, 4.5f});
        auto* car = shell->Object().AddComponent<engine::Rigidbody>();
        car->mass = 1200;
        car->maxAngularVelocity = c.limit;
        Seconds(0.02f);
        car->AddForceAtPosition(push, car->Transform().Position() + lever);
        Seconds(0.1f);
        EXPECT_EQ(glm::length(car->AngularVelocity()) > 7.01f, c.spinsPastSeven);
        // The push is about 269 kN; over one 0.02 s step on 1200 kg that is roughly 4.5 m/s,
        // whichever spin limit applies.
        EXPECT_NEAR(glm::length(car->Velocity()), glm::length(push) * 0.02f / 1200, 0.05f)
            << "the push still throws it";
        world().Destroy(&car->Object());
        // Lets the destroyed car leave the simulation before the next one is placed in the same
        // spot.
        Seconds(0.02f);
    }
    engine::Rigidbody* ball = Ball("Spun", {0, 5, 0});
    Seconds(0.02f);
    // No limit is set on this ball, so its default has to bring 40 rad/s down to about 7.
    ball->AddTorque({0, 40, 0}, ForceMode::VelocityChange);
    Seconds(0.1f);
    EXPECT_LE(glm::length(ball->AngularVelocity()), 7.01f) << "a spin given at once is cut too";
}

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {

TEST_F(PhysicsTest, BodiesAreShownBlendedBetweenSteps) {
    physics().SetGravity({0, 0, 0});
    engine::Rigidbody* body = Ball("Blended", {0, 0, 0});
    engine::Rigidbody* plain = Ball("Plain", {5, 0, 0});
    // Serves as the counterpart: with interpolation off, the shown position must equal the
    // simulated one.
    plain->interpolate = false;
    world().Step(0.02f);
    body->SetVelocity({1, 0, 0});
    plain->SetVelocity({1, 0, 0});
    world().Step(0.02f);  // one step: the body is at 0.02
    // Frames of 1/200 s: a quarter step each; the blend moves smoothly in between.
    float last = body->Transform().Position().x;
    // Eight frames make 0.04 s, two whole steps, so the blend is also watched across a step
    // boundary. At 1 m/s a frame should show about 0.005 m; the 0.0075 limit lies between that and
    // the 0.02 m of a full step.
    for (int i = 0; i < 8; ++i) {
        world().Step(0.005f);
        const float x = body->Transform().Position().x;
        EXPECT_GT(x, last - 1e-6f);
        EXPECT_LT(x - last, 0.0075f) << "never a whole step at once";
        last = x;
    }
    EXPECT_NEAR(plain->Transform().Position().x - 5, plain->Position().x - 5, 1e-5f);
    // Moved by hand between steps: the hand wins over the blend.
    body->Transform().SetPosition({0, 3, 0});
    world().Step(0.005f);
    EXPECT_NEAR(body->Transform().Position().y, 3, 1e-5f);
    // A full step follows so that the hand-set height is checked in the simulated body too, not
    // just in what is shown.
    world().Step(0.02f);
    EXPECT_NEAR(body->Position().y, 3, 1e-4f);
}

}  // namespace
}  // namespace physicstest
