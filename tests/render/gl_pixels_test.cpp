/*
 * Renders simple views and compares pixels read back from the frame with exact or bounded colours.
 * The cases cover clearing, a camera on part of the screen, a back end that keeps no frames, a lit
 * box, overlay clipping and order, and partial texture uploads. Most go through the fixture's
 * Render; the one without kept frames drives the back end itself and reads the window's buffer
 * with plain GL calls. Screen heights count from the bottom, while texture rows count from the
 * top.
 */
#include "platform/render/bounds.h"
#include "platform/render/primitives.h"
#include "tests/render/gl_fixture.h"

namespace engine::test {
namespace {

// Needs nothing beyond GlFixture; it gives these tests a suite name of their own.
class GlPixels : public GlFixture {};

TEST_F(GlPixels, ClearColorFillsAnEmptyFrame) {
    RenderView view;
    view.view = LookAt({0, 0, -5}, {0, 0, 0});
    // Chosen to land on whole bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, so the pixels
    // can be compared exactly.
    view.view.clearColor = {0.2f, 0.4f, 0.6f, 1.0f};
    const Image image = Render(view);
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, kHeight - 1}, {kWidth / 2, kHeight / 2}})
        EXPECT_EQ(PixelAt(image, x, y), glm::ivec4(51, 102, 153, 255));
}

TEST_F(GlPixels, CameraOnPartOfTheScreenLeavesTheRestBlack) {
    RenderView view;
    view.view = LookAt({0, 0, -5}, {0, 0, 0});
    // The left half, x from 0 to 159: pixel 10 lies inside it and pixel 310 outside.
    view.view.viewport = {0, 0, kWidth / 2, kHeight};
    view.view.clearColor = {0.2f, 0.4f, 0.6f, 1.0f};
    Render(view);  // the frame before: cleared all over
    view.view.clearColor = {1.0f, 1.0f, 0.0f, 1.0f};
    const Image image = Render(view);
    EXPECT_EQ(PixelAt(image, 10, 10), glm::ivec4(255, 255, 0, 255)) << "inside the camera rect";
    EXPECT_EQ(PixelAt(image, kWidth - 10, 10), glm::ivec4(0, 0, 0, 255))
        << "outside it: black, not the previous frame";
}

TEST_F(GlPixels, FramesNotKeptGoStraightToTheWindow) {
    gl::GlBackend::Options options;
    // The back end made by the fixture keeps its frames, which is what lets Render read them back.
    options.keepFrames = false;
    std::string error;
    backend_ = gl::GlBackend::Create(options, error);
    ASSERT_TRUE(backend_) << error;
    RenderView view;
    view.view = LookAt({0, 0, -5}, {0, 0, 0});
    view.view.clearColor = {0.2f, 0.4f, 0.6f, 1.0f};
    backend_->BeginFrame({kWidth, kHeight});
    backend_->DrawView(view);
    backend_->EndFrame();
    // The window's own buffer holds the frame until it is presented.
    GLint drawn = GL_BACK;
    // Framebuffer 0 is the window itself. Asking which of its buffers is drawn to, and reading
    // from that one, avoids assuming it is the back buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_DRAW_BUFFER, &drawn);
    glReadBuffer(GLenum(drawn));
    uint8_t pixel[4] = {};
    glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // Alpha is left out, since a window's pixel format need not store it.
    EXPECT_EQ(glm::ivec3(pixel[0], pixel[1], pixel[2]), glm::ivec3(51, 102, 153));

    Image image;
    // Reading back must fail with a reason, not hand over an empty image as a success.
    EXPECT_FALSE(backend_->ReadFrame(image, error));
    EXPECT_NE(error.find("keeps no frame"), std::string::npos) << error;
}

TEST_F(GlPixels, LitBoxAppearsWhereTheCameraLooks) {
    auto mesh = BuildPrimitive({PrimitiveType::Box});
    Material red("red");
    red.SetColor({1, 0, 0, 1});
    RenderView view;
    // Box at (2, 0, 0), seen from the front; +x must be on the right of the screen.
    view.view = LookAt({0, 0, -6}, {0, 0, 0});
    view.view.clearColor = {0, 0, 0, 1};
    view.light.enabled = true;
    // Travels towards +z, away from the camera, so it strikes the face that the camera sees. The
    // ambient light of 0.1 is too weak to reach the red expected below on its own.
    view.light.direction = glm::normalize(glm::vec3(0.3f, -0.5f, 1.0f));
    view.environment.ambient = glm::vec3(0.1f);
    DrawItem item;
    item.mesh = mesh.get();
    item.material = &red;
    item.model = glm::translate(glm::mat4(1.0f), glm::vec3(2, 0, 0));
    item.worldBounds = TransformAabb(mesh->LocalBounds(), item.model);
    view.items.push_back(item);
    const Image image = Render(view);

    // This pixel and the one checked last are mirror images about the centre, so a view flipped
    // left to right would fail both.
    const glm::ivec4 onBox = PixelAt(image, kWidth / 2 + 50, kHeight / 2);
    EXPECT_GT(onBox.r, 120) << "the lit front face of the box is right of centre";
    EXPECT_LT(onBox.g, 30);
    EXPECT_EQ(PixelAt(image, kWidth / 2 - 50, kHeight / 2), glm::ivec4(0, 0, 0, 255))
        << "nothing on the left";
}

