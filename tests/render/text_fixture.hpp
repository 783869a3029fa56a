#pragma once

#include "platform/render/text/glyph_atlas.hpp"

namespace engine::testing {

// The system's CJK and icon fonts in one atlas, opened once for all text tests.
inline GlyphAtlas& SharedAtlas() {
    static std::unique_ptr<GlyphAtlas> atlas = GlyphAtlas::CreateDefault();
    return *atlas;
}

}  // namespace engine::testing
