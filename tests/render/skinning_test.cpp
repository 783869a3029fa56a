/*
 * Follows skinning from bone matrices to pixels. The CPU blend is checked against plain matrix
 * sums, then the OpenGL back end against those same sums, and then a humanoid model is built, bent
 * and copied as objects in a world. The world tests name the model while its object is inactive
 * and then activate it, because the model loads as the object wakes. The last two tests check that
 * shader variants are built before a frame is drawn: when the back end arrives, when a renderer
 * joins and when a template loads.
 */
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/human_bone.h"
#include "platform/engine/engine.h"
#include "platform/render/components/bone_swing.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/model_instance.h"
#include "platform/render/components/skinned_mesh_renderer.h"
#include "platform/render/register_render_components.h"
#include "platform/render/render_log.h"
#include "platform/render/render_service.h"
#include "tests/engine/engine_fixture.h"
#include "tests/render/gl_fixture.h"

namespace engine {
namespace {

// Two bones that move, turn and scale differently, and a vertex split between them.
struct TwoBones {
    glm::mat4 a = glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    // Applied from right to left: scale by 2, turn 90 degrees about z, then raise by 0.8. The
    // point (0.1, 0.2, 0.3) becomes (0.2, 0.4, 0.6), then (-0.4, 0.2, 0.6), then (-0.4, 1.0, 0.6).
    glm::mat4 b = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.8f, 0)),
                                         glm::radians(90.0f), glm::vec3(0, 0, 1)),
                             glm::vec3(2.0f));
    // The bind matrix is applied before the bone's own, taking a mesh point into the bone's space.
    // With the bone a, (0.1, 0.2, 0.3) goes to (0.1, -0.3, 0.3) and then to (1.1, -0.3, 0.3).
    glm::mat4 bindA = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -0.5f, 0.0f));
    glm::mat4 bindB = glm::mat4(1.0f);
    // The weights add up to 1. The two spare slots name bone 0 again but weigh nothing, so they do
    // not count it twice.
    SkinWeights weights{{0, 1, 0, 0}, {0.5f, 0.5f, 0.0f, 0.0f}};

    std::vector<PaletteMatrix> Palette() const {
        return {MakePaletteMatrix(a, bindA), MakePaletteMatrix(b, bindB)};
    }
    // Works with full 4x4 matrices and uses neither MakePaletteMatrix nor SkinPoint, so an error
    // in either shows up as a difference. For (0.1, 0.2, 0.3) the two halves average to (0.35,
    // 0.35, 0.45).
    glm::vec3 Expected(glm::vec3 p) const {
        const glm::vec4 h(p, 1.0f);
        return glm::vec3(0.5f * (a * bindA * h) + 0.5f * (b * bindB * h));
    }
};

TEST(Skinning, CpuReferenceBlendsTheBoneMatrices) {
    const TwoBones bones;
    const glm::vec3 p(0.1f, 0.2f, 0.3f);
    const glm::vec3 got = SkinPoint(bones.Palette(), bones.weights, p);
    const glm::vec3 want = bones.Expected(p);
    EXPECT_NEAR(glm::distance(got, want), 0.0f, 1e-5f) << got.x << " " << got.y << " " << got.z;
}

class GlSkinning : public test::GlFixture {};

