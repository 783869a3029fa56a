// New glyphs arriving while texts are shown (a chat line, a fresh number size): each iteration
// rasterises one CJK glyph the atlas has not seen and syncs the page textures, as a frame would.
// Reports the atlas bytes copied for upload per new glyph and the pages in use; the atlas
// starts over only when every page is full.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/render/text_drawer.h"

namespace {

void BM_TextAtlasNewGlyph(benchmark::State& state) {
    std::string error;
    std::unique_ptr<engine::TextDrawer> drawer = engine::TextDrawer::CreateDefault(error);
    if (!drawer) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::GlyphAtlas& atlas = drawer->Atlas();
    drawer->Sync();
    std::array<uint64_t, 16> seen{};  // revision of each page texture after the last sync
    char32_t next = 0x4E00;
    int size = 20;  // a new size once every code point was drawn, so every glyph is new
    uint64_t copied = 0, glyphs = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(atlas.GetGlyph(next, size));
        if (++next > 0x9FFF) {
            next = 0x4E00;
            ++size;
        }
        drawer->Sync();
        const int pages = std::min<int>(atlas.PageCount(), int(seen.size()));
        for (int page = 0; page < pages; ++page) {
            const engine::Texture& t = drawer->PageTexture(page);
            int begin = 0, end = 0;
            if (!t.ChangedRowsSince(seen[size_t(page)], begin, end)) end = t.Height();  // whole
            seen[size_t(page)] = t.Revision();
            copied += uint64_t(end - begin) * uint64_t(t.Width());
        }
        ++glyphs;
    }
    state.counters["bytes_copied_per_glyph"] =
        double(copied) / double(std::max<uint64_t>(1, glyphs));
    state.counters["pages"] = atlas.PageCount();
    state.counters["generation"] = atlas.Generation();
}
BENCHMARK(BM_TextAtlasNewGlyph)->Unit(benchmark::kMicrosecond);

}  // namespace
