/*
 * Writes small JSON scenes and materials into a temporary assets folder, loads them into a World
 * and checks what the mesh renderers end up with. The fixture points the global asset root at that
 * folder and puts the old one back afterwards, emptying the asset cache both times. One test feeds
 * in bad primitives, materials and textures and looks for the log message as well as the
 * replacement; the other checks when two renderers stop sharing a material.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/engine.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/register_render_components.h"
#include "platform/render/texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A throw-away assets folder holding one scene and a few materials.
class ContentErrors : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        root_ = fs::temp_directory_path() / ("herocity-content-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "materials");
        oldRoot_ = AssetRoot();
        SetAssetRoot(root_.string());
        // A material cached earlier could otherwise answer for a file of the same name, such as
        // Fine, which both tests write with different content.
        Assets::ClearCache();
        RegisterRenderComponents(world_.GetRegistry());
    }
    void TearDown() override {
        // The world goes first, while its assets folder and root are still in place.
        world_.Shutdown();
        SetAssetRoot(oldRoot_);
        Assets::ClearCache();
        fs::remove_all(root_);
    }
    void Write(const std::string& relative, const std::string& text) {
        // The stream is a temporary, so the file is closed when this statement ends, before a
        // scene load reads it. Folders are not created here: the path must lie in one that SetUp
        // made.
        std::ofstream(root_ / relative) << text;
    }
    // Null when the scene has no such object or the object has no MeshRenderer.
    MeshRenderer* Renderer(const char* object) {
        SceneObject* o = world_.Find(object);
        return o ? o->GetComponent<MeshRenderer>() : nullptr;
    }

    fs::path root_;
    std::string oldRoot_;
    World world_;
};

TEST_F(ContentErrors, BadContentIsNamedAndDrawnMagenta) {
    Write("materials/Painted.json", R"({ "texture": "nope.png", "color": [0, 1, 0, 1] })");
    Write("materials/Typo.json", R"({ "colour": [1, 0, 0, 1] })");
    Write("materials/Fine.json", R"({ "mode": "Fade", "color": [0, 0, 1, 0.5] })");
    Write("scenes/Bad.json", R"({ "objects": [
        { "name": "Crate", "components": [ { "type": "MeshRenderer",
          "fields": { "mesh": { "primitive": "boxx" }, "materials": ["Fine"] } } ] },
        { "name": "Ghost", "components": [ { "type": "MeshRenderer",
          "fields": { "materials": ["NoSuchMaterial"] } } ] },
        { "name": "Painted", "components": [ { "type": "MeshRenderer",
          "fields": { "materials": ["Painted"] } } ] },
        { "name": "Typo", "components": [ { "type": "MeshRenderer",
          "fields": { "materials": ["Typo"] } } ] },
        { "name": "Good", "components": [ { "type": "MeshRenderer",
          "fields": { "mesh": { "primitive": "sphere" }, "materials": ["Fine"] } } ] }
    ] })");
    // Made before the load, since the messages are logged while the scene is being built.
    LogCapture log;
    world_.LoadSceneNow("Bad");

    EXPECT_TRUE(log.Contains("MeshRenderer on \"Crate\": unknown primitive \"boxx\""));
    EXPECT_TRUE(log.Contains("box, sphere, capsule, cylinder, cone, plane, quad"));
    // Crate's material, Fine, is valid; the unknown primitive alone brings in the fallback.
    EXPECT_TRUE(Renderer("Crate")->SharedMaterial()->IsFallback());
    EXPECT_NE(Renderer("Crate")->SharedMesh(), nullptr) << "still drawn, as a box";

    EXPECT_TRUE(log.Contains("MeshRenderer on \"Ghost\": material \"NoSuchMaterial\""));
    EXPECT_TRUE(log.Contains("NoSuchMaterial.json"));
    EXPECT_TRUE(Renderer("Ghost")->SharedMaterial()->IsFallback());

    EXPECT_TRUE(log.Contains("material \"Painted\": texture \"nope.png\" is missing"));
    EXPECT_EQ(Renderer("Painted")->SharedMaterial()->MainTexture(), MissingTexture());

    EXPECT_TRUE(log.Contains("Typo.json")) << "the file of the malformed material";
    EXPECT_TRUE(log.Contains("colour")) << "and the key that is wrong";
    EXPECT_TRUE(Renderer("Typo")->SharedMaterial()->IsFallback());

    const auto& good = Renderer("Good")->SharedMaterial();
    EXPECT_FALSE(good->IsFallback());
    // The keyword comes from "mode": "Fade" in Fine.json.
    EXPECT_TRUE(good->IsKeywordEnabled("_ALPHABLEND_ON"));
}

TEST_F(ContentErrors, RenderersShareNamedMaterialsUntilOneAsksForItsOwn) {
    Write("materials/Fine.json", R"({ "color": [1, 1, 1, 1] })");
    Write("scenes/Two.json", R"({ "objects": [
        { "name": "A", "components": [ { "type": "MeshRenderer", "fields": { "materials": ["Fine"] } } ] },
        { "name": "B", "components": [ { "type": "MeshRenderer", "fields": { "materials": ["Fine"] } } ] }
    ] })");
    world_.LoadSceneNow("Two");
    MeshRenderer* a = Renderer("A");
    MeshRenderer* b = Renderer("B");
    ASSERT_EQ(a->SharedMaterial(), b->SharedMaterial());
    // Material() gives A its own copy and puts it in place of the shared one, so the red does not
    // reach B.
    a->Material()->SetColor({1, 0, 0, 1});
    EXPECT_NE(a->SharedMaterial(), b->SharedMaterial());
    EXPECT_EQ(b->SharedMaterial()->Color(), glm::vec4(1.0f)) << "the shared one is untouched";
    EXPECT_EQ(a->Material(), a->SharedMaterial()) << "the copy is made once";
}

}  // namespace
}  // namespace engine