// A small quad whose corners all follow the two bones lands where the CPU reference puts its
// centre; its palette sits after 400 other bones, so the palette texture's rows and the
// instance's first-bone slot are both exercised.
TEST_F(GlSkinning, GpuPutsAVertexWhereTheCpuReferenceDoes) {
    const TwoBones bones;
    const float s = 0.04f;
    std::vector<Vertex> vertices = {{{-s, -s, 0}, {0, 0, -1}, {0, 0}},
                                    {{s, -s, 0}, {0, 0, -1}, {1, 0}},
                                    {{s, s, 0}, {0, 0, -1}, {1, 1}},
                                    {{-s, s, 0}, {0, 0, -1}, {0, 1}}};
    Mesh quad("quad", vertices, {0, 1, 2, 0, 2, 3});
    // Equal weights on the four corners move the quad as one piece, so its centre lands where the
    // blend sends the origin: halfway between (1, -0.5, 0) and (0, 0.8, 0), which is (0.5, 0.15,
    // 0).
    quad.SetSkin(std::vector<SkinWeights>(4, bones.weights));
    Material white("white", "Unlit");
    // With culling off, the result does not depend on which way the quad faces the camera.
    white.SetCull(CullMode::Off);

    RenderView view;
    view.view = LookAt({0, 0, -5}, {0, 0, 0});
    view.view.clearColor = {0, 0, 0, 1};
    // The filler bones are identities, so a draw that ignored the first-bone index would leave the
    // quad at its rest place, where the last check looks for it.
    view.palettes.assign(400, MakePaletteMatrix(glm::mat4(1.0f), glm::mat4(1.0f)));
    DrawItem item;
    item.mesh = &quad;
    item.material = &white;
    // Must be read before the two bones are appended: it is the index of the first of them, 400,
    // and would be 402 afterwards.
    item.palette = int32_t(view.palettes.size());
    // Set by hand, as no renderer computes it here. It has to enclose the posed quad and not just
    // its rest position.
    item.worldBounds = {glm::vec3(-5), glm::vec3(5)};
    for (const PaletteMatrix& m : bones.Palette()) view.palettes.push_back(m);
    view.items.push_back(item);
    const Image image = Render(view);

    // Projects a world point to a pixel: dividing by w gives -1 to 1, which is then mapped to 0 to
    // 1 and scaled by the image size. The centre of the view therefore falls on pixel (kWidth / 2,
    // kHeight / 2).
    auto pixelOf = [&](glm::vec3 world) {
        const glm::vec4 clip = view.view.projection * view.view.view * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return glm::ivec2((ndc * 0.5f + 0.5f) * glm::vec2(kWidth, kHeight));
    };
    const glm::ivec2 skinned = pixelOf(bones.Expected(glm::vec3(0.0f)));
    // Keeps the point more than two pixels from each edge, so the pixel read below is inside the
    // image.
    ASSERT_TRUE(skinned.x > 2 && skinned.x < kWidth - 2 && skinned.y > 2 &&
                skinned.y < kHeight - 2);
    EXPECT_EQ(test::PixelAt(image, skinned.x, skinned.y), glm::ivec4(255, 255, 255, 255))
        << "the skinned vertex is drawn at " << skinned.x << ", " << skinned.y;
    // The posed quad cannot cover this point: its centre moves by about 0.52, while its corners
    // reach only about 0.06 from that centre.
    const glm::ivec2 rest = pixelOf(glm::vec3(0.0f));
    EXPECT_EQ(test::PixelAt(image, rest.x, rest.y), glm::ivec4(0, 0, 0, 255))
        << "and not where it rests";
}

// The generated humanoid in a world: the rig's named objects, a skinned renderer bound to
// them, and a bent elbow that moves the hand's vertices with it.
class HumanoidModel : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterRenderComponents(world_.GetRegistry());
        root_ = world_.CreateObject("Soldier");
        root_->SetActive(false);  // wakes once the model is named
        instance_ = root_->AddComponent<ModelInstance>();
        instance_->model.SetName("models/Soldier.gltf");
        root_->SetActive(true);
        ASSERT_TRUE(instance_->Loaded());
    }
    void TearDown() override { world_.Shutdown(); }

    World world_;
    SceneObject* root_ = nullptr;
    ModelInstance* instance_ = nullptr;
};

TEST_F(HumanoidModel, BuildsTheRigAsNamedObjectsWithASkinnedBody) {
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const std::string_view name = HumanBoneName(HumanBone(i));
        SceneObject* bone = FindDescendant(*root_, name);
        ASSERT_TRUE(bone) << name;
        // A bone without a parent in the table skips this check; for the others the object tree
        // must mirror the table.
        if (const auto parent = HumanBoneParent(HumanBone(i))) {
            EXPECT_EQ(bone->Parent()->Name(), HumanBoneName(*parent)) << name;
        }
        EXPECT_EQ(HumanBoneFromName(name), HumanBone(i));
    }
    EXPECT_FALSE(HumanBoneFromName("Tail"));
    SceneObject* socket = FindDescendant(*root_, kWeaponSocketName);
    ASSERT_TRUE(socket);
    EXPECT_EQ(socket->Parent()->Name(), "RightHand");
    // The game's x is glTF's mirrored: the left hand is on the character's left (-x when it
    // faces +z).
    EXPECT_LT(FindDescendant(*root_, "LeftHand")->Transform().Position().x, -0.1f);

    SceneObject* body = FindDescendant(*root_, "Body");
    ASSERT_TRUE(body);
    std::vector<SkinnedMeshRenderer*> renderers;
    body->GetComponents(renderers);
    ASSERT_EQ(renderers.size(), 2u) << "suit and skin";
    for (SkinnedMeshRenderer* r : renderers) {
        EXPECT_EQ(r->bones.size(), size_t(kHumanBoneCount));
        ASSERT_TRUE(r->SharedMesh());
        EXPECT_TRUE(r->SharedMesh()->IsSkinned());
    }
    // At rest every bone's palette matrix is the identity.
    renderers[0]->ComputePalette();
    // A palette matrix keeps three rows of four values. Column 3 is the translation, so the
    // expected identity has ones where r equals c and zeros there.
    for (const PaletteMatrix& m : renderers[0]->Palette())
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.rows[r][c], r == c ? 1.0f : 0.0f, 1e-4f);
}

