#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/type_builder.h"
#include "platform/render/render_frame.h"
#include "platform/tween/tweenable.h"
#include "platform/ui/rect_transform.h"

namespace engine {
class TextDrawer;
}

namespace engine::ui {

/// Triangles of one widget in screen pixels, built by the canvas each frame.
struct UiMesh {
    /// From vertex `first` on, the widget's triangles sample `texture`.
    struct TextureSwitch {
        uint32_t first;
        const Texture* texture;
    };
    std::vector<ColorVertex> vertices;    ///< Three per triangle.
    std::vector<TextureSwitch> switches;  ///< Of the widget being built (texts on several
                                          ///< glyph atlas pages); the canvas empties it.

    /// Triangles added from now on sample `texture` instead of the widget's main texture.
    void UseTexture(const Texture* texture) {
        switches.push_back({uint32_t(vertices.size()), texture});
    }

    /// A rectangle in local units mapped through `m` (so rotated and scaled), with uv corners
    /// (u0, v0) at its bottom-left and (u1, v1) at its top-right.
    void AddQuad(const UiMatrix& m, const UiRect& local, glm::vec4 uv, glm::vec4 color);
    /// A triangle fan about `points[0]` in local units; uvs by the same index.
    void AddFan(const UiMatrix& m, const glm::vec2* points, const glm::vec2* uvs, size_t count,
                glm::vec4 color);
};

/// What a widget knows while the canvas draws it.
struct DrawState {
    float alpha = 1.0f;          ///< Opacity inherited from opacity groups.
    TextDrawer* text = nullptr;  ///< Glyphs for texts (null: no fonts in this run).
    float pixelsPerUnit = 1.0f;  ///< Screen pixels per widget unit (text sharpness).
};

/// A widget that draws: a colour, an opacity and whether pointer raycasts hit it. Colour and
/// opacity tweens (Tween::ColorTo, Tween::Fade) drive it through Tweenable.
class Graphic : public Component, public Tweenable<float> {
  public:
    Color color;                ///< Colour (multiplies the sprite or glyphs).
    bool raycastTarget = true;  ///< Pointer events can hit it.

    /// The texture its triangles sample (null: plain white).
    virtual const Texture* MainTexture() const = 0;
    /// Appends its triangles for rect transform `rt` as laid out.
    virtual void Populate(UiMesh& mesh, const RectTransform& rt, const DrawState& state) = 0;
    /// True when the point (screen pixels) hits it; by default anywhere inside its rect.
    virtual bool HitTest(const RectTransform& rt, glm::vec2 screen) const {
        return rt.ContainsScreenPoint(screen);
    }

    /// A colour that a selectable's state multiplies in (pressed, disabled tints).
    void SetTint(glm::vec4 tint) { tint_ = tint; }
    glm::vec4 Tint() const { return tint_; }
    /// Colour times tint times inherited alpha, as drawn.
    glm::vec4 DrawColor(const DrawState& state) const;

    /// Opacity tweens drive the colour's alpha.
    float TweenValue() const override { return color.a; }
    void SetTweenValue(const float& alpha) override { color.a = alpha; }
    /// What colour tweens drive: the whole colour.
    Tweenable<Color>& ColorTarget() { return colorTarget_; }

    template <class D>
    static void Describe(TypeBuilder<D>& t) {
        t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }

  private:
    struct ColorChannel final : Tweenable<Color> {
        explicit ColorChannel(Graphic& g) : owner(g) {}
        Color TweenValue() const override { return owner.color; }
        void SetTweenValue(const Color& c) override { owner.color = c; }
        Graphic& owner;
    };
    ColorChannel colorTarget_{*this};
    glm::vec4 tint_{1.0f};
};

}  // namespace engine::ui
