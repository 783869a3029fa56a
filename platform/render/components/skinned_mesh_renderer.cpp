/*
 * Poses a mesh from scene objects acting as bones and adds it to each view with its bone matrices.
 * Rebind loads the mesh and skin and checks that they agree with the bone list; only then is the
 * renderer bound. While bound, each bounds pass rebuilds the palette and a box around the bones,
 * and appending copies that palette into the view. An unbound renderer with a mesh is still drawn,
 * placed by its own transform.
 */
#include "platform/render/components/skinned_mesh_renderer.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/scene_object.h"
#include "platform/render/render_log.h"

namespace engine {

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Name("SkinnedMeshRenderer")
        .Base<Renderer>()
        .Field("mesh", &SkinnedMeshRenderer::mesh)
        .Field("skin", &SkinnedMeshRenderer::skin)
        .Field("bones", &SkinnedMeshRenderer::bones);
}

void SkinnedMeshRenderer::Awake() {
    // Fills the material list first, so an error found by Rebind has materials to replace.
    Renderer::Awake();
    Rebind();
}

void SkinnedMeshRenderer::Rebind() {
    // Stays false through every early return, which keeps ComputePalette from using mismatched
    // data.
    bound_ = false;
    mesh_ = mesh.Empty() ? nullptr : mesh.Get();
    skin_ = skin.Empty() ? nullptr : skin.Get();
    // Missing models report themselves as they load; what is left to say is the mismatch.
    std::string problem;
    // Only the first mismatch is reported. Joint indices start at 0, so 20 bones allow a highest
    // joint of 19; a mesh naming joint 20 fails.
    if (mesh.Empty())
        problem = "names no mesh";
    else if (mesh_ && !mesh_->IsSkinned())
        problem = fmt::format("mesh \"{}\" has no skin weights", mesh.Name());
    else if (skin.Empty())
        problem = "names no skin";
    else if (mesh_ && mesh_->MaxJoint() >= int(bones.size()))
        problem = fmt::format("mesh \"{}\" names joint {} but there are {} bones", mesh.Name(),
                              mesh_->MaxJoint(), bones.size());
    else if (skin_ && bones.size() != skin_->joints.size())
        problem = fmt::format("has {} bones for the {} joints of skin \"{}\"", bones.size(),
                              skin_->joints.size(), skin.Name());
    for (size_t i = 0; problem.empty() && i < bones.size(); ++i)
        if (!bones[i]) problem = fmt::format("bone {} is missing", i);
    if (!problem.empty()) {
        RenderLogContentError(fmt::format("{}: {}; drawing it unposed and magenta",
                                          Where("SkinnedMeshRenderer"), problem));
        ShowContentError();
        return;
    }
    // Reached when an asset failed to load but nothing else disagreed, so no second message is
    // logged.
    if (!mesh_ || !skin_) {
        ShowContentError();
        return;
    }
    bound_ = true;
    palette_.resize(bones.size());
    ComputePalette();
}

PaletteMatrix MakePaletteMatrix(const glm::mat4& jointToWorld, const glm::mat4& inverseBind) {
    const glm::mat4 m = jointToWorld * inverseBind;
    PaletteMatrix p;
    // glm indexes by column first, so this gathers rows. The bottom row of an affine matrix is
    // always 0, 0, 0, 1 and is left out. A move by 5 along x gives a first row of (1, 0, 0, 5).
    for (int r = 0; r < 3; ++r) p.rows[r] = glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
    return p;
}

glm::vec3 SkinPoint(const std::vector<PaletteMatrix>& palette, const SkinWeights& w,
                    const glm::vec3& position) {
    const glm::vec4 p(position, 1.0f);
    glm::vec3 out(0.0f);
    for (int k = 0; k < 4; ++k) {
        // Skipped influences are not made up for by rescaling the rest, so the weights should sum
        // to 1.
        if (w.weights[k] == 0.0f || w.joints[k] >= palette.size()) continue;
        const PaletteMatrix& m = palette[w.joints[k]];
        out += w.weights[k] *
               glm::vec3(glm::dot(m.rows[0], p), glm::dot(m.rows[1], p), glm::dot(m.rows[2], p));
    }
    return out;
}

// The palette was sized by Rebind, so a changed bone list needs Rebind before this runs.
void SkinnedMeshRenderer::ComputePalette() {
    if (!bound_) return;
    Aabb box;
    bool first = true;
    for (size_t j = 0; j < bones.size(); ++j) {
        const SceneObject* bone = bones[j].Get();
        if (!bone) continue;  // a destroyed bone keeps its last pose
        const glm::mat4& world = bone->Transform().LocalToWorld();
        palette_[j] = MakePaletteMatrix(world, skin_->inverseBind[j]);
        // Each joint's vertices lie within its reach, scaled as the bone is.
        const float scale =
            std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                      glm::length(glm::vec3(world[2]))});
        // The box is built around the bone's origin. With a reach of 0.5 and axis lengths 1, 2 and
        // 1, it extends 1 unit each way.
        const glm::vec3 center(world[3]);
        const glm::vec3 r(skin_->jointReach[j] * scale);
        if (first) {
            box = {center - r, center + r};
            first = false;
        } else {
            Encapsulate(box, Aabb{center - r, center + r});
        }
    }
    // If every bone is gone, the last box stays.
    if (!first) worldBounds_ = box;
}

void SkinnedMeshRenderer::UpdateBounds(glm::mat4& model, Aabb& worldBounds) {
    model = Transform().LocalToWorld();
    if (!bound_) {
        worldBounds = mesh_ ? TransformAabb(mesh_->LocalBounds(), model) : Aabb{};
        return;
    }
    ComputePalette();
    worldBounds = worldBounds_;
}

void SkinnedMeshRenderer::AppendTo(ViewContext& context) {
    // A mesh outside the view is still added when it casts shadows, since its shadow may fall
    // inside.
    if (!mesh_ || (!context.visible && !castShadows)) return;
    int32_t palette = -1;
    if (bound_) {
        // The offset is taken before inserting: with 40 matrices already there, a 20-bone mesh
        // owns 40 to 59. An unbound mesh keeps -1.
        palette = int32_t(context.view.palettes.size());
        context.view.palettes.insert(context.view.palettes.end(), palette_.begin(), palette_.end());
    }
    AppendMeshDraws(context, *mesh_, palette);
}

}  // namespace engine
