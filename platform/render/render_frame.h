#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/bounds.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace engine {

/// The scene's one directional light.
struct DirectionalLightData {
    bool enabled = false;                    ///< False: only ambient light.
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  ///< Unit direction the light travels.
    glm::vec3 color{1.0f};                   ///< Light colour.
    float intensity = 1.0f;                  ///< Multiplies the colour.
    bool shadows = true;                     ///< Casts shadows.
    float shadowStrength = 1.0f;             ///< 0 no darkening .. 1 full shadow.
    float shadowDistance = 60.0f;            ///< Shadows are drawn up to this far from the eye.
    float shadowBias = 0.0015f;              ///< Depth bias against self-shadowing acne.
};

/// Distance fog curve.
enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

/// Ambient light and fog of the scene.
struct EnvironmentData {
    glm::vec3 ambient{0.35f};              ///< Light that reaches every surface.
    FogMode fog = FogMode::Off;            ///< Fog curve.
    glm::vec3 fogColor{0.6f, 0.7f, 0.8f};  ///< Colour far things fade to.
    float fogStart = 20.0f;                ///< Linear fog: distance where it begins.
    float fogEnd = 200.0f;                 ///< Linear fog: distance where it is complete.
    float fogDensity = 0.01f;              ///< Exponential fog density.
};

/// What a view clears before drawing.
enum class ClearMode { Color, Depth, Nothing };

/// Where and how one camera draws.
struct ViewData {
    glm::mat4 view{1.0f};                  ///< World to eye (GL convention, looks down -z).
    glm::mat4 projection{1.0f};            ///< Eye to clip space.
    glm::vec3 eye{0.0f};                   ///< Camera position in the world.
    glm::vec3 forward{0.0f, 0.0f, 1.0f};   ///< Camera forward axis in the world.
    float nearClip = 0.3f;                 ///< Near plane distance.
    float farClip = 1000.0f;               ///< Far plane distance.
    float fieldOfView = 60.0f;             ///< Vertical field of view in degrees.
    float aspect = 16.0f / 9.0f;           ///< Width / height of the viewport.
    glm::ivec4 viewport{0, 0, 1280, 720};  ///< x, y (bottom left), width, height in pixels.
    ClearMode clear = ClearMode::Color;    ///< What to clear.
    glm::vec4 clearColor{0.19f, 0.3f, 0.47f, 1.0f};  ///< Background colour.
    std::shared_ptr<Texture> target;                 ///< Render target, or null for the screen.
};

/// A mesh with a material at a place; pointers must live until the frame is drawn.
struct DrawItem {
    const Mesh* mesh = nullptr;          ///< Geometry.
    const Material* material = nullptr;  ///< Surface.
    glm::mat4 model{1.0f};               ///< Object to world.
    Aabb worldBounds;                    ///< World-space bounds (for sorting and culling).
    bool visible = true;                 ///< Inside this view's frustum.
    bool castShadows = true;             ///< Drawn into the shadow map.
    int32_t palette = -1;  ///< Skinned meshes: first bone matrix in `RenderView::palettes`.
};

/// One bone matrix of a palette: the top three rows of a joint's object-to-world matrix.
struct PaletteMatrix {
    glm::vec4 rows[3];  ///< Rows 0, 1 and 2 (the last row is always 0, 0, 0, 1).
};

/// A vertex of CPU-built geometry: lines, particles, screen text.
struct ColorVertex {
    glm::vec3 position{0.0f};  ///< World position (pixels for overlays).
    glm::vec2 uv{0.0f};        ///< Texture coordinate.
    glm::vec4 color{1.0f};     ///< Vertex colour (multiplies the material).
};

/// A run of CPU-built triangles with one material.
struct DynamicDraw {
    const Material* material = nullptr;  ///< Surface (usually "Particles").
    uint32_t firstVertex = 0;            ///< First vertex in the view's list.
    uint32_t vertexCount = 0;            ///< Three per triangle.
    glm::vec3 center{0.0f};              ///< Sort position.
};

