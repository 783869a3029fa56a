/*
 * Keeps a scene's panels by scene kind and panel kind. InitPanel has to run before AddPanel, which
 * multiplies by the scale computed there (1 until then) and leaves the panel hidden. GetPanel only
 * looks up, so showing the panel is left to the caller.
 */
#include "ui/ui_manager.h"

#include "core/game_manager.h"
#include "core/manager_vars.hpp"
#include "platform/engine/log.h"
#include "platform/render/render_service.h"
#include "platform/ui/canvas.h"

namespace {

template <class E>
std::string EnumName(E value) {
    const auto* m = engine::EnumOf<E>().FindValue(static_cast<int64_t>(value));
    return m ? m->name : std::to_string(static_cast<int64_t>(value));
}

}  // namespace

// Unequal aspects take the smaller of the two ratios for both axes, so a panel keeps its
// proportions and fits: 2400x1080 against 1280x720 gives 1.5 (height), not 1.875 (width). Both
// heights and the reference width must be nonzero.
glm::vec2 PanelScaleFor(glm::vec2 screen, glm::vec2 reference) {
    const float a = screen.x / screen.y;
    const float r = reference.x / reference.y;
    if (a > r) return glm::vec2(screen.y / reference.y);
    if (a < r) return glm::vec2(screen.x / reference.x);
    return {screen.x / reference.x, screen.y / reference.y};
}

void UIManager::Describe(engine::TypeBuilder<UIManager>& t) {
    t.Name("UIManager");
}

void UIManager::InitPanel() {
    scenceSizeNew = glm::vec2(engine::RenderService::Of(GetWorld()).ScreenSize());
    scaledo_ =
        PanelScaleFor(scenceSizeNew, ManagerVars::GetManagerVars().panelConfig.defcultSceneSize);
}

void UIManager::AddPanel(ScenceType scene, PanelType kind, engine::SceneObject* root) {
    if (!root) return;
    auto& inner = panelDic[scene];
    // An entry whose handle is empty counts as free, so its kinds can be registered again. A
    // refused root is left as it was, neither scaled nor hidden.
    if (inner.count(kind) && inner[kind]) {
        engine::Log::Warn("All Panel IS FINISH LOAD");
        return;
    }
    // A canvas that scales with the screen has fitted the panel already; scaling it again
    // would make it too big on every screen larger than the reference.
    const auto* canvas = root->GetComponentInParent<engine::ui::Canvas>();
    if (!canvas || canvas->scaleMode != engine::ui::CanvasScale::ScaleWithScreenSize) {
        engine::Transform& t = root->Transform();
        const glm::vec3 s = t.LocalScale();
        t.SetLocalScale({s.x * scaledo_.x, s.y * scaledo_.y, 0.0f});
    }
    inner[kind] = engine::Handle<engine::SceneObject>(root);
    root->SetActive(false);
}

engine::SceneObject* UIManager::GetPanel(ScenceType scene, PanelType kind) {
    const auto outer = panelDic.find(scene);
    if (outer == panelDic.end()) {
        engine::Log::Warn("This scence is not BeReading");
        return nullptr;
    }
    const auto it = outer->second.find(kind);
    // A missing entry and an empty handle end the same way, in a warning and null.
    if (it == outer->second.end() || !it->second) {
        engine::Log::Warn("In[{}] Scence [{}]Not Be Load", EnumName(scene), EnumName(kind));
        return nullptr;
    }
    return it->second.Get();
}
