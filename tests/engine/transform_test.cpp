// Transforms: Euler angles, parents, world and local space, lookups by path.
#include "tests/engine/engine_fixture.h"

namespace enginetest {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, EulerAnglesRoundTripAndTurnAsExpected) {
    for (const glm::vec3& e : {glm::vec3(0, 90, 0), glm::vec3(30, 45, 60), glm::vec3(350, 10, 200),
                               glm::vec3(0, 0, 0)}) {
        ExpectNear(engine::QuatToEuler(engine::EulerToQuat(e)), e);
    }
    // +90 about Y turns forward (+Z) to the right (+X).
    ExpectNear(engine::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // Positive X pitches forward down; X is applied before Y, and Z before X.
    ExpectNear(engine::EulerToQuat({90, 90, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    ExpectNear(engine::EulerToQuat({90, 0, 90}) * glm::vec3(1, 0, 0), {0, 0, 1});
}

TEST_F(TransformTest, ChildFollowsItsParent) {
    engine::SceneObject* parent = world().CreateObject("P");
    engine::SceneObject* child = world().CreateObject("C");
    parent->Transform().SetPosition({10, 0, 0});
    parent->Transform().SetEulerAngles({0, 90, 0});
    parent->Transform().SetLocalScale({2, 2, 2});
    child->Transform().SetParent(&parent->Transform(), false);
    child->Transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child->Transform().Position(), {12, 0, 0});
    ExpectNear(child->Transform().Forward(), {1, 0, 0});
    ExpectNear(parent->Transform().InverseTransformPoint(child->Transform().Position()), {0, 0, 1});
    parent->Transform().SetPosition({0, 0, 0});  // children move with it
    ExpectNear(child->Transform().Position(), {2, 0, 0});

    child->Transform().SetParent(nullptr, true);  // keeps the world pose
    ExpectNear(child->Transform().Position(), {2, 0, 0});
    ExpectNear(child->Transform().LocalScale(), {2, 2, 2});
    ExpectNear(child->Transform().EulerAngles(), {0, 90, 0});
    child->Transform().SetParent(&parent->Transform(), true);
    ExpectNear(child->Transform().LocalPosition(), {0, 0, 1});
    EXPECT_EQ(parent->Transform().ChildCount(), 1u);
    parent->Transform().SetParent(&child->Transform());  // a cycle is refused
    EXPECT_EQ(parent->Transform().Parent(), nullptr);
}

TEST_F(TransformTest, LookAtAndMoves) {
    engine::Transform& t = world().CreateObject("T")->Transform();
    t.SetPosition({1, 0, 1});
    t.LookAt(glm::vec3(1, 0, 5));
    ExpectNear(t.Forward(), {0, 0, 1});
    t.LookAt(glm::vec3(-3, 0, 1));
    ExpectNear(t.Forward(), {-1, 0, 0});
    ExpectNear(t.Up(), {0, 1, 0});
    t.Translate({0, 0, 2});  // along its own forward
    ExpectNear(t.Position(), {-1, 0, 1});
    t.RotateAround({0, 0, 0}, {0, 1, 0}, 180);
    ExpectNear(t.Position(), {1, 0, -1});
}

TEST_F(TransformTest, FindByPathAndSiblingOrder) {
    engine::SceneObject* canvas = world().CreateObject("Canvas");
    engine::SceneObject* hp = world().CreateObject("HpFile");
    engine::SceneObject* fill = world().CreateObject("Fill");
    engine::SceneObject* other = world().CreateObject("Other");
    hp->Transform().SetParent(&canvas->Transform());
    other->Transform().SetParent(&canvas->Transform());
    fill->Transform().SetParent(&hp->Transform());
    EXPECT_EQ(canvas->FindChild("HpFile/Fill"), fill);
    EXPECT_EQ(canvas->FindChild("HpFile/Nope"), nullptr);
    EXPECT_EQ(world().Find("Canvas/HpFile/Fill"), fill);
    EXPECT_EQ(world().Find("Fill"), fill);
    other->Transform().SetAsFirstSibling();
    EXPECT_EQ(canvas->Transform().Child(0), &other->Transform());
    EXPECT_EQ(hp->Transform().SiblingIndex(), 1u);
    hp->SetActive(false);
    EXPECT_EQ(world().Find("Fill"), nullptr);           // lookups by name see active objects only
    EXPECT_EQ(canvas->FindChild("HpFile/Fill"), fill);  // child paths see them all
}

// What physics does: keep the version after writing a pose, and see a later hand move.
TEST_F(TransformTest, PoseVersionGrowsOnEveryWorldChangeAndReadingKeepsIt) {
    engine::SceneObject* car = world().CreateObject("Car");
    engine::SceneObject* body = world().CreateObject("Body");
    engine::SceneObject* wheel = world().CreateObject("Wheel");
    engine::SceneObject* truck = world().CreateObject("Truck");
    body->Transform().SetParent(&car->Transform());
    wheel->Transform().SetParent(&body->Transform());
    engine::Transform& w = wheel->Transform();

    uint64_t seen = w.PoseVersion();
    auto moved = [&] {
        (void)w.Position();  // the matrix cache is cleared by reading; the version is not
        const uint64_t now = w.PoseVersion();
        const bool changed = now != seen;
        EXPECT_GE(now, seen);
        seen = now;
        return changed;
    };
    EXPECT_FALSE(moved());
    w.SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(moved());
    EXPECT_FALSE(moved());
    car->Transform().SetPosition({0, 0, 5});  // the grandparent
    EXPECT_TRUE(moved());
    car->Transform().SetPosition({0, 0, 6});  // again, with the matrices still dirty
    EXPECT_TRUE(moved());
    body->Transform().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(moved());
    w.SetParent(&truck->Transform(), false);
    EXPECT_TRUE(moved());
    body->Transform().SetLocalPosition({3, 0, 0});  // the old parent no longer counts
    EXPECT_FALSE(moved());
    truck->Transform().SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(moved());
    truck->Transform().SetSiblingIndex(0);  // order is no pose
    EXPECT_FALSE(moved());
    EXPECT_TRUE(truck->Transform().PoseVersion() <= w.PoseVersion());
}

TEST_F(TransformTest, FixedInterpolationIsTheShareOfTheNextStep) {
    const engine::Clock& clock = world().GetClock();
    EXPECT_EQ(clock.FixedInterpolation(), 0.0f);
    const struct {
        float dt;
        float expected;  // after this frame
    } frames[] = {
        {0.005f, 0.25f}, {0.010f, 0.75f}, {0.005f, 0.0f},  // exactly one step
        {0.03f, 0.5f},   {0.01f, 0.0f},                    // 1.5 steps, then the rest
    };
    for (const auto& f : frames) {
        world().Step(f.dt);
        EXPECT_NEAR(clock.FixedInterpolation(), f.expected, 1e-4f) << "after a frame of " << f.dt;
        EXPECT_NEAR(engine::Time::FixedInterpolation(), clock.FixedInterpolation(), 0.0f);
        EXPECT_GE(clock.FixedInterpolation(), 0.0f);
        EXPECT_LT(clock.FixedInterpolation(), 1.0f);
    }
    for (int i = 0; i < 60; ++i) {  // 1/60 s frames never reach a full step
        Frames();
        EXPECT_LT(clock.FixedInterpolation(), 1.0f);
    }
    engine::Time::SetTimeScale(0);  // frozen time keeps the blend where it was
    const float frozen = clock.FixedInterpolation();
    Frames(3);
    EXPECT_EQ(clock.FixedInterpolation(), frozen);
}

}  // namespace
}  // namespace enginetest
