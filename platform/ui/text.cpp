/*
 * Turns a string into glyph quads and adds them to a UI mesh. Populate drives the rest: it derives
 * the pixel scale, calls LayOut only when NeedsLayout finds a changed input, then adds the kept
 * quads once for each effect copy and once for the text itself. The quads are stored in pixels
 * relative to the rect's corner, so moving the rect needs no new layout. AddGlyphs relies on
 * LayOut having run, since it reads the quads and the scale stored there.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/text_drawer.h"

namespace engine::ui {

void DescribeEnum(EnumBuilder<TextEffect>& e) {
    e.Name("UI.TextEffect")
        .Value("None", TextEffect::None)
        .Value("Outline", TextEffect::Outline)
        .Value("Shadow", TextEffect::Shadow);
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.Name("UI.Text").Base<Graphic>();
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Range(1, GlyphAtlas::kMaxPixelSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("bestFit", &Text::bestFit)
        .Field("minSize", &Text::minSize)
        .Range(1, GlyphAtlas::kMaxPixelSize)
        .Field("maxSize", &Text::maxSize)
        .Range(1, GlyphAtlas::kMaxPixelSize)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("effect", &Text::effect)
        .Field("effectColor", &Text::effectColor)
        .Field("effectDistance", &Text::effectDistance);
    t.Method("SetText", &Text::SetText);
}

// Nothing is laid out here; the next Populate finds that the text differs from cachedText_.
void Text::SetText(std::string_view value) {
    if (text != value) text.assign(value);
}

TextStyle Text::StyleAt(float size, float ppu) const {
    TextStyle style;
    style.pixelSize = size * ppu;
    style.lineSpacing = lineSpacing;
    style.wrap = wrap;
    // Anchors are numbered row by row, three to a row: value 5 gives column 2 and row 1.
    const int a = int(alignment);
    style.alignX = TextAlignX(a % 3);
    style.alignY = TextAlignY(a / 3);
    return style;
}

// Whatever LayOut depends on must be compared here and stored there, or stale quads stay on
// screen. Effect settings are left out because they only matter when the quads are added. The
// atlas generation is included because kept quads point into atlas pages that may since have been
// emptied.
bool Text::NeedsLayout(const RectTransform& rt, float ppu, std::uint32_t generation) const {
    return generation != cachedGeneration_ || text != cachedText_ || fontSize != cachedSize_ ||
           ppu != cachedPpu_ || rt.Rect().size != cachedRect_ || alignment != cachedAlign_ ||
           wrap != cachedWrap_ || bestFit != cachedBestFit_ || minSize != cachedMin_ ||
           maxSize != cachedMax_ || lineSpacing != cachedSpacing_;
}

void Text::LayOut(GlyphAtlas& atlas, const RectTransform& rt, float ppu) {
    ++layouts_;
    cachedText_ = text;
    cachedSize_ = fontSize;
    cachedPpu_ = ppu;
    cachedRect_ = rt.Rect().size;
    cachedAlign_ = alignment;
    cachedWrap_ = wrap;
    cachedBestFit_ = bestFit;
    cachedMin_ = minSize;
    cachedMax_ = maxSize;
    cachedSpacing_ = lineSpacing;
    // Layout works in pixels: a 200x50 rect at 1.5 pixels per unit gives a 300x75 frame.
    const TextRect frame{{0.0f, 0.0f}, cachedRect_ * ppu};
    usedSize_ = fontSize;
    if (bestFit) {
        // The largest whole size between minSize and maxSize whose lines fit the rect.
        int lo = int(std::ceil(std::min(minSize, maxSize))), hi = int(std::max(minSize, maxSize));
        // If no size fits, this smallest one is used and the lines run past the rect.
        int best = lo;
        // Binary search: for 10 to 40 it tries 25 first, then 33 if that fits or 17 if not, so
        // about five measurements replace 31. It counts on a text that is too big at one size
        // being too big at every larger one.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const glm::vec2 need = MeasureText(atlas, text, StyleAt(float(mid), ppu), frame.size.x);
            // Half a pixel of slack keeps small rounding differences from rejecting a size.
            if (need.x <= frame.size.x + 0.5f && need.y <= frame.size.y + 0.5f) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        usedSize_ = float(best);
    }
    quads_.clear();
    const TextExtent extent = LayoutText(atlas, text, StyleAt(usedSize_, ppu), frame, quads_);
    // Kept in pixels; PreferredSize divides by cachedPpu_ to give units.
    extent_ = extent.Size();
    // Glyphs of one page draw together, so a text spread over pages costs one run per page.
    const auto byPage = [](const TextQuad& a, const TextQuad& b) { return a.page < b.page; };
    // The sort is stable, so glyphs of one page keep their layout order.
    if (!std::is_sorted(quads_.begin(), quads_.end(), byPage))
        std::stable_sort(quads_.begin(), quads_.end(), byPage);
    // Layout may have emptied a full atlas; the quads belong to the generation after it.
    cachedGeneration_ = atlas.Generation();
}

// Adds one copy of the text, shifted by offset in units. The quads must not be empty, because the
// first and last are read before the loop.
void Text::AddGlyphs(UiMesh& mesh, TextDrawer& drawer, const RectTransform& rt, glm::vec2 offset,
                     glm::vec4 tinted) const {
    const UiMatrix& m = rt.ToScreen();
    const glm::vec2 origin = rt.Rect().min + offset;
    // Turns pixels back into units: at 1.5 pixels per unit, a glyph 30 pixels from the corner
    // lands 20 units from it.
    const float k = 1.0f / cachedPpu_;
    // Quads are grouped by page; each pass over them starts again on the first page.
    int page = quads_.front().page;
    // Page numbers are sorted, so equal ends mean a single page and no texture switch.
    if (quads_.back().page != page) mesh.UseTexture(&drawer.PageTexture(page));
    for (const TextQuad& q : quads_) {
        if (q.page != page) mesh.UseTexture(&drawer.PageTexture(page = q.page));
        const UiRect local{origin + q.pos0 * k, (q.pos1 - q.pos0) * k};
        // The atlas addresses its first row at v = 0; the uploaded texture has it at v = 1.
        mesh.AddQuad(m, local, {q.uv0.x, 1.0f - q.uv0.y, q.uv1.x, 1.0f - q.uv1.y}, tinted);
    }
}

void Text::Populate(UiMesh& mesh, const RectTransform& rt, const DrawState& state) {
    if (!state.text) return;
    GlyphAtlas& atlas = state.text->Atlas();
    // Glyphs are rasterised at the pixel size they are shown at, so scaled canvases stay sharp.
    const float ppu = std::max(0.01f, std::round(state.pixelsPerUnit * 100.0f) / 100.0f);
    // The scale was rounded to hundredths, so 1.333 and 1.334 both become 1.33 and a tiny zoom
    // change costs no layout. Its floor of 0.01 keeps the division in AddGlyphs finite.
    if (NeedsLayout(rt, ppu, atlas.Generation())) LayOut(atlas, rt, ppu);
    if (quads_.empty()) return;
    // Fetched on each call, since a new layout may start on another page.
    atlasTexture_ = &state.text->PageTexture(quads_.front().page);
    const glm::vec4 c = DrawColor(state);
    if (effect != TextEffect::None) {
        glm::vec4 e = effectColor.ToVec4();
        // The effect fades with the text: an effect alpha of 0.5 under a text alpha of 0.5 gives
        // 0.25.
        e.a *= c.a;
        if (effect == TextEffect::Shadow) {
            AddGlyphs(mesh, *state.text, rt, effectDistance, e);
        } else {
            // An outline is four copies, one towards each diagonal, so with the text itself each
            // glyph costs five quads.
            const glm::vec2 d = glm::abs(effectDistance);
            for (glm::vec2 s :
                 {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)})
                AddGlyphs(mesh, *state.text, rt, d * s, e);
        }
    }
    // Added last so that the text lies over its effect.
    AddGlyphs(mesh, *state.text, rt, {0.0f, 0.0f}, c);
}

}  // namespace engine::ui
