/*
 * Checks what applying a rendering mode does to a material's blend factors, depth write, keywords
 * and queue, and how modes are parsed from text. A parameterised test holds one row of expected
 * state per mode and enters it from each of the four modes, itself included. Separate tests cover
 * the return to a shader's own queue, the link between keywords and shader variants, and the
 * independence of clones.
 */
#include <gtest/gtest.h>

#include "platform/render/rendering_mode.h"

namespace engine {
namespace {

using K = std::vector<std::string>;

struct ModeRow {
    RenderingMode mode;
    BlendFactor src, dst;
    bool depthWrite;
    K keywords;
    int queue;  // effective queue of a "Standard" material
};

class RenderingModeTable : public ::testing::TestWithParam<ModeRow> {};

TEST_P(RenderingModeTable, SwitchingSetsTheRow) {
    const ModeRow& row = GetParam();
    // Start from each other mode, so keywords left by a previous mode are known to go.
    for (RenderingMode from : {RenderingMode::Opaque, RenderingMode::Cutout, RenderingMode::Fade,
                               RenderingMode::Transparent}) {
        Material m("m");
        m.EnableKeyword("_EMISSION");  // unrelated keywords survive
        ApplyRenderingMode(m, from);
        ApplyRenderingMode(m, row.mode);
        EXPECT_EQ(m.SrcBlend(), row.src);
        EXPECT_EQ(m.DstBlend(), row.dst);
        EXPECT_EQ(m.DepthWrite(), row.depthWrite);
        // The row lists just the mode's own keyword, so the unrelated one is added here. The sort
        // matches the order in which the material reports its keywords: "_ALPHATEST_ON" comes
        // before "_EMISSION".
        K expected = row.keywords;
        expected.push_back("_EMISSION");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(m.Keywords(), expected) << "from " << RenderingModeName(from);
        EXPECT_EQ(m.RenderQueue(), row.queue);
        EXPECT_EQ(m.IsTransparent(), row.queue >= kTransparentQueueStart);
    }
}

// Fade and Transparent share the destination factor, the queue and disabled depth writes. They
// differ in the source factor and keyword: with premultiplied alpha the colour is already scaled,
// so its source factor is One.
INSTANTIATE_TEST_SUITE_P(
    AllModes, RenderingModeTable,
    ::testing::Values(
        ModeRow{RenderingMode::Opaque, BlendFactor::One, BlendFactor::Zero, true, {}, 2000},
        ModeRow{RenderingMode::Cutout,
                BlendFactor::One,
                BlendFactor::Zero,
                true,
                {"_ALPHATEST_ON"},
                2450},
        ModeRow{RenderingMode::Fade,
                BlendFactor::SrcAlpha,
                BlendFactor::OneMinusSrcAlpha,
                false,
                {"_ALPHABLEND_ON"},
                3000},
        ModeRow{RenderingMode::Transparent,
                BlendFactor::One,
                BlendFactor::OneMinusSrcAlpha,
                false,
                {"_ALPHAPREMULTIPLY_ON"},
                3000}),
    [](const auto& row) { return std::string(RenderingModeName(row.param.mode)); });

TEST(RenderingMode, OpaqueReturnsToTheMaterialsOwnQueue) {
    Material m("m", "Particles");  // a shader whose default queue is transparent
    ApplyRenderingMode(m, RenderingMode::Cutout);
    EXPECT_EQ(m.RenderQueue(), 2450);
    ApplyRenderingMode(m, RenderingMode::Opaque);
    // A raw queue of -1 means no override, so the effective queue falls back to the shader's
    // default: 3000 here, but 2000 for the "Standard" material in the Opaque row.
    EXPECT_EQ(m.RawRenderQueue(), -1);
    EXPECT_EQ(m.RenderQueue(), 3000);
}

TEST(RenderingMode, ParsesNamesAndNumbers) {
    EXPECT_EQ(ParseRenderingMode("Fade"), RenderingMode::Fade);
    EXPECT_EQ(ParseRenderingMode("3"), RenderingMode::Transparent);
    // Names are matched with their case, and numbers beyond the last mode, 3, are refused rather
    // than clamped.
    EXPECT_EQ(ParseRenderingMode("fade"), std::nullopt);
    EXPECT_EQ(ParseRenderingMode("4"), std::nullopt);
}

TEST(Material, KeywordChangesPickAnotherShaderVariant) {
    Material a("a"), b("b");
    // The variant depends on the shader and keywords, not on the material's name or identity, so
    // two fresh materials share one.
    EXPECT_EQ(a.Variant(), b.Variant());
    a.EnableKeyword("_ALPHATEST_ON");
    EXPECT_NE(a.Variant(), b.Variant());
    b.EnableKeyword("_ALPHATEST_ON");
    EXPECT_EQ(a.Variant(), b.Variant());
    a.DisableKeyword("_ALPHATEST_ON");
    a.DisableKeyword("_ALPHATEST_ON");  // twice is harmless
    EXPECT_FALSE(a.IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_EQ(ShaderVariantInfo(b.Variant()).keywords, K{"_ALPHATEST_ON"});
}

TEST(Material, CloneIsIndependent) {
    Material a("a");
    auto b = a.Clone();
    b->SetColor({1, 0, 0, 1});
    ApplyRenderingMode(*b, RenderingMode::Fade);
    EXPECT_NE(a.Id(), b->Id());
    // The clone's red colour and Fade mode must not reach the original, which stays white and
    // keeps writing depth.
    EXPECT_EQ(a.Color(), glm::vec4(1.0f));
    EXPECT_TRUE(a.DepthWrite());
}

}  // namespace
}  // namespace engine
