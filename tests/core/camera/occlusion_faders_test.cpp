/*
 * Tests two ways of fading scenery that gets in the camera's way: CollisionHandling by a ray
 * between camera and hero, CameraHide by a trigger sphere round the camera. A faded renderer wears
 * a transparent material in place of its own and must get the very same one back afterwards, since
 * others may share it. The world's OccluderFades count shows whether a fade is still held, and
 * BatchLift takes part when a renderer's triangles sit in a merged mesh.
 */
#include <gtest/gtest.h>

#include "core/camera/camera_hide.h"
#include "core/camera/collision_handling.h"
#include "core/camera/occluder_fades.h"
#include "platform/render/batch_lift.h"
#include "platform/render/static_batch.h"
#include "tests/core/camera/camera_fixture.h"

namespace cameratest {
namespace {

constexpr glm::vec4 kRed{0.8f, 0.1f, 0.1f, 1.0f};

// The hero at the origin, the camera 10 units behind it, the ray fader on the camera.
class RayFaderTest : public CameraRigTest {
  protected:
    // The ray runs along z between -10 and 0, so a box at x = 0 with a z in between blocks it.
    // Moving the box to x = 20 clears it, as it reaches only 2 units to each side.
    RayFaderTest() {
        hero().Transform().SetPosition({0, 0, 0});
        camera().Transform().SetPosition({0, 0, -10});
        fader_ = camera().AddComponent<CollisionHandling>();
        fader_->player_Transform = &hero();
    }
    CollisionHandling& fader() { return *fader_; }

