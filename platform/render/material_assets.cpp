/*
 * Turns asset names into textures and materials and registers the loaders that do so. A material
 * file passes from JSON text through the described fields into a MaterialDesc, which BuildMaterial
 * applies to a new Material, resolving its texture on the way. The loaders answer a failure with a
 * log entry and null, whereas a missing texture inside a material is replaced so that the material
 * can still be drawn.
 */
#include "platform/render/material_assets.h"

#include <nlohmann/json.hpp>

#include "platform/engine/file_io.h"
#include "platform/engine/json_text.h"
#include "platform/engine/load_error.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/render/model/model_assets.h"
#include "platform/render/render_log.h"

namespace engine {
namespace {

std::shared_ptr<Texture> LoadTexture(const std::string& name) {
    const std::string file = "textures/" + name;
    // Checked before the read, so a rejected name never gets as far as opening a file.
    if (!IsSafeAssetName(name)) {
        Log::Error("texture \"{}\": not a valid asset name", name);
        return nullptr;
    }
    const std::optional<std::string> bytes = ReadAssetText(file);
    if (!bytes) {
        Log::Error("texture \"{}\": cannot read {}", name, AssetPath(file));
        return nullptr;
    }
    Image image;
    std::string error;
    if (!DecodeImage(*bytes, AssetPath(file), image, error)) {
        Log::Error("texture \"{}\": {}", name, error);
        return nullptr;
    }
    return Texture::FromImage(name, std::move(image));
}

std::shared_ptr<Material> LoadMaterial(const std::string& name) {
    // A model's own materials go by the model's name and their index.
    bool isModelPart = false;
    // A set flag with a null result also ends the search here, so a failed model material does not
    // fall through to a JSON file of the same name.
    if (std::shared_ptr<Material> m = LoadModelMaterial(name, isModelPart); m || isModelPart)
        return m;
    const std::string file = "materials/" + name + ".json";
    if (!IsSafeAssetName(name)) {
        Log::Error("material \"{}\": not a valid asset name", name);
        return nullptr;
    }
    const std::optional<std::string> text = ReadAssetText(file);
    if (!text) {
        Log::Error("material \"{}\": cannot read {}", name, AssetPath(file));
        return nullptr;
    }
    // Both kinds of exception end in a log entry and the null return below. The JSON library's
    // message gets the file path put in front, while a LoadError's text is logged as it stands.
    try {
        const nlohmann::json json = ParseJsonText(*text, AssetPath(file));
        MaterialDesc desc;
        ReadContext ctx(AssetPath(file));
        ReadFields(TypeOf<MaterialDesc>(), json, &desc, ctx);
        return BuildMaterial(name, desc);
    } catch (const nlohmann::json::exception& e) {
        Log::Error("{}: {}", AssetPath(file), e.what());
    } catch (const LoadError& e) {
        Log::Error("{}", e.what());
    }
    return nullptr;
}

}  // namespace

void DescribeEnum(EnumBuilder<RenderingMode>& e) {
    // These strings are the spellings material files use, so renaming one breaks the files that
    // contain it.
    e.Name("RenderingMode")
        .Value("Opaque", RenderingMode::Opaque)
        .Value("Cutout", RenderingMode::Cutout)
        .Value("Fade", RenderingMode::Fade)
        .Value("Transparent", RenderingMode::Transparent);
}

void DescribeEnum(EnumBuilder<CullMode>& e) {
    e.Name("CullMode")
        .Value("Back", CullMode::Back)
        .Value("Front", CullMode::Front)
        .Value("Off", CullMode::Off);
}

void MaterialDesc::Describe(TypeBuilder<MaterialDesc>& t) {
    // The strings are the JSON keys. A new member of MaterialDesc needs its own entry here before
    // a file can set it.
    t.Name("MaterialDesc")
        .Field("shader", &MaterialDesc::shader)
        .Field("color", &MaterialDesc::color)
        .Field("texture", &MaterialDesc::texture)
        .Field("tiling", &MaterialDesc::tiling)
        .Field("offset", &MaterialDesc::offset)
        .Field("mode", &MaterialDesc::mode)
        .Field("keywords", &MaterialDesc::keywords)
        .Field("queue", &MaterialDesc::queue)
        .Field("cutoff", &MaterialDesc::cutoff)
        .Field("cull", &MaterialDesc::cull)
        .Field("additive", &MaterialDesc::additive);
}

std::shared_ptr<Material> BuildMaterial(const std::string& name, const MaterialDesc& desc) {
    auto m = std::make_shared<Material>(name, desc.shader);
    m->SetColor(desc.color.ToVec4());
    m->SetTextureScaleOffset({desc.tiling, desc.offset});
    m->SetCutoff(desc.cutoff);
    m->SetCull(desc.cull);
    // The preset goes first because later steps refine it: the additive branch replaces its
    // blending and depth writing, and the authored queue replaces its queue.
    ApplyRenderingMode(*m, desc.mode);
    for (const std::string& k : desc.keywords) m->EnableKeyword(k);
    if (desc.additive) {
        // Glows and sparks: they brighten what is behind and never hide it.
        m->SetBlend(BlendFactor::SrcAlpha, BlendFactor::One);
        m->SetDepthWrite(false);
        // Blended surfaces must be drawn after the opaque ones behind them. A queue of 2000
        // therefore becomes 3000, while one already at 2501 or above, such as 2900, is kept.
        if (!m->IsTransparent()) m->SetRenderQueue(kTransparentQueue);
    }
    // Comes last so that the authored number wins over both the mode and the additive branch. 0 is
    // a valid choice; a negative value leaves the queue as it stands.
    if (desc.queue >= 0) m->SetRenderQueue(desc.queue);
    // An empty reference means plain colour and is no error; only a texture that was named but did
    // not load gets the checker.
    if (!desc.texture.Empty()) {
        std::shared_ptr<Texture> texture = desc.texture.Get();
        if (!texture) {
            RenderLogContentError(
                fmt::format("material \"{}\": texture \"{}\" is missing; showing the magenta "
                            "checker in its place",
                            name, desc.texture.Name()));
            texture = MissingTexture();
        }
        m->SetMainTexture(std::move(texture));
    }
    return m;
}

void InstallRenderAssetLoaders() {
    // Building a material may load a texture through its reference, so the two loaders are
    // installed together.
    Assets::SetLoader<Texture>("texture", &LoadTexture);
    Assets::SetLoader<Material>("material", &LoadMaterial);
    InstallModelAssetLoaders();
}

std::shared_ptr<Material> DefaultMeshMaterial() {
    // All callers get the same object, so a change made through this pointer shows wherever the
    // default is used; Clone gives one that can be altered alone.
    static const auto m = std::make_shared<Material>("Default-Material", "Standard");
    return m;
}

std::shared_ptr<Material> DefaultParticleMaterial() {
    // The lambda runs once, on the first call, so the mode and culling are set before any caller
    // sees the material.
    static const std::shared_ptr<Material> m = [] {
        auto p = std::make_shared<Material>("Default-Particle", "Particles");
        ApplyRenderingMode(*p, RenderingMode::Fade);
        p->SetCull(CullMode::Off);
        return p;
    }();
    return m;
}

}  // namespace engine
