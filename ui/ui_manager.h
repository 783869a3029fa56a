#pragma once

#include <map>

#include <glm/vec2.hpp>

#include "core/base_mono_manager.h"
#include "ui/panel_types.h"

/// The scale every panel gets on a `screen` for UI authored at `reference`: the height ratio
/// on a wider screen, the width ratio on a taller one, each ratio on its axis at equal aspect.
glm::vec2 PanelScaleFor(glm::vec2 screen, glm::vec2 reference);

/// The scene's panel registry: panels register under a scene kind and a panel kind, and are
/// scaled to the screen from the authored reference resolution. Each scene has its own (its
/// creation hook does not claim the persistent singleton).
class UIManager : public BaseMonoManager::BaseMonoManger<UIManager> {
  public:
    /// The registry, by scene kind then panel kind.
    std::map<ScenceType, std::map<PanelType, engine::Handle<engine::SceneObject>>> panelDic;
    /// The screen size in pixels, taken at creation.
    glm::vec2 scenceSizeNew{0.0f};

    /// Creation hook: computes the panel scale.
    void Awake() override { InitPanel(); }
    /// Takes the screen size and computes the scale every registered panel gets.
    void InitPanel();
    /// Registers, scales (unless its canvas scales with the screen) and hides a panel; a second
    /// one under the same kinds is refused.
    void AddPanel(ScenceType scene, PanelType kind, engine::SceneObject* root);
    /// The registered panel, or null (with a warning).
    engine::SceneObject* GetPanel(ScenceType scene, PanelType kind);
    /// The scale applied to registered panels.
    glm::vec2 Scaledo() const { return scaledo_; }

    static void Describe(engine::TypeBuilder<UIManager>& t);

  private:
    glm::vec2 scaledo_{1.0f};
};