  private:
    CollisionHandling* fader_ = nullptr;
};

TEST_F(RayFaderTest, AnOccluderFadesKeepingItsColourAndGetsItsOwnMaterialBack) {
    engine::MeshRenderer* wall = Wall("Wall", {0, 0, -5}, kRed);
    const auto own = wall->SharedMaterial();
    Frames(3);  // hit three frames in a row: stays faded
    ASSERT_EQ(fader().Occluders().size(), 1u);
    const auto& faded = wall->SharedMaterial();
    ASSERT_NE(faded, own);
    // Only the alpha changes, to 0.4; comparing the whole colour catches a fade that loses the
    // red.
    EXPECT_EQ(faded->Color(), glm::vec4(0.8f, 0.1f, 0.1f, 0.4f));
    EXPECT_TRUE(faded->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    EXPECT_TRUE(faded->IsTransparent());
    EXPECT_EQ(own->Color(), kRed);  // shared by others: untouched

    wall->Transform().SetPosition({20, 0, -5});
    Frames(2);
    EXPECT_TRUE(fader().Occluders().empty());
    EXPECT_EQ(wall->SharedMaterial(), own);  // red and opaque, not white
    EXPECT_FALSE(wall->SharedMaterial()->IsTransparent());
}

TEST_F(RayFaderTest, NamedCubesAndPlanesAreNeverFaded) {
    // Both stand on the ray with the same paint and collider as the wall above, so the name alone
    // decides.
    engine::MeshRenderer* cube = Wall("Cube", {0, 0, -4}, kRed);
    engine::MeshRenderer* plane = Wall("Plane", {0, 0, -6}, kRed);
    const auto cubeOwn = cube->SharedMaterial(), planeOwn = plane->SharedMaterial();
    Frames(2);
    EXPECT_TRUE(fader().Occluders().empty());
    EXPECT_EQ(cube->SharedMaterial(), cubeOwn);
    EXPECT_EQ(plane->SharedMaterial(), planeOwn);
}

TEST_F(RayFaderTest, AnOccluderDestroyedSinceLastFrameIsSkipped) {
    engine::MeshRenderer* wall = Wall("Wall", {0, 0, -5}, kRed);
    engine::MeshRenderer* other = Wall("Other", {0, 0, -3}, kRed);
    Frame();
    // The ray has to report both boxes, not stop at the nearer one.
    ASSERT_EQ(fader().Occluders().size(), 2u);
    world().Destroy(&wall->Object());
    Frame();  // the destroy happens at the end of this frame
    Frames(2);
    EXPECT_EQ(fader().Occluders().size(), 1u);
    // The fader's list and the world's fades must both drop the dead wall, or a fade would remain
    // for a renderer that is gone.
    EXPECT_EQ(CameraRig::OccluderFades::Of(world()).Count(), 1u);
    other->Transform().SetPosition({20, 0, 0});
    Frames(2);
    EXPECT_EQ(CameraRig::OccluderFades::Of(world()).Count(), 0u);
}

TEST_F(RayFaderTest, ABatchedOccluderIsLiftedOutOfItsBatchWhileFaded) {
    engine::MeshRenderer* wall = Wall("Wall", {0, 0, -5}, kRed);
    wall->Object().SetStatic(true);
    engine::MeshRenderer* far = Wall("Far", {30, 0, -5}, kRed);
    // One shared material lets both boxes merge into a single batch, which Build confirms by
    // returning 1. The wall goes in first, so its indices fill the first half.
    far->SetSharedMaterial(wall->SharedMaterial());
    far->Object().SetStatic(true);
    engine::StaticBatcher batcher(1000.0f);
    engine::SceneObject* batches = world().CreateObject("Batches");
    ASSERT_EQ(batcher.AddStaticRenderers(wall->Object()), 1);
    batcher.AddStaticRenderers(far->Object());
    ASSERT_EQ(batcher.Build(*batches), 1);
    auto* batch =
        batches->Transform().Children().front()->Object().GetComponent<engine::MeshRenderer>();
    const auto full = batch->SharedMesh();
    // Once merged, the batch draws the wall, so its own renderer stays off until a fade needs it.
    ASSERT_FALSE(wall->Enabled());

    Frame();
    EXPECT_TRUE(wall->Enabled());
    EXPECT_EQ(wall->SharedMaterial()->Color().a, 0.4f);
    // The wall's triangles in the batch are degenerate now; the far box's are not.
    const auto& lifted = batch->SharedMesh()->Indices();
    ASSERT_EQ(lifted.size(), full->Indices().size());
    const size_t half = lifted.size() / 2;
    // Equal indices make triangles without area. The buffer keeps its length, so the far box's
    // half stays at the same offset.
    for (size_t i = 0; i < half; ++i) EXPECT_EQ(lifted[i], lifted[0]);
    EXPECT_TRUE(std::equal(lifted.begin() + half, lifted.end(), full->Indices().begin() + half));

    wall->Transform().SetPosition({0, 50, 0});
    Frame();
    EXPECT_FALSE(wall->Enabled());
    EXPECT_EQ(batch->SharedMesh(), full);
    EXPECT_TRUE(engine::BatchLift::Of(world()).IsBatched(*wall));
}

// A trigger volume round the camera with the volume fader, on a kinematic body.
class VolumeFaderTest : public CameraRigTest {
  protected:
    // Kinematic and without gravity, the body keeps the camera at the origin. The sphere is handed
    // to the physics world after its radius and trigger flag are set, as the fixture does for
    // resized boxes.
    VolumeFaderTest() {
        camera().Transform().SetPosition({0, 0, 0});
        auto* body = camera().AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto* sphere = camera().AddComponent<engine::SphereCollider>();
        sphere->radius = 1.0f;
        sphere->isTrigger = true;
        engine::PhysicsWorld::Of(world()).Add(*sphere);
        camera().AddComponent<CameraHide>();
    }
};

TEST_F(VolumeFaderTest, SceneryInsideFadesOutAndBackInWithItsOwnColour) {
    engine::MeshRenderer* wall = Wall("Wall", {10, 0, 0}, kRed, {1, 1, 1});
    const auto own = wall->SharedMaterial();
    Frames(2);
    wall->Transform().SetPosition({0.5f, 0, 0});
    Frames(3);
    const auto faded = wall->SharedMaterial();
    ASSERT_NE(faded, own);
    EXPECT_TRUE(faded->IsTransparent());
    Frames(30);
    // The fade works on one replacement material: its alpha has run down to 0 here, and the same
    // object is still worn on the way back until the wall's own returns.
    EXPECT_FLOAT_EQ(faded->Color().a, 0.0f);
    EXPECT_EQ(glm::vec3(faded->Color()), glm::vec3(kRed));

    wall->Transform().SetPosition({10, 0, 0});
    Frames(3);
    EXPECT_EQ(wall->SharedMaterial(), faded);  // fading back in
    Frames(30);
    EXPECT_EQ(wall->SharedMaterial(), own);
    EXPECT_EQ(own->Color(), kRed);
}

TEST_F(VolumeFaderTest, TheHeroAndWhatHasNoRendererStayAsTheyAre) {
    engine::MeshRenderer* hero = Wall("HeroBody", {10, 0, 0}, kRed, {1, 1, 1});
    hero->Object().SetTag("Player");
    const auto own = hero->SharedMaterial();
    // This object stays at the origin, inside the sphere from the start. It has a collider but
    // nothing to fade, so it must be passed over without a fade being recorded.
    engine::SceneObject* bare = world().CreateObject("Bare");
    auto* box = bare->AddComponent<engine::BoxCollider>();
    engine::PhysicsWorld::Of(world()).Add(*box);
    Frames(2);
    hero->Transform().SetPosition({0.5f, 0, 0});
    Frames(5);
    EXPECT_EQ(hero->SharedMaterial(), own);
    EXPECT_EQ(CameraRig::OccluderFades::Of(world()).Count(), 0u);
}

}  // namespace
}  // namespace cameratest
