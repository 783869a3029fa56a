#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/type_builder.h"
#include "platform/render/render_item.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

/// Where a canvas draws.
enum class CanvasMode { ScreenSpace, WorldSpace };
/// How a screen-space canvas turns its units into pixels.
enum class CanvasScale { ConstantPixelSize, ScaleWithScreenSize };
void DescribeEnum(EnumBuilder<CanvasMode>& e);
void DescribeEnum(EnumBuilder<CanvasScale>& e);

/// The scale of a canvas authored for `reference` on a `screen`: the width ratio (match 0),
/// the height ratio (match 1) or a blend between them on a log scale.
float ScaleWithScreenSize(glm::vec2 screen, glm::vec2 reference, float match);

/// The root of a widget tree. Screen-space canvases cover the screen after the 3D pass;
/// world-space ones lie in their object's x-y plane (one unit per world unit times the
/// object's scale) and are drawn over the 3D view where the main camera sees them, as HP bars
/// over enemies are. Widgets draw in tree order; runs that share a texture and do not overlap
/// widgets of other textures are drawn together.
class Canvas : public Component, public RenderItem {
  public:
    Canvas() : RenderItem(kOverlay) {}
    CanvasMode renderMode = CanvasMode::ScreenSpace;         ///< Screen or world.
    int sortingOrder = 0;                                    ///< Higher draws on top.
    CanvasScale scaleMode = CanvasScale::ConstantPixelSize;  ///< Units to pixels.
    float scaleFactor = 1.0f;                        ///< Constant pixel size: pixels per unit.
    glm::vec2 referenceResolution{1280.0f, 720.0f};  ///< Scale with screen size: authored size.
    float matchWidthOrHeight = 0.0f;                 ///< 0 width .. 1 height.

    /// One widget as laid out this frame, in drawing order.
    struct Node {
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;  ///< Null for widgets that only hold others.
        float alpha = 1.0f;          ///< Inherited opacity.
        bool blocksRaycasts = true;  ///< No opacity group above lets pointers through.
        bool interactable = true;    ///< No opacity group above disables input.
        OverlayClip clip;            ///< Masks above it.
    };

    /// Lays the tree out for a screen of `screen` pixels (drawing does it each frame; pointer
    /// events do it again before they look, as objects may have gone since).
    void Refresh(glm::vec2 screen);
    /// The widgets as laid out last.
    const std::vector<Node>& Nodes() const { return nodes_; }
    /// Units to pixels of the last layout (screen-space canvases).
    float CurrentScale() const { return scale_; }
    /// The top-most raycast target under the screen point, or null (screen space only).
    const Node* Raycast(glm::vec2 screen) const;
    /// The node of a widget, or null when it is not laid out on this canvas.
    const Node* FindNode(const SceneObject& object) const;
    /// Draw runs of the last frame (tests and benchmarks).
    int LastDrawRuns() const { return lastRuns_; }

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Canvas>& t);

  protected:
    int OverlayOrder() const override { return sortingOrder; }
    void DrawOverlay(OverlayContext& context) override;

  private:
    struct Element {
        const Texture* texture;
        OverlayClip clip;
        uint32_t first, count;
        glm::vec4 bounds;  // x0, y0, x1, y1 in pixels
        int depth;
    };
    void Visit(engine::Transform& t, const UiRect& rect, const UiMatrix& toScreen, Node inherited);
    void BuildMeshes(TextDrawer* text);
    void ProjectToScreen();
    void Emit(Overlay& overlay);

    std::vector<Node> nodes_;
    UiMesh mesh_;
    std::vector<Element> elements_;
    std::vector<uint32_t> order_;
    float scale_ = 1.0f;
    int lastRuns_ = 0;
};

}  // namespace engine::ui
