#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/text/font_locator.hpp"
#include "platform/render/text/glyph_atlas.hpp"

namespace engine::testing {

// The system's CJK and icon fonts in one atlas, opened once for all text tests.
inline GlyphAtlas& SharedAtlas() {
    static std::unique_ptr<GlyphAtlas> atlas = GlyphAtlas::CreateDefault();
    return *atlas;
}

// An atlas of 128-texel pages of the CJK font whose first page is filled with 40 px glyphs until
// it has room for about one more: with one page allowed the next few new glyphs make it start
// over, with more they open the next page.
inline std::unique_ptr<GlyphAtlas> NearlyFullAtlas(int maxPages) {
    const FontFile font = LocateFont(CjkFontRequest());
    const std::u32string filler = U"游戏中文字体测试城市天空大楼汽车";
    // How many filler glyphs the atlas holds before it has to start over.
    std::size_t capacity = 0;
    {
        GlyphAtlas probe({font}, 128, 1);
        while (capacity < filler.size() && probe.Generation() == 0)
            probe.GetGlyph(filler[capacity++], 40);
        EXPECT_EQ(probe.Generation(), 1u) << "the filler does not fill the atlas";
        capacity -= 1;
    }
    auto atlas = std::make_unique<GlyphAtlas>(std::vector<FontFile>{font}, 128, maxPages);
    for (std::size_t i = 0; i + 1 < capacity; ++i) atlas->GetGlyph(filler[i], 40);
    return atlas;
}

}  // namespace engine::testing
