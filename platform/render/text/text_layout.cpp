#include "platform/render/text/text_layout.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/text/utf8.hpp"

namespace engine {
namespace {

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Scripts written without spaces, where a line may break between any two characters.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// Closing punctuation never starts a line; opening brackets never end one.
bool NoBreakBefore(char32_t c) {
    switch (c) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF1B:
        case 0xFF1A:
        case 0xFF09:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x201D:
        case 0x2019:
        case 0x300B:
        case 0x3009:
            return true;
        default:
            return false;
    }
}
bool NoBreakAfter(char32_t c) {
    switch (c) {
        case 0xFF08:
        case 0x300C:
        case 0x300E:
        case 0x3010:
        case 0x201C:
        case 0x2018:
        case 0x300A:
        case 0x3008:
            return true;
        default:
            return false;
    }
}

// One pass over the text. Quads are made relative to the first baseline at x = 0; each line is
// shifted into place when it ends, and the whole block when the line count is known. Without an
// output buffer the same pass only measures.
class LayoutRun {
  public:
    LayoutRun(GlyphAtlas& atlas, const TextStyle& style, const TextRect& rect, bool wrap,
              std::vector<TextQuad>* out)
        : atlas_(atlas),
          style_(style),
          rect_(rect),
          wrap_(wrap && rect.size.x > 0.0f),
          out_(out),
          pixelSize_(std::clamp(static_cast<int>(std::lround(style.pixelSize)), 1,
                                GlyphAtlas::kMaxPixelSize)),
          metrics_(atlas.Metrics(pixelSize_)),
          lineAdvance_(metrics_.lineHeight * std::max(style.lineSpacing, 0.0f)),
          firstQuad_(Size()),
          lineStart_(firstQuad_) {}

    TextExtent Run(std::string_view text) {
        for (std::size_t pos = 0; pos < text.size();) Place(DecodeUtf8(text, pos));
        EndLine(Size(), ink_);
        return Finish();
    }

  private:
    std::size_t Size() const { return out_ ? out_->size() : 0; }

    float Advance(const Glyph& g) const { return std::round(g.advance); }

    void Place(char32_t cp) {
        if (cp == '\r') return;
        if (cp == '\n') {
            EndLine(Size(), ink_);
            NewLine();
            return;
        }
        if (IsSpace(cp)) {
            pen_ += cp == '\t' ? 4.0f * Advance(atlas_.GetGlyph(' ', pixelSize_))
                               : Advance(atlas_.GetGlyph(cp, pixelSize_));
            MarkBreak();
            breakAfterPrevious_ = false;
            return;
        }
        const bool cjk = IsCjk(cp);
        if ((cjk || breakAfterPrevious_) && !NoBreakBefore(cp)) MarkBreak();
        const Glyph g = atlas_.GetGlyph(cp, pixelSize_);
        const float advance = Advance(g);
        if (wrap_ && ink_ > 0.0f && pen_ + advance > rect_.size.x + 0.5f) Wrap();
        if (out_ && g.size.x > 0 && g.size.y > 0) {
            TextQuad q;
            q.pos0 = {pen_ + g.bearing.x, baseline_ + g.bearing.y - g.size.y};
            q.pos1 = {pen_ + g.bearing.x + g.size.x, baseline_ + g.bearing.y};
            q.uv0 = {g.uvTopLeft.x, g.uvBottomRight.y};
            q.uv1 = {g.uvBottomRight.x, g.uvTopLeft.y};
            q.color = style_.color;
            q.page = g.page;
            out_->push_back(q);
        }
        pen_ += advance;
        ink_ = pen_;
        breakAfterPrevious_ = cjk && !NoBreakAfter(cp);
    }

    // A line may break here: what follows starts the next line.
    void MarkBreak() {
        if (ink_ <= 0.0f) return;  // nothing on the line yet
        hasBreak_ = true;
        breakQuad_ = Size();
        breakPen_ = pen_;
        breakInk_ = ink_;
    }

    // The next glyph overflows: move the text after the last break (or nothing, if the line is
    // one long word) down to a new line.
    void Wrap() {
        if (hasBreak_) {
            const float pen = pen_;
            const float ink = ink_;
            EndLine(breakQuad_, breakInk_);
            NewLine();
            if (out_) {
                for (std::size_t i = breakQuad_; i < out_->size(); ++i) {
                    TextQuad& q = (*out_)[i];
                    q.pos0 += glm::vec2(-breakPen_, baseline_ - previousBaseline_);
                    q.pos1 += glm::vec2(-breakPen_, baseline_ - previousBaseline_);
                }
            }
            lineStart_ = breakQuad_;
            pen_ = pen - breakPen_;
            ink_ = std::max(0.0f, ink - breakPen_);
        } else {
            EndLine(Size(), ink_);
            NewLine();
        }
    }