TEST_F(HumanoidModel, ABentElbowCarriesTheHandAndACopyKeepsOneTree) {
    SceneObject* elbow = FindDescendant(*root_, "LeftLowerArm");
    SceneObject* hand = FindDescendant(*root_, "LeftHand");
    auto* body = FindDescendant(*root_, "Body")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(elbow && hand && body);
    // The vertex of the mesh nearest the wrist, weighted to the hand.
    const Mesh& mesh = *body->SharedMesh();
    // The wrist's world position is compared directly with mesh positions. That holds while the
    // model is in its rest pose at the origin, so the search has to come before the elbow turns.
    const glm::vec3 wrist = hand->Transform().Position();
    size_t nearest = 0;
    for (size_t i = 0; i < mesh.Vertices().size(); ++i)
        if (glm::distance(mesh.Vertices()[i].position, wrist) <
            glm::distance(mesh.Vertices()[nearest].position, wrist))
            nearest = i;
    const glm::vec3 before =
        SkinPoint(body->Palette(), mesh.Skin()[nearest], mesh.Vertices()[nearest].position);
    elbow->Transform().SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    // The skinned point is taken from the palette, so the palette has to be computed again after
    // the turn. The hand's own position comes from the transforms instead, which makes the two
    // independent of each other.
    body->ComputePalette();
    const glm::vec3 after =
        SkinPoint(body->Palette(), mesh.Skin()[nearest], mesh.Vertices()[nearest].position);
    const glm::vec3 wristNow = hand->Transform().Position();
    EXPECT_GT(glm::distance(before, after), 0.15f) << "the forearm swung";
    // A rigid swing about the elbow would keep the vertex's distance to the wrist unchanged. The
    // 0.02 leaves room for blending with other bones: a vertex that was 0.03 away must stay within
    // 0.05.
    EXPECT_LT(glm::distance(after, wristNow), glm::distance(before, wrist) + 0.02f)
        << "the vertex stays at the wrist";
    body->ComputePalette();
    const Aabb& box = body->Bounds();
    EXPECT_TRUE(glm::all(glm::lessThanEqual(box.min, wristNow)) &&
                glm::all(glm::lessThanEqual(wristNow, box.max)))
        << "the bounds follow the pose";

    SceneObject* copy = world_.Instantiate(*root_);
    ASSERT_TRUE(copy);
    // The rig hangs one level below the model's root, so its hips are among the grandchildren. If
    // the copied ModelInstance built its model again beside the copied objects, the count would be
    // 2.
    int hips = 0;
    for (Transform* child : copy->Transform().Children())
        for (Transform* grandchild : child->Children())
            if (grandchild->Object().Name() == "Hips") ++hips;
    EXPECT_EQ(hips, 1) << "the copied tree, not a second one";
    auto* copiedBody = FindDescendant(*copy, "Body")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(copiedBody);
    // The bone references must be redirected while copying; left as they were, the copy's body
    // would follow the original's skeleton.
    EXPECT_TRUE(copiedBody->bones[0]->Transform().IsChildOf(copy->Transform()))
        << "bones point inside the copy";
}

TEST(ModelContent, AMissingModelIsOneContentError) {
    World world;
    RegisterRenderComponents(world.GetRegistry());
    // The count does not belong to this world and may already include errors from earlier tests,
    // so the test compares it with its starting value.
    const int before = RenderContentErrorCount();
    SceneObject* object = world.CreateObject("Ghost");
    object->SetActive(false);
    auto* instance = object->AddComponent<ModelInstance>();
    instance->model.SetName("models/NoSuchModel.gltf");
    object->SetActive(true);
    EXPECT_FALSE(instance->Loaded());
    EXPECT_EQ(RenderContentErrorCount(), before + 1);
    // A failed load must not leave part of a rig behind.
    EXPECT_TRUE(object->Transform().Children().empty());
    world.Shutdown();
}

