/*
 * Draws small scenes with the GL back end and checks single pixels, draw counts or shader messages
 * against worked-out values. Tests fill view_ with items, a light and a camera, and most then call
 * Render, which draws one frame and reads it back. The camera has to be set through LookAt before
 * anything that uses it, such as screen points or line ribbons. Two tests put a back end with
 * other options in place of the fixture's.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/bounds.h"
#include "platform/render/line_geometry.h"
#include "platform/render/primitives.h"
#include "platform/render/rendering_mode.h"
#include "platform/render/text_drawer.h"
#include "tests/render/gl_fixture.h"

namespace engine::test {
namespace {

// Adds a view to fill and a few meshes to the window and back end of GlFixture. The meshes are
// built with the fixture object, before SetUp opens the window, so making them needs no GL
// context.
class GlFeatures : public GlFixture {
  protected:
    // Keeps bare pointers to the mesh and material, which must live until the view has been
    // rendered.
    void Add(const Mesh& mesh, const Material& m, glm::vec3 pos, glm::vec3 scale = glm::vec3(1)) {
        DrawItem item;
        item.mesh = &mesh;
        item.material = &m;
        // The scale applies first and the translation after it, so `pos` is in world units
        // whatever the scale.
        item.model = glm::scale(glm::translate(glm::mat4(1.0f), pos), scale);
        item.worldBounds = TransformAabb(mesh.LocalBounds(), item.model);
        view_.items.push_back(item);
    }
    void LightFromAbove() {
        view_.light.enabled = true;
        // The direction is the way the light travels: 0.2 towards +z for each unit down. From a
        // height of 2 it lands 0.4 further along z.
        view_.light.direction = glm::normalize(glm::vec3(0.0f, -1.0f, 0.2f));
        view_.environment.ambient = glm::vec3(0.2f);
    }

    RenderView view_;
    std::shared_ptr<const Mesh> box_ = BuildPrimitive({PrimitiveType::Box});
    std::shared_ptr<const Mesh> quad_ = BuildPrimitive({PrimitiveType::Quad});
    std::shared_ptr<const Mesh> plane_ = BuildPrimitive({PrimitiveType::Plane, {20, 1, 20}});
};

TEST_F(GlFeatures, BoxCastsAShadowOnTheGround) {
    Material white("white");
    LightFromAbove();
    view_.view = LookAt({0, 6, -6}, {0, 0, 0});
    Add(*plane_, white, {0, 0, 0});
    Add(*box_, white, {3, 2, 0});  // the light slants towards +z: shadow at (3, 0, 0.4)
    Image lit = Render(view_);
    const glm::vec3 under = WorldToScreenPoint(CameraOf(), {3, 0, 0.4f});
    // The mirror image of the shadowed point in x, so both are equally far from the camera and
    // differ in the shadow alone.
    const glm::vec3 open = WorldToScreenPoint(CameraOf(), {-3, 0, 0.4f});
    const int shadowed = PixelAt(lit, int(under.x), int(under.y)).r;
    const int sunny = PixelAt(lit, int(open.x), int(open.y)).r;
    EXPECT_LT(shadowed, sunny - 80) << "the ground under the box is in its shadow";

    // With shadows off the same pixel must come back to the sunny level, which shows that the
    // darkness was the shadow and not the shading of the ground.
    view_.light.shadows = false;
    Image flat = Render(view_);
    EXPECT_NEAR(PixelAt(flat, int(under.x), int(under.y)).r, sunny, 3);
}

TEST_F(GlFeatures, BlendModesOverABlueBackground) {
    view_.view = LookAt({0, 0, -3}, {0, 0, 0});
    view_.view.clearColor = {0, 0, 1, 1};
    struct Case {
        RenderingMode mode;
        glm::ivec3 expected;
    };
    // A red quad with alpha 0.25 (unlit, so the numbers are exact).
    const Case cases[] = {
        {RenderingMode::Opaque, {255, 0, 0}},        // alpha ignored
        {RenderingMode::Cutout, {0, 0, 255}},        // below the 0.5 cutoff: discarded
        {RenderingMode::Fade, {64, 0, 191}},         // src alpha / one minus src alpha
        {RenderingMode::Transparent, {64, 0, 191}},  // premultiplied in the shader
    };
    for (const Case& c : cases) {
        Material m("quad", "Unlit");
        m.SetColor({1, 0, 0, 0.25f});
        ApplyRenderingMode(m, c.mode);
        // Drops the quad of the pass before, whose material was local to that pass and is gone.
        view_.items.clear();
        Add(*quad_, m, {0, 0, 0});
        const glm::ivec4 px = PixelAt(Render(view_), kWidth / 2, kHeight / 2);
        EXPECT_NEAR(px.r, c.expected.r, 2) << RenderingModeName(c.mode);
        EXPECT_NEAR(px.g, c.expected.g, 2) << RenderingModeName(c.mode);
        EXPECT_NEAR(px.b, c.expected.b, 2) << RenderingModeName(c.mode);
    }
}

TEST_F(GlFeatures, TransparentDrawsOverOpaqueAndDoesNotHideWhatIsBehind) {
    view_.view = LookAt({0, 0, -4}, {0, 0, 0});
    view_.view.clearColor = {0, 0, 0, 1};
    Material glass("glass", "Unlit"), wall("wall", "Unlit");
    glass.SetColor({0, 1, 0, 0.5f});
    ApplyRenderingMode(glass, RenderingMode::Fade);
    wall.SetColor({1, 0, 0, 1});
    Add(*quad_, glass, {0, 0, -1});  // nearer, listed first
    // Behind the glass and four times as large. Were it drawn in list order, after the glass, the
    // result would depend on the glass leaving the depth buffer alone.
    Add(*quad_, wall, {0, 0, 1}, glm::vec3(4));
    const glm::ivec4 px = PixelAt(Render(view_), kWidth / 2, kHeight / 2);
    // Half of the wall's red shows through and half of the glass's green is added: 0.5 * 255 =
    // 127.5 each.
    EXPECT_NEAR(px.r, 128, 3);
    EXPECT_NEAR(px.g, 128, 3);
}

TEST_F(GlFeatures, ShaderThatFailsToCompileDrawsMagentaAndSaysWhy) {
    gl::GlBackend::Options options;
    // Ignores the name it is asked for and returns a working vertex stage with a fragment stage
    // that uses an undeclared name, so the failure lies in the fragment stage.
    options.shaderLoader = [](std::string_view, std::string&) {
        return std::optional<gl::ShaderSource>(
            gl::ShaderSource{gl::BuiltinShader("Unlit")->vertex,
                             "out vec4 o_color; void main() { o_color = vec4(1) + nonsense; }"});
    };
    std::string error;
    backend_ = gl::GlBackend::Create(options, error);
    ASSERT_TRUE(backend_) << error;
    // Check returns the error text, or an empty string when the variant compiles.
    const std::string why = backend_->Programs().Check("Broken", {});
    EXPECT_NE(why.find("\"Broken\""), std::string::npos) << why;
    EXPECT_NE(why.find("fragment stage failed to compile"), std::string::npos) << why;
    EXPECT_NE(why.find("nonsense"), std::string::npos) << "the compiler log: " << why;

    Material m("m", "Broken");
    view_.view = LookAt({0, 0, -3}, {0, 0, 0});
    Add(*quad_, m, {0, 0, 0});
    // A broken shader does not stop the frame: the quad is still drawn, in magenta.
    EXPECT_EQ(PixelAt(Render(view_), kWidth / 2, kHeight / 2), glm::ivec4(255, 0, 255, 255));
}

TEST_F(GlFeatures, EveryShaderVariantCompilesAsGlslEs300) {
    gl::GlBackend::Options options;
    options.dialect = gl::ShaderDialect::GlslEs300;
    std::string error;
    backend_ = gl::GlBackend::Create(options, error);
    ASSERT_TRUE(backend_) << error;
    // Three shaders with four keyword sets each: twelve variants.
    for (const char* shader : {"Standard", "Unlit", "Particles"})
        for (std::vector<std::string> keywords : {std::vector<std::string>{},
                                                  {"_ALPHATEST_ON"},
                                                  {"_ALPHABLEND_ON"},
                                                  {"_ALPHAPREMULTIPLY_ON"}})
            EXPECT_EQ(backend_->Programs().Check(shader, keywords), "");
    // An unknown name must give an error, or the empty results above would prove nothing.
    EXPECT_NE(backend_->Programs().Check("NoSuchShader", {}), "");
}

TEST_F(GlFeatures, CameraDrawsIntoARenderTextureThatAnOverlayShows) {
    auto target = Texture::CreateRenderTarget("minimap", 64, 32);
    Material red("red", "Unlit");
    red.SetColor({1, 0, 0, 1});
    RenderView offscreen;
    CameraDesc cam;
    cam.position = {0, 0, -3};
    // The viewport spans the whole 64x32 target, not the window.
    offscreen.view = MakeView(cam, {0, 0, 64, 32});
    offscreen.view.target = target;
    offscreen.view.clearColor = {0, 1, 0, 1};
    DrawItem item;
    item.mesh = quad_.get();
    item.material = &red;
    item.worldBounds = quad_->LocalBounds();
    offscreen.items.push_back(item);

    view_.view = LookAt({0, 0, -3}, {0, 0, 0});
    view_.view.clearColor = {0, 0, 0, 1};
    Overlay overlay;
    // Drawn at the texture's own size, so texture pixel (x, y) shows at (x + 10, y + 10) on the
    // screen.
    overlay.AddQuad(target.get(), {10, 10, 64, 32}, {0, 0, 1, 1}, glm::vec4(1));
    backend_->BeginFrame({kWidth, kHeight});
    // Drawn before the overlay, so that the target already holds its picture when the overlay
    // samples it.
    backend_->DrawView(offscreen);
    backend_->DrawView(view_);
    backend_->DrawOverlay(overlay);
    backend_->EndFrame();
    Image frame, texture;
    std::string error;
    ASSERT_TRUE(backend_->ReadFrame(frame, error)) << error;
    ASSERT_TRUE(backend_->ReadTexture(*target, texture, error)) << error;
    EXPECT_EQ(PixelAt(texture, 1, 1), glm::ivec4(0, 255, 0, 255)) << "its clear colour";
    EXPECT_EQ(PixelAt(texture, 32, 16), glm::ivec4(255, 0, 0, 255)) << "the quad it saw";
    EXPECT_EQ(PixelAt(frame, 11, 11), glm::ivec4(0, 255, 0, 255)) << "shown on screen";
    // The centre of the texture again: 32 + 10 and 16 + 10.
    EXPECT_EQ(PixelAt(frame, 42, 26), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(PixelAt(frame, 100, 100), glm::ivec4(0, 0, 0, 255));
}

TEST_F(GlFeatures, ChineseTextAndAnIconAreDrawn) {
    std::string error;
    auto text = TextDrawer::CreateDefault(error);
    ASSERT_TRUE(text) << error;
    view_.view = LookAt({0, 0, -3}, {0, 0, 0});
    view_.view.clearColor = {0, 0, 0, 1};
    Overlay overlay;
    TextStyle style;
    style.pixelSize = 40;
    style.color = {1, 1, 0, 1};
    const TextExtent words = text->DrawAt("英雄城市", style, {10, 120}, overlay);
    const TextExtent icon = text->DrawAt("\xef\x80\x85", style, {10, 50}, overlay);  // star
    text->Sync();
    const Image frame = Render(view_, &overlay);
    // Counts the clearly yellow pixels inside an extent, leaving out its max edge. The limits pass
    // over dim, partly covered pixels at the edges of strokes, so the counts expected below are
    // lower bounds and not exact areas.
    auto yellowIn = [&](const TextExtent& e) {
        int count = 0;
        for (int y = int(e.min.y); y < int(e.max.y); ++y)
            for (int x = int(e.min.x); x < int(e.max.x); ++x) {
                const glm::ivec4 p = PixelAt(frame, x, y);
                count += p.r > 200 && p.g > 200 && p.b < 60;
            }
        return count;
    };
    EXPECT_GT(yellowIn(words), 300) << "strokes of four characters";
    EXPECT_GT(yellowIn(icon), 200) << "the star icon";
    EXPECT_EQ(PixelAt(frame, 300, 170), glm::ivec4(0, 0, 0, 255)) << "nothing elsewhere";
}

TEST_F(GlFeatures, InstancedAndSeparateDrawsGiveTheSameFrame) {
    Material red("red");
    red.SetColor({1, 0.2f, 0.2f, 1});
    LightFromAbove();
    view_.view = LookAt({0, 8, -10}, {0, 0, 0});
    // 7 x 7 = 49 boxes, and the ground makes 50 instances. One material on two meshes gives two
    // instanced draws.
    for (int x = -3; x <= 3; ++x)
        for (int z = -3; z <= 3; ++z) Add(*box_, red, {x * 1.5f, 0.5f, z * 1.5f});
    Add(*plane_, red, {0, 0, 0});
    const Image instanced = Render(view_);
    EXPECT_EQ(backend_->Stats().drawCalls, 2);
    EXPECT_EQ(backend_->Stats().instances, 50);
    backend_->SetInstancing(false);
    const Image separate = Render(view_);
    EXPECT_EQ(backend_->Stats().drawCalls, 50);
    // Every byte must match: instancing may change the number of draws but not the picture.
    EXPECT_EQ(instanced.pixels, separate.pixels);
}

TEST_F(GlFeatures, LineIsDrawnWithItsColour) {
    view_.view = LookAt({0, 0, -5}, {0, 0, 0});
    view_.view.clearColor = {0, 0, 0, 1};
    Material lineMaterial("line", "Particles");
    LineStyle style;
    style.startWidth = style.endWidth = 0.2f;
    style.startColor = style.endColor = {0, 1, 1, 1};
    // Needs the eye that LookAt has just set, and must run before the draw below takes the vertex
    // count.
    AppendLineRibbon({{-2, 0, 0}, {2, 0, 0}}, style, view_.view.eye, view_.dynamicVertices);
    view_.dynamicDraws.push_back(
        {&lineMaterial, 0, uint32_t(view_.dynamicVertices.size()), {0, 0, 0}});
    const Image frame = Render(view_);
    EXPECT_EQ(PixelAt(frame, kWidth / 2, kHeight / 2), glm::ivec4(0, 255, 255, 255));
    // Twenty pixels above the centre, clear of the thin ribbon.
    EXPECT_EQ(PixelAt(frame, kWidth / 2, kHeight / 2 + 20), glm::ivec4(0, 0, 0, 255));
}

}  // namespace
}  // namespace engine::test
