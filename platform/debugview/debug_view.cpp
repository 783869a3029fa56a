/*
 * Draws physics or navigation lines over a world and lets F3 switch between them. DebugView, a
 * world service, holds the mode, and SetMode passes it to a DebugLinesRenderer on a persistent
 * object made the first time a mode other than Off is set. UpdateBounds gathers the lines into
 * lines_ and AppendTo turns that same list into ribbon vertices, so the bounds must be updated
 * first for the drawing to be current.
 */
#include "platform/debugview/debug_view.h"

#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/input/input.hpp"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/physics_world.h"
#include "platform/render/bounds.h"
#include "platform/render/line_geometry.h"
#include "platform/render/material_assets.h"

namespace engine {

namespace {
constexpr const char* kObjectName = "Debug View";
}

std::optional<DebugDrawMode> ParseDebugDrawMode(std::string_view text) {
    if (text == "physics") return DebugDrawMode::Physics;
    if (text == "nav") return DebugDrawMode::Nav;
    return std::nullopt;
}

// --- the renderer ---

void DebugLinesRenderer::Describe(TypeBuilder<DebugLinesRenderer>& t) {
    t.Name("DebugLinesRenderer").Base<Renderer>().Field("width", &DebugLinesRenderer::width);
}

std::shared_ptr<engine::Material> DebugLinesRenderer::DefaultMaterial() const {
    return DefaultParticleMaterial();
}

void DebugLinesRenderer::UpdateBounds(glm::mat4& model, Aabb& worldBounds) {
    // The points are already in world space, so the model matrix stays the identity.
    model = glm::mat4(1.0f);
    lines_.Clear();
    if (mode == DebugDrawMode::Physics) {
        if (PhysicsWorld* p = PhysicsWorld::Find(GetWorld())) p->AppendDebugLines(lines_);
    } else if (mode == DebugDrawMode::Nav) {
        if (NavMesh* n = NavMesh::Find(GetWorld())) n->AppendDebugLines(lines_);
    }
    worldBounds = {glm::vec3(0.0f), glm::vec3(0.0f)};
    if (lines_.points.empty()) return;
    // Starting from the first point keeps the origin out of the box: x values 10 and 12 give
    // 10..12, not 0..12.
    worldBounds = {lines_.points[0], lines_.points[0]};
    for (const glm::vec3& p : lines_.points) Encapsulate(worldBounds, p);
}

void DebugLinesRenderer::AppendTo(ViewContext& context) {
    if (!context.visible || lines_.colors.empty()) return;
    RenderView& view = context.view;
    // The view's list may already hold vertices, so this draw is the range added from here: 600
    // before and 720 after give first 600, count 120.
    const uint32_t first = uint32_t(view.dynamicVertices.size());
    LineStyle style;
    style.startWidth = style.endWidth = width;
    for (size_t i = 0; i < lines_.colors.size(); ++i) {
        segment_[0] = lines_.points[i * 2];
        segment_[1] = lines_.points[i * 2 + 1];
        style.startColor = style.endColor = lines_.colors[i].ToVec4();
        AppendLineRibbon(segment_, style, view.view.eye, view.dynamicVertices);
    }
    const uint32_t count = uint32_t(view.dynamicVertices.size()) - first;
    for (const auto& m : SharedMaterials())
        view.dynamicDraws.push_back({m.get(), first, count, worldBounds_.Center()});
}

// --- the service ---

DebugView& DebugView::Of(World& world) {
    if (DebugView* v = world.GetService<DebugView>()) return *v;
    return world.AddService(std::make_unique<DebugView>(world));
}

DebugView::DebugView(World& world) : world_(world) {
    inputCallback_ = world.AddPhaseCallback(
        FramePhase::Input,
        [this](World& w) {
            Input* input = w.GetService<Input>();
            if (!input || !input->GetKeyDown(Key::F3)) return;
            SetMode(mode_ == DebugDrawMode::Off       ? DebugDrawMode::Physics
                    : mode_ == DebugDrawMode::Physics ? DebugDrawMode::Nav
                                                      : DebugDrawMode::Off);
        },
        100);
}

DebugView::~DebugView() {
    // The callback captured this, so it must be removed before the object goes; world_ must still
    // be alive here.
    world_.RemovePhaseCallback(inputCallback_);
}

void DebugView::SetMode(DebugDrawMode mode) {
    mode_ = mode;
    SceneObject* o = world_.Find(kObjectName);
    if (!o) {
        // With no object yet there is nothing to hide, so none is made.
        if (mode == DebugDrawMode::Off) return;
        o = world_.CreateObject(kObjectName);
        o->MarkPersistent();
        DebugLinesRenderer* r = o->AddComponent<DebugLinesRenderer>();
        r->castShadows = false;
    }
    DebugLinesRenderer* r = o->GetComponent<DebugLinesRenderer>();
    if (!r) return;
    r->mode = mode;
    r->SetEnabled(mode != DebugDrawMode::Off);
}

}  // namespace engine