// Shaders build as renderers join (or when the back end arrives), so no first draw stalls.
TEST(ShaderPrewarm, VariantsAreBuiltBeforeTheFirstFrame) {
    std::string error;
    auto window = Window::Open({}, error);
    if (!window) GTEST_SKIP() << error;
    World world;
    RegisterRenderComponents(world.GetRegistry());
    SceneObject* early = world.CreateObject("Early");
    early->AddComponent<MeshRenderer>()->Material()->EnableKeyword("_EARLY_ONE");
    auto backend = gl::GlBackend::Create({}, error);
    ASSERT_TRUE(backend) << error;
    // Ownership moves to the render service below, so this reference is what the test keeps. It
    // stays usable until the service is given a null back end at the end.
    gl::GlBackend& gl = *backend;
    // Read after the keyword is enabled, because the keyword changes the variant. The second
    // argument of Tried tells skinned variants from plain ones, so the mesh renderer asks with
    // false and the soldier's body with true.
    const uint32_t earlyVariant = early->GetComponent<MeshRenderer>()->SharedMaterial()->Variant();
    EXPECT_FALSE(gl.Programs().Tried(earlyVariant, false));
    RenderService::Of(world).UseBackend(std::move(backend), window.get(), nullptr);
    EXPECT_TRUE(gl.Programs().Tried(earlyVariant, false)) << "built as the back end arrived";

    SceneObject* soldier = world.CreateObject("Soldier");
    soldier->SetActive(false);
    soldier->AddComponent<ModelInstance>()->model.SetName("models/Soldier.gltf");
    soldier->SetActive(true);
    auto* body = FindDescendant(*soldier, "Body")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(body);
    EXPECT_TRUE(gl.Programs().Tried(body->SharedMaterial()->Variant(), true))
        << "the skinned variant built as the renderer joined";
    // The world shuts down before the back end is released, and the window, declared before the
    // world, outlives both.
    world.Shutdown();
    RenderService::Of(world).UseBackend(nullptr, nullptr, nullptr);
}

// A template spawned mid-game must not stall its first frame: its renderers' and models'
// variants build as the template loads (here with the back end already in place).
class TemplatePrewarm : public enginetest::EngineTest {};

TEST_F(TemplatePrewarm, VariantsOfATemplateAreBuiltAsItLoads) {
    std::string error;
    auto window = Window::Open({}, error);
    if (!window) GTEST_SKIP() << error;
    // The fixture has an asset folder of its own, so the model is copied in. Both files are
    // needed, since the glTF file keeps its binary data in the second one.
    std::filesystem::create_directories(Root() / "assets" / "models");
    for (const char* file : {"models/Soldier.gltf", "models/Soldier.bin"})
        std::filesystem::copy_file(std::filesystem::path(HEROCITY_ASSET_DIR) / file,
                                   Root() / "assets" / file);
    // The keyword is used by this material alone, so its variant cannot have been built on behalf
    // of another object.
    WriteAsset("materials/Test/Glow.json", R"({ "keywords": ["_ONLY_IN_A_TEMPLATE"] })");
    WriteAsset("templates/Test/Trooper.json", R"({ "object": { "name": "Trooper",
        "components": [ { "type": "ModelInstance", "fields": { "model": "models/Soldier.gltf" } } ],
        "children": [ { "name": "Glow", "components": [ { "type": "MeshRenderer",
            "fields": { "materials": ["Test/Glow"] } } ] } ] } })");
    RegisterRenderComponents(world().GetRegistry());
    auto backend = gl::GlBackend::Create({}, error);
    ASSERT_TRUE(backend) << error;
    gl::GlBackend& gl = *backend;
    RenderService::Of(world()).UseBackend(std::move(backend), window.get(), nullptr);

    // The template is neither spawned nor stepped, so a variant found below must have been built
    // by the loading itself.
    ASSERT_TRUE(world().LoadTemplate("Test/Trooper", &error)) << error;
    const auto glow = Assets::Load<Material>("Test/Glow");
    // The part after "#" picks a material inside the model file, here the first. The materials are
    // loaded to learn their variants; loading them is not what builds the shaders.
    const auto suit = Assets::Load<Material>("models/Soldier.gltf#materials/0");
    ASSERT_TRUE(glow && suit);
    EXPECT_TRUE(gl.Programs().Tried(glow->Variant(), false)) << "the renderer's variant";
    EXPECT_TRUE(gl.Programs().Tried(suit->Variant(), true)) << "the model's skinned variant";
    world().Shutdown();
    RenderService::Of(world()).UseBackend(nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace engine
