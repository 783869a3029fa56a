/*
 * Draws sprites and textures as quads or fans in a widget's rect. Populate makes sure the sprite
 * matches its current name, then picks one of the shapes: nine-slice, plain quad, radial fan or
 * trimmed quad. The resolved sprite is cached with the name it came from, so changing the name is
 * enough to show another one. RawImage skips sprites and looks up its texture each time it is
 * populated.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/render/render_service.h"

namespace engine::ui {

void DescribeEnum(EnumBuilder<ImageType>& e) {
    e.Name("UI.ImageType")
        .Value("Simple", ImageType::Simple)
        .Value("Sliced", ImageType::Sliced)
        .Value("Filled", ImageType::Filled);
}

void DescribeEnum(EnumBuilder<FillMethod>& e) {
    e.Name("UI.FillMethod")
        .Value("Horizontal", FillMethod::Horizontal)
        .Value("Vertical", FillMethod::Vertical)
        .Value("Radial360", FillMethod::Radial360);
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Name("UI.Image").Base<Graphic>();
    t.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Range(0, 3)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount)
        .Range(0, 1);
    t.Method("SetNativeSize", &Image::SetNativeSize);
}

void Image::Awake() {
    Resolve();
}

void Image::Resolve() {
    // Recorded even when the lookup fails, so a missing sprite is reported once per name and not
    // on every frame.
    resolvedName_ = sprite.Name();
    resolved_ = sprite.Empty() ? nullptr : sprite.Get();
    if (!sprite.Empty() && !resolved_) {
        GetWorld().ReportContent(fmt::format("{}: UI.Image sprite \"{}\" does not resolve (no "
                                             "assets/sprites/{}.png)",
                                             ObjectPath(Object()), sprite.Name(), sprite.Name()),
                                 true);
    }
}

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    resolved_ = std::move(s);
    // Name and cached name are set to match, so CurrentSprite keeps the given sprite and does not
    // look it up by name. Null clears both.
    sprite.SetName(resolved_ ? resolved_->name : std::string());
    resolvedName_ = sprite.Name();
}

const std::shared_ptr<Sprite>& Image::CurrentSprite() {
    // Catches a name changed directly on the public field, by comparing it with the one last
    // resolved.
    if (sprite.Name() != resolvedName_) Resolve();
    return resolved_;
}

void Image::SetNativeSize() {
    // Without a sprite or a rect transform the size stays as it is.
    if (const auto& s = CurrentSprite()) {
        if (auto* rt = GetComponent<RectTransform>()) rt->sizeDelta = s->size;
    }
}

const Texture* Image::MainTexture() const {
    // Uses the sprite as last resolved; being const, it cannot pick up a changed name, which is
    // left to CurrentSprite. The white sprite's page stands in so that a plain colour has
    // something to sample.
    return resolved_ ? resolved_->page.get() : SpriteAtlas::Default().White().page.get();
}

void Image::Populate(UiMesh& mesh, const RectTransform& rt, const DrawState& state) {
    // CurrentSprite may replace `resolved_`, so it has to run before the pointer is read.
    const Sprite& s = CurrentSprite() ? *resolved_ : SpriteAtlas::Default().White();
    const glm::vec4 c = DrawColor(state);
    const UiRect& r = rt.Rect();
    const UiMatrix& m = rt.ToScreen();
    // A sliced image without borders or without a sprite falls through to the single quad below.
    if (type == ImageType::Sliced && resolved_ && s.border != glm::vec4(0.0f)) {
        PopulateSliced(mesh, r, m, c);
        return;
    }
    if (type != ImageType::Filled) {
        mesh.AddQuad(m, r, s.uv, c);
        return;
    }
    if (fillMethod == FillMethod::Radial360) {
        glm::vec2 points[kRadialFillPoints];
        glm::vec2 uvs[kRadialFillPoints];
        const size_t n = RadialFill(r, fillOrigin, fillClockwise, fillAmount, points);
        // The uvs follow each point's place in the rect, so the sprite is uncovered in place and
        // not squeezed into the visible part.
        for (size_t i = 0; i < n; ++i) uvs[i] = UvAt(r, s.uv, points[i]);
        mesh.AddFan(m, points, uvs, n, c);
        return;
    }
    glm::vec4 uv = s.uv;
    const UiRect part = LinearFill(r, uv, fillMethod, fillOrigin, fillAmount);
    // An amount of 0 leaves no width or height, so no empty triangles are added.
    if (part.size.x > 0.0f && part.size.y > 0.0f) mesh.AddQuad(m, part, uv, c);
}

void Image::PopulateSliced(UiMesh& mesh, const UiRect& r, const UiMatrix& m, glm::vec4 c) const {
    const Sprite& s = *resolved_;
    // Borders in units; a rect smaller than both borders shrinks them alike.
    glm::vec2 lo(s.border.x, s.border.y), hi(s.border.z, s.border.w);
    const glm::vec2 sum = lo + hi;
    for (int a = 0; a < 2; ++a) {
        if (sum[a] > r.size[a] && sum[a] > 0.0f) {
            // Borders of 40 and 40 on a rect 40 wide give a factor of 0.5, so each side gets 20
            // and the middle has no width. Each axis shrinks on its own.
            const float k = r.size[a] / sum[a];
            lo[a] *= k;
            hi[a] *= k;
        }
    }
    const float xs[4] = {r.min.x, r.min.x + lo.x, r.Max().x - hi.x, r.Max().x};
    const float ys[4] = {r.min.y, r.min.y + lo.y, r.Max().y - hi.y, r.Max().y};
    // Turns border pixels into uv steps: a sprite 100 wide covering u 0 to 0.5 moves 0.005 per
    // pixel, so a border of 20 ends at u 0.1. The lower bound of 1 avoids a division by zero.
    const glm::vec2 uvPerPixel =
        glm::vec2(s.uv.z - s.uv.x, s.uv.w - s.uv.y) / glm::max(s.size, glm::vec2(1.0f));
    // Uses the full borders, not the shrunken ones, so a small rect still shows the whole corner
    // art, only scaled down.
    const float us[4] = {s.uv.x, s.uv.x + s.border.x * uvPerPixel.x,
                         s.uv.z - s.border.z * uvPerPixel.x, s.uv.z};
    const float vs[4] = {s.uv.y, s.uv.y + s.border.y * uvPerPixel.y,
                         s.uv.w - s.border.w * uvPerPixel.y, s.uv.w};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const UiRect cell{{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
            // Skips cells that have no area, such as those along a side without a border or a
            // middle squeezed to nothing.
            if (cell.size.x <= 0.0f || cell.size.y <= 0.0f) continue;
            mesh.AddQuad(m, cell, {us[i], vs[j], us[i + 1], vs[j + 1]}, c);
        }
    }
}

void RawImage::Describe(TypeBuilder<RawImage>& t) {
    t.Name("UI.RawImage").Base<Graphic>();
    t.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
}

void RawImage::Populate(UiMesh& mesh, const RectTransform& rt, const DrawState& state) {
    // A texture set from code wins over the name. The result is kept in `shown_`, which holds the
    // texture alive for MainTexture to return; an empty name gives null. Looking up each time also
    // picks up a render texture registered later under that name.
    shown_ = override_
                 ? override_
                 : (texture.empty() ? nullptr
                                    : RenderService::Of(GetWorld()).FindRenderTexture(texture));
    // Render targets are drawn bottom row first, so v grows upwards as the rect does.
    const glm::vec4 uv{uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w};
    mesh.AddQuad(rt.ToScreen(), rt.Rect(), uv, DrawColor(state));
}

}  // namespace engine::ui