TEST_F(GlPixels, OverlayQuadsKeepToTheirClipAndOrder) {
    RenderView view;
    view.view = LookAt({0, 0, -5}, {0, 0, 0});
    view.view.clearColor = {0, 0, 0, 1};
    Overlay overlay;
    overlay.SetOrder(1);  // added first, drawn last: on top
    // The red and green quads cover the whole screen, so their clips alone decide where they show.
    // This one leaves x 200 to 239 and y 20 to 59.
    overlay.PushClip({200, 20, 40, 40});
    overlay.AddQuad(nullptr, {0, 0, kWidth, kHeight}, {0, 0, 1, 1}, {1, 0, 0, 1});
    overlay.ResetClip();
    overlay.SetOrder(0);
    // Leaves x 10 to 109 and y 20 to 69, so the checks at 109, 69 and at 110 or 70 sit on either
    // side of its edges.
    overlay.PushClip({10, 20, 100, 50});
    overlay.AddQuad(nullptr, {0, 0, kWidth, kHeight}, {0, 0, 1, 1}, {0, 1, 0, 1});
    overlay.ResetClip();
    // Unclipped after the reset: x 220 to 279 and y 40 to 99. It overlaps red's clip around (230,
    // 50), where order 1 wins though red was added first.
    overlay.AddQuad(nullptr, {220, 40, 60, 60}, {0, 0, 1, 1}, {0, 0, 1, 1});
    const Image image = Render(view, &overlay);

    EXPECT_EQ(PixelAt(image, 10, 20), glm::ivec4(0, 255, 0, 255)) << "inside the green clip";
    EXPECT_EQ(PixelAt(image, 109, 69), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(PixelAt(image, 110, 40), glm::ivec4(0, 0, 0, 255)) << "right of it";
    EXPECT_EQ(PixelAt(image, 50, 70), glm::ivec4(0, 0, 0, 255)) << "above it";
    EXPECT_EQ(PixelAt(image, 230, 50), glm::ivec4(255, 0, 0, 255)) << "red over blue";
    EXPECT_EQ(PixelAt(image, 250, 80), glm::ivec4(0, 0, 255, 255)) << "blue outside red's clip";
    EXPECT_EQ(PixelAt(image, 300, 150), glm::ivec4(0, 0, 0, 255));
}

TEST_F(GlPixels, ChangedRowsAloneAreUploaded) {
    RenderView view;
    view.view = LookAt({0, 0, -5}, {0, 0, 0});
    view.view.clearColor = {0, 0, 0, 1};
    std::shared_ptr<Texture> coverage = Texture::CreateAlpha("rows", 16, 16);
    // Keeps neighbouring rows from blending into each other when 16 rows are stretched over 180
    // pixels.
    coverage->pointFilter = true;
    Overlay overlay;
    overlay.AddQuad(coverage.get(), {0, 0, kWidth, kHeight}, {0, 0, 1, 1}, {1, 1, 1, 1});
    // Texture rows (top first) 2 and 10 show at screen heights 150 and 60.
    auto rowShown = [&](const Image& image, int y) { return PixelAt(image, 100, y).r > 128; };
    // Gets the still empty texture onto the GPU, so that the counts below measure later changes.
    Render(view, &overlay);
    std::vector<uint8_t>& pixels = coverage->MutablePixels();
    // One byte per pixel and 16 per row, so row 2 is bytes 32 to 47. Rows 2 and 10 are both
    // written, but a write is not sent until its rows are marked.
    std::fill(pixels.begin() + 2 * 16, pixels.begin() + 3 * 16, uint8_t{255});
    std::fill(pixels.begin() + 10 * 16, pixels.begin() + 11 * 16, uint8_t{255});

    uint64_t rows = backend_->UploadedTextureRows();
    // The end row is excluded: 2 to 3 is one row.
    coverage->MarkRowsChanged(2, 3);
    Image image = Render(view, &overlay);
    EXPECT_EQ(backend_->UploadedTextureRows() - rows, 1u);
    EXPECT_TRUE(rowShown(image, 150));
    EXPECT_FALSE(rowShown(image, 60)) << "row 10 was not named, so not sent";

    // Two changes behind: the rows of both go up together.
    rows = backend_->UploadedTextureRows();
    coverage->MarkRowsChanged(10, 11);
    coverage->MarkRowsChanged(0, 1);
    image = Render(view, &overlay);
    // The two changes are joined into one span, rows 0 to 10, which makes 11 rows and not 2. Row 2
    // lies inside it and is sent again.
    EXPECT_EQ(backend_->UploadedTextureRows() - rows, 11u);
    EXPECT_TRUE(rowShown(image, 150));
    EXPECT_TRUE(rowShown(image, 60));

    // Further behind than the texture remembers: everything goes up.
    rows = backend_->UploadedTextureRows();
    // All nine name row 0, yet the count is the full 16 rows: once the list of changes is too
    // short to cover the gap, their extent no longer matters.
    for (int i = 0; i < 9; ++i) coverage->MarkRowsChanged(0, 1);
    Render(view, &overlay);
    EXPECT_EQ(backend_->UploadedTextureRows() - rows, 16u);
}

}  // namespace
}  // namespace engine::test