/// Everything one camera draws in a frame. Reused from frame to frame to avoid allocation.
struct RenderView {
    ViewData view;                             ///< Camera.
    DirectionalLightData light;                ///< Directional light.
    EnvironmentData environment;               ///< Ambient and fog.
    std::vector<DrawItem> items;               ///< Meshes (visible or shadow casters).
    std::vector<ColorVertex> dynamicVertices;  ///< Geometry of lines and particles.
    std::vector<DynamicDraw> dynamicDraws;     ///< Runs of that geometry.
    std::vector<PaletteMatrix> palettes;       ///< Bone matrices of every skinned item.

    /// Empties the lists, keeping their memory.
    void Clear();
};

/// A clip rectangle of overlay drawing, in pixels with the origin at the bottom-left.
struct OverlayClip {
    bool enabled = false;         ///< False: draws anywhere on the screen.
    glm::ivec4 rect{0, 0, 0, 0};  ///< x, y (bottom-left), width, height.
    bool operator==(const OverlayClip&) const = default;
};

/// A run of screen-space triangles with one texture, one clip and one order key.
struct OverlayDraw {
    const Texture* texture = nullptr;  ///< RGBA, alpha (glyphs) or render target; null: white.
    uint32_t firstVertex = 0;          ///< First vertex.
    uint32_t vertexCount = 0;          ///< Three per triangle.
    int order = 0;                     ///< Lower draws first; equal keys keep submission order.
    OverlayClip clip;                  ///< Only pixels inside are drawn (scissor).
};

/// Screen-space drawing after all cameras: text, icons, images, UI. Pixels, origin
/// bottom-left. Draws carry the order key and clip rectangle current when they were added.
struct Overlay {
    std::vector<ColorVertex> vertices;  ///< Triangle corners in pixels.
    std::vector<OverlayDraw> draws;     ///< Runs in submission order.

    /// Appends a textured rectangle (x, y bottom-left, w, h) with uv corners (u0, v0)-(u1, v1).
    void AddQuad(const Texture* texture, glm::vec4 rect, glm::vec4 uvRect, glm::vec4 color);
    /// Appends `count` triangle corners (three per triangle), e.g. rotated or clipped shapes;
    /// joins the previous draw when texture, order and clip match.
    void AddTriangles(const Texture* texture, const ColorVertex* corners, size_t count);
    /// Sets the order key of the draws added from now on.
    void SetOrder(int order) { order_ = order; }
    /// The current order key.
    int Order() const { return order_; }
    /// Clips the draws added from now on to `rect` (x, y, w, h in pixels) inside the current
    /// clip, as nested masks and scroll views need; undo with PopClip.
    void PushClip(glm::ivec4 rect);
    /// Restores the clip before the last PushClip (none left: no clip).
    void PopClip();
    /// Drops every clip: draws from now on reach the whole screen.
    void ResetClip();
    /// The clip of draws added now.
    const OverlayClip& Clip() const { return clip_; }
    /// Empties the lists and resets order and clip, keeping their memory.
    void Clear();

  private:
    int order_ = 0;
    OverlayClip clip_;
    std::vector<OverlayClip> clipStack_;  // the clips PushClip replaced
};

/// The overlay's draws in drawing order: by order key, equal keys in submission order; draws
/// whose clip is empty are left out. `out` is reused, so steady frames do not allocate.
void OverlayDrawOrder(const Overlay& overlay, std::vector<uint32_t>& out);

/// Counts of the last frame, for benchmarks and tests.
struct RenderStats {
    int drawCalls = 0;        ///< Draw calls of the camera passes.
    int shadowDrawCalls = 0;  ///< Draw calls of the shadow pass.
    int instances = 0;        ///< Meshes drawn (one instance each).
    int triangles = 0;        ///< Triangles drawn in camera passes.
    int views = 0;            ///< Camera passes.
};

}  // namespace engine
