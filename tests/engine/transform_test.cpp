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

}  // namespace
}  // namespace enginetest
