/*
 * Lays out a widget tree and turns it into overlay triangles in few draw runs. Each draw goes
 * through Refresh, which fills the node list, BuildMeshes, which makes vertices and elements from
 * it, ProjectToScreen for world-space canvases, and Emit, which sorts the elements and submits
 * them. Nodes are stored parent before child, so drawing walks the list forwards and Raycast walks
 * it backwards. They hold plain pointers to components, so Refresh must run again once objects may
 * have gone.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/render/components/camera.h"
#include "platform/render/render_service.h"
#include "platform/ui/event_system.h"
#include "platform/ui/opacity_group.h"

namespace engine::ui {

void DescribeEnum(EnumBuilder<CanvasMode>& e) {
    e.Name("UI.CanvasMode")
        .Value("ScreenSpace", CanvasMode::ScreenSpace)
        .Value("WorldSpace", CanvasMode::WorldSpace);
}

void DescribeEnum(EnumBuilder<CanvasScale>& e) {
    e.Name("UI.CanvasScale")
        .Value("ConstantPixelSize", CanvasScale::ConstantPixelSize)
        .Value("ScaleWithScreenSize", CanvasScale::ScaleWithScreenSize);
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Name("UI.Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Range(0.01, 100)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Range(0, 1);
}

float ScaleWithScreenSize(glm::vec2 screen, glm::vec2 reference, float match) {
    // Keeps zero and negative sizes away from the divisions and logarithms below.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    const float w = std::log2(screen.x / reference.x);
    const float h = std::log2(screen.y / reference.y);
    // A 2560x720 screen with a 1280x720 reference gives w = 1 and h = 0. Match 0.5 then yields
    // 2^0.5, about 1.41, where a plain average of the ratios would give 1.5.
    return std::exp2(w + (h - w) * std::clamp(match, 0.0f, 1.0f));
}

void Canvas::OnEnable() {
    RenderService::Of(GetWorld()).Add(this);
    UiEventSystem::Of(GetWorld()).AddCanvas(this);
}

// Must undo both registrations of OnEnable, since each service was handed a pointer to this
// canvas.
void Canvas::OnDisable() {
    RenderService::Of(GetWorld()).Remove(this);
    UiEventSystem::Of(GetWorld()).RemoveCanvas(this);
}

void Canvas::Refresh(glm::vec2 screen) {
    nodes_.clear();
    UiRect root;
    UiMatrix toScreen(1.0f);
    RectTransform* own = GetComponent<RectTransform>();
    if (renderMode == CanvasMode::WorldSpace) {
        scale_ = 1.0f;
        const glm::vec2 size = own ? own->sizeDelta : glm::vec2(100.0f);
        const glm::vec2 pivot = own ? own->pivot : glm::vec2(0.5f);
        // Puts the pivot at the object's origin: size 100 with pivot 0.5 starts at -50.
        root = {-pivot * size, size};
    } else {
        scale_ = scaleMode == CanvasScale::ScaleWithScreenSize
                     ? ScaleWithScreenSize(screen, referenceResolution, matchWidthOrHeight)
                     : scaleFactor;
        // The rect is in canvas units: 1920 pixels at scale 1.5 are 1280 units, and `toScreen`
        // multiplies them back to pixels.
        root = {{0.0f, 0.0f}, screen / scale_};
        toScreen = UiTransform({0.0f, 0.0f}, 0.0f, glm::vec2(scale_));
    }
    if (own) own->SetRoot(root, toScreen);
    Node base;
    if (const auto* group = GetComponent<OpacityGroup>()) {
        base.alpha = group->alpha;
        base.blocksRaycasts = group->blocksRaycasts;
        base.interactable = group->interactable;
    }
    if (own) {
        base.rect = own;
        base.graphic = GetComponent<Graphic>();
        if (base.graphic && !base.graphic->Enabled()) base.graphic = nullptr;
        // Added before the children, so the canvas's own graphic comes first in tree order and is
        // the last one Raycast tries.
        nodes_.push_back(base);
    }
    for (engine::Transform* child : Transform().Children()) Visit(*child, root, toScreen, base);
}

// Walks depth first. `inherited` is a copy, so what one branch changes never reaches its siblings.
void Canvas::Visit(engine::Transform& t, const UiRect& rect, const UiMatrix& toScreen,
                   Node inherited) {
    SceneObject& object = t.Object();
    // An inactive object takes its whole subtree out of layout, drawing and raycasts.
    if (!object.ActiveSelf()) return;
    if (object.GetComponent<Canvas>()) return;  // a canvas of its own draws itself
    RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) {
        // A plain object in the tree holds its children in its parent's rect.
        for (engine::Transform* child : t.Children()) Visit(*child, rect, toScreen, inherited);
        return;
    }
    // Has to come before the bounds, rect and matrix of this widget are read below.
    rt->LayOut(rect, toScreen);
    Node node = inherited;
    node.rect = rt;
    if (const auto* group = object.GetComponent<OpacityGroup>(); group && group->Enabled()) {
        // Opacity multiplies down the tree, so 0.5 inside 0.5 gives 0.25. The two flags can only
        // be switched off on the way down.
        node.alpha *= group->alpha;
        node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
        node.interactable = node.interactable && group->interactable;
    }
    Graphic* g = object.GetComponent<Graphic>();
    node.graphic = g && g->Enabled() ? g : nullptr;
    const Mask* mask = object.GetComponent<Mask>();
    // A hidden mask still clips its children, but having no graphic in its node it is neither
    // drawn nor hit.
    if (mask && mask->Enabled() && !mask->showMaskGraphic) node.graphic = nullptr;
    nodes_.push_back(node);
    // The mask's clip goes only to its children; its own node is already stored with the clip from
    // above.
    Node below = node;
    if (mask && mask->Enabled()) {
        const glm::vec4 b = rt->ScreenBounds();
        // Here `r` holds edges, not a size, rounded outwards to keep partly covered pixels: x 10.4
        // with width 20.2 becomes 10 to 31.
        glm::ivec4 r(int(std::floor(b.x)), int(std::floor(b.y)), int(std::ceil(b.x + b.z)),
                     int(std::ceil(b.y + b.w)));
        if (below.clip.enabled) {
            const glm::ivec4& c = below.clip.rect;
            // Nested masks intersect. The stored clip is a position and size, so its far edges are
            // worked out first.
            r = {std::max(r.x, c.x), std::max(r.y, c.y), std::min(r.z, c.x + c.z),
                 std::min(r.w, c.y + c.w)};
        }
        // Back to position and size. Masks that do not meet, with edges 50 and 40 say, get width 0
        // instead of -10, and the clip stays enabled.
        below.clip = {true, {r.x, r.y, std::max(0, r.z - r.x), std::max(0, r.w - r.y)}};
    }
    for (engine::Transform* child : t.Children()) Visit(*child, rt->Rect(), rt->ToScreen(), below);
}

const Canvas::Node* Canvas::Raycast(glm::vec2 screen) const {
    if (renderMode != CanvasMode::ScreenSpace) return nullptr;
    // Later nodes draw over earlier ones where they overlap, so the search starts at the end. The
    // returned pointer is into the node list and holds until the next Refresh.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const Node& n = *it;
        // A widget that fails these tests does not stop the search, so those beneath it can still
        // be hit.
        if (!n.graphic || !n.graphic->raycastTarget || !n.blocksRaycasts) continue;
        if (n.clip.enabled) {
            const glm::ivec4& c = n.clip.rect;
            if (screen.x < c.x || screen.y < c.y || screen.x > c.x + c.z || screen.y > c.y + c.w)
                continue;
        }
        if (n.graphic->HitTest(*n.rect, screen)) return &n;
    }
    return nullptr;
}

const Canvas::Node* Canvas::FindNode(const SceneObject& object) const {
    for (const Node& n : nodes_)
        if (&n.rect->Object() == &object) return &n;
    return nullptr;
}

void Canvas::BuildMeshes(TextDrawer* text) {
    mesh_.vertices.clear();
    elements_.clear();
    for (const Node& n : nodes_) {
        // Invisible widgets are skipped here but stay in the node list, so Raycast can still hit
        // them.
        if (!n.graphic || n.alpha <= 0.0f) continue;
        const UiMatrix& m = n.rect->ToScreen();
        // The last value is the length of the matrix's first column, which gives the x scale even
        // under rotation: scale 2 turned by 90 degrees has the column (0, 2), length 2.
        DrawState state{n.alpha, text, std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1])};
        auto first = uint32_t(mesh_.vertices.size());
        // Switches are kept for one widget at a time, while vertices of all widgets share one
        // array.
        mesh_.switches.clear();
        n.graphic->Populate(mesh_, *n.rect, state);
        const auto end = uint32_t(mesh_.vertices.size());
        // One element per run of one texture.
        const Texture* texture = n.graphic->MainTexture();
        for (const UiMesh::TextureSwitch& s : mesh_.switches) {
            // For vertices 0 to 12 with a switch at 6, this makes one element of 6 with the main
            // texture, and the rest follows after the loop. A switch on the first vertex changes
            // the texture without leaving an empty element.
            if (s.first > first)
                elements_.push_back({texture, n.clip, first, s.first - first, {}, 0});
            first = std::max(first, s.first);
            texture = s.texture;
        }
        if (end > first) elements_.push_back({texture, n.clip, first, end - first, {}, 0});
    }
}

// Overwrites canvas positions with pixels in place, so it must run once per build and before Emit
// measures bounds.
void Canvas::ProjectToScreen() {
    Camera* camera = Camera::Main();
    const glm::mat4& toWorld = Transform().LocalToWorld();
    for (ColorVertex& v : mesh_.vertices) {
        const glm::vec3 world(toWorld * glm::vec4(v.position.x, v.position.y, 0.0f, 1.0f));
        // Without a main camera the points go far off screen, with a depth that also makes them
        // transparent.
        glm::vec3 s = camera ? camera->WorldToScreenPoint(world) : glm::vec3(-1e6f, -1e6f, -1.0f);
        v.position = {s.x, s.y, 0.0f};
        // Hiding the vertex instead of removing it keeps the elements' vertex ranges valid.
        if (s.z <= 0.0f) v.color.a = 0.0f;  // behind the camera
    }
}

void Canvas::Emit(Overlay& overlay) {
    // Bounds of each element, then its depth: one above the deepest earlier element that it
    // overlaps and that needs another texture or clip. Drawing by depth, then texture, keeps
    // every overlap in tree order while joining the rest into few runs.
    for (Element& e : elements_) {
        // Starts inside out, so the first vertex sets both corners.
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (uint32_t i = e.first; i < e.first + e.count; ++i) {
            lo = glm::min(lo, glm::vec2(mesh_.vertices[i].position));
            hi = glm::max(hi, glm::vec2(mesh_.vertices[i].position));
        }
        e.bounds = {lo, hi};
    }
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element& e = elements_[i];
        int depth = 0;
        for (size_t j = 0; j < i; ++j) {
            const Element& o = elements_[j];
            // Elements that only touch along an edge do not count as overlapping.
            if (o.bounds.x >= e.bounds.z || o.bounds.z <= e.bounds.x || o.bounds.y >= e.bounds.w ||
                o.bounds.w <= e.bounds.y)
                continue;
            const bool joins = o.texture == e.texture && o.clip == e.clip;
            // Text over a panel of another texture gets depth 1 while the panel has 0. A second
            // such panel elsewhere also gets 0, so both panels are drawn together before the text.
            depth = std::max(depth, o.depth + (joins ? 0 : 1));
        }
        e.depth = depth;
    }
    order_.resize(elements_.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // The sort must be stable: overlapping elements with the same texture and clip can share a
    // depth, and only their original order keeps them right.
    std::stable_sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        const Element& x = elements_[a];
        const Element& y = elements_[b];
        if (x.depth != y.depth) return x.depth < y.depth;
        // The address order means nothing in itself; it just brings equal textures together.
        if (x.texture != y.texture) return std::less<const Texture*>()(x.texture, y.texture);
        if (x.clip.enabled != y.clip.enabled) return !x.clip.enabled;
        const glm::ivec4 &p = x.clip.rect, &q = y.clip.rect;
        return std::tie(p.x, p.y, p.z, p.w) < std::tie(q.x, q.y, q.z, q.w);
    });
    const size_t drawsBefore = overlay.draws.size();
    OverlayClip current;
    for (uint32_t index : order_) {
        const Element& e = elements_[index];
        if (!(e.clip == current)) {
            // Reset first, because each element's clip is already the intersection of the masks
            // above it.
            overlay.ResetClip();
            if (e.clip.enabled) overlay.PushClip(e.clip.rect);
            current = e.clip;
        }
        overlay.AddTriangles(e.texture, &mesh_.vertices[e.first], e.count);
    }
    // Leaves no clip behind for whatever draws on the overlay next.
    overlay.ResetClip();
    lastRuns_ = int(overlay.draws.size() - drawsBefore);
}

void Canvas::DrawOverlay(OverlayContext& context) {
    Refresh(context.screen);
    BuildMeshes(context.text);
    // Emit compares bounds with pixel clips, so world-space vertices must be projected by then.
    if (renderMode == CanvasMode::WorldSpace) ProjectToScreen();
    Emit(context.overlay);
}

}  // namespace engine::ui
