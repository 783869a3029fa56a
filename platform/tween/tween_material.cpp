// Material colour tweens: the material is shared with its renderers, so the tween holds it.
#include <utility>

#include "platform/render/material.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"

namespace engine {

namespace {

// Lets a colour tween drive a material through the Tweenable interface, and shares ownership so
// the material outlives its renderers if need be.
class MaterialColour final : public Tweenable<Color> {
  public:
    explicit MaterialColour(std::shared_ptr<Material> material) : material_(std::move(material)) {}
    Color TweenValue() const override { return Color::FromVec4(material_->Color()); }
    void SetTweenValue(const Color& value) override { material_->SetColor(value.ToVec4()); }

  private:
    std::shared_ptr<Material> material_;
};

}  // namespace

Tween Tween::MaterialColor(SceneObject& owner, std::shared_ptr<Material> material, const Color& to,
                           float duration) {
    // No material means no tween: the caller gets an empty handle.
    if (!material) return {};
    auto target = std::make_shared<MaterialColour>(std::move(material));
    Tween tween = ColorTo(owner, *target, to, duration);
    // The record's colour pointer does not own its target, so the slot holds the adapter until
    // Finish releases it.
    tween.manager_->heldTargets_[tween.slot_] = std::move(target);
    return tween;
}

}  // namespace engine