    // Shifts quads [lineStart_, end) to the line's horizontal place.
    void EndLine(std::size_t end, float width) {
        float x = rect_.min.x;
        if (style_.alignX == TextAlignX::Center) x += (rect_.size.x - width) * 0.5f;
        if (style_.alignX == TextAlignX::Right) x += rect_.size.x - width;
        x = std::round(x);
        if (out_) {
            for (std::size_t i = lineStart_; i < end; ++i) {
                (*out_)[i].pos0.x += x;
                (*out_)[i].pos1.x += x;
            }
        }
        minX_ = std::min(minX_, x);
        maxX_ = std::max(maxX_, x + width);
        ++lineCount_;
    }

    void NewLine() {
        previousBaseline_ = baseline_;
        baseline_ = -std::round(static_cast<float>(lineCount_) * lineAdvance_);
        lineStart_ = Size();
        pen_ = 0.0f;
        ink_ = 0.0f;
        hasBreak_ = false;
        breakAfterPrevious_ = false;
    }

    // Places the block vertically and reports its extent.
    TextExtent Finish() {
        const float height = std::round(static_cast<float>(lineCount_ - 1) * lineAdvance_) +
                             metrics_.ascender - metrics_.descender;
        float top = rect_.min.y + rect_.size.y;
        if (style_.alignY == TextAlignY::Middle) top = rect_.min.y + (rect_.size.y + height) * 0.5f;
        if (style_.alignY == TextAlignY::Bottom) top = rect_.min.y + height;
        const float firstBaseline = std::round(top - metrics_.ascender);
        if (out_) {
            for (std::size_t i = firstQuad_; i < out_->size(); ++i) {
                (*out_)[i].pos0.y += firstBaseline;
                (*out_)[i].pos1.y += firstBaseline;
            }
        }
        TextExtent extent;
        extent.lineCount = lineCount_;
        extent.max = {maxX_, firstBaseline + metrics_.ascender};
        extent.min = {minX_, extent.max.y - height};
        return extent;
    }

    GlyphAtlas& atlas_;
    const TextStyle& style_;
    const TextRect rect_;
    const bool wrap_;
    std::vector<TextQuad>* out_;
    const int pixelSize_;
    const LineMetrics metrics_;
    const float lineAdvance_;
    const std::size_t firstQuad_;
    std::size_t lineStart_;
    float pen_ = 0.0f;       // x of the next glyph
    float ink_ = 0.0f;       // line width up to the last visible glyph (trailing spaces excluded)
    float baseline_ = 0.0f;  // y of this line's baseline, relative to the first
    float previousBaseline_ = 0.0f;
    bool hasBreak_ = false;
    std::size_t breakQuad_ = 0;  // first quad after the last break opportunity
    float breakPen_ = 0.0f;      // pen there
    float breakInk_ = 0.0f;      // line width before it
    bool breakAfterPrevious_ = false;
    float minX_ = 1e30f;
    float maxX_ = -1e30f;
    int lineCount_ = 0;
};

TextExtent Lay(GlyphAtlas& atlas, std::string_view utf8, const TextStyle& style,
               const TextRect& rect, bool wrap, std::vector<TextQuad>* out) {
    const std::size_t start = out ? out->size() : 0;
    const std::uint32_t generation = atlas.Generation();
    TextExtent extent = LayoutRun(atlas, style, rect, wrap, out).Run(utf8);
    if (out && atlas.Generation() != generation) {
        // The atlas filled up and started over midway: the early quads point at old texels.
        out->resize(start);
        extent = LayoutRun(atlas, style, rect, wrap, out).Run(utf8);
    }
    return extent;
}

}  // namespace

TextExtent LayoutText(GlyphAtlas& atlas, std::string_view utf8, const TextStyle& style,
                      const TextRect& rect, std::vector<TextQuad>& out) {
    return Lay(atlas, utf8, style, rect, style.wrap, &out);
}

TextExtent LayoutTextAt(GlyphAtlas& atlas, std::string_view utf8, const TextStyle& style,
                        glm::vec2 anchor, std::vector<TextQuad>& out) {
    return Lay(atlas, utf8, style, TextRect{anchor, glm::vec2(0.0f)}, false, &out);
}

glm::vec2 MeasureText(GlyphAtlas& atlas, std::string_view utf8, const TextStyle& style,
                      float wrapWidth) {
    return Lay(atlas, utf8, style, TextRect{glm::vec2(0.0f), glm::vec2(wrapWidth, 0.0f)},
               style.wrap, nullptr)
        .Size();
}

}  // namespace engine
